/*
 * Turns the game's Chinese texts into English at the moment they are shown. Install hands
 * Translate to the UI's Text; Translate checks the language and passes the work to English, which
 * looks in a fixed table, then tries the numbered level title, and otherwise returns its input.
 */
#include "game/ui/Translations.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Text.h"
#include "game/ui/Language.h"

namespace pincut {
namespace {

// Short, as the Chinese is: each one fits the box its Chinese was laid out in.
const std::vector<std::pair<std::string, std::string>> kTable = {
    {"划动屏幕 剪断绳子", "Swipe to cut the rope"},
    {"跳过", "Skip"},
    {"清除\n存档", "Erase\nsave"},
    {"清除存档？", "Erase the save?"},
    {"确定", "OK"},
    {"取消", "Cancel"},
    {"恭喜过关", "Level passed!"},
    {"下一关", "Next"},
    {"5倍领取", "Get 5x"},
    {"不了谢谢", "No thanks"},
    {"解锁新球", "New ball"},
    {"免费", "Free"},
    {"幸运宝箱", "Lucky box"},
    {"打开宝箱", "Open the box"},
    {"打开宝箱 获得新皮肤", "Open it for a new skin"},
    {"点击宝箱 用钥匙打开", "Tap a box to open it with a key"},
    {"3把钥匙", "3 keys"},
    {"皮肤商店", "Skin store"},
    {"关卡中拾取幸运宝箱获得", "Found in lucky boxes in levels"},
    {"集齐钥匙 开启宝箱获得", "Collect keys, open the box"},
    {"礼物", "Gift"},
    {"点击打开", "Tap to open"},
    {"奖励关卡", "Bonus level"},
    {"暂无视频", "No video yet"},
    {"金币不足", "Not enough coins"},
    {"没过关，再试一次", "Not passed: try again"},
    {"语言", "Language"},
};

constexpr const char* kLevel = "关卡";

bool AllDigits(const std::string& s, size_t from) {
  // An empty rest gives false, so the bare word without a number is no level title. The cast
  // matters because UTF-8 bytes may be negative as char, which isdigit does not accept.
  return from < s.size() &&
         std::all_of(s.begin() + long(from), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

void Translations::Install() { Text::SetTranslator(&Translations::Translate); }

const std::vector<std::pair<std::string, std::string>>& Translations::Table() { return kTable; }

std::string Translations::English(const std::string& chinese) {
  // The whole text must match byte for byte, line breaks included, so a text changed in a screen
  // must change here too.
  for (const auto& [zh, en] : kTable)
    if (zh == chinese) return en;
  // The level's title: 关卡12 is Level 12.
  const std::string level = kLevel;
  // Sizes are in bytes: the two characters take six in UTF-8, so substr(6) of 关卡12 leaves "12".
  if (chinese.rfind(level, 0) == 0 && AllDigits(chinese, level.size())) return "Level " + chinese.substr(level.size());
  return chinese;
}

std::string Translations::Translate(const std::string& chinese) {
  if (Languages::Shown() != Language::English) return chinese;
  return English(chinese);
}

}  // namespace pincut
