#include "game/ui/Language.h"

#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"

namespace pincut {
namespace {

// English where the locale's language is English, Chinese for anything else.
TEST(Language, TheSystemLocaleChoosesEnglishOnlyForEnglish) {
  const struct {
    const char* locale;
    Language expected;
  } rows[] = {
      {"en", Language::English},          {"en_US.UTF-8", Language::English}, {"en-GB", Language::English},
      {"EN_au", Language::English},       {"en@quot", Language::English},     {"zh_CN.UTF-8", Language::Chinese},
      {"C", Language::Chinese},           {"C.UTF-8", Language::Chinese},     {"POSIX", Language::Chinese},
      {"", Language::Chinese},            {"eng", Language::Chinese},         {"fr_FR", Language::Chinese},
      {"de-DE", Language::Chinese},       {"e", Language::Chinese},
  };
  for (const auto& r : rows) EXPECT_EQ(Languages::FromLocale(r.locale), r.expected) << r.locale;
}

// The choice lives in the save under its own key; a save from before it (no
// key) or with a value this build does not know follows the system.
TEST(Language, TheChoiceIsKeptInTheSaveAndAnOldSaveFollowsTheSystem) {
  Preferences::OpenInMemory();
  Preferences::DeleteAll();
  Languages::SetSystemLocale("en_US.UTF-8");
  EXPECT_EQ(Languages::Current(), Language::English) << "no key: the system's";
  Languages::Choose(Language::Chinese);
  EXPECT_EQ(Preferences::GetInt(Languages::kSaveKey), 1);
  EXPECT_EQ(Languages::Current(), Language::Chinese);
  EXPECT_STREQ(Languages::Pick("关卡", "Level"), "关卡");
  Languages::Choose(Language::English);
  EXPECT_EQ(Languages::Current(), Language::English);
  EXPECT_STREQ(Languages::Code(), "en");
  EXPECT_STREQ(Languages::Pick("关卡", "Level"), "Level");
  Preferences::SetInt(Languages::kSaveKey, 7);
  Languages::SetSystemLocale("C");
  EXPECT_EQ(Languages::Current(), Language::Chinese) << "an unknown value: the system's";
  EXPECT_STREQ(Languages::Code(), "zh");
  Preferences::DeleteAll();
}

}  // namespace
}  // namespace pincut
