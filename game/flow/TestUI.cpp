#include "game/flow/TestUI.h"

#include <charconv>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace pincut {

void TestUI::Fields(FieldVisitor& v) {
  Field(v, "SkipBtn", SkipBtn);
  Field(v, "dropdown", dropdown);
  Field(v, "inputField", inputField);
  Field(v, "selectModeType", selectModeType);
}

void TestUI::Awake() {
  if (Button* b = SkipBtn) b->onClick.AddListener([this] { OnClikSkipLevelBtn(); });
  if (Dropdown* d = dropdown) d->onValueChanged.AddListener([this](int index) { OnDropDownValueChanged(index); });
}

bool TestUI::OnMessage(std::string_view method, const std::string&) {
  if (method != "TestLockAll") return false;
  if (GameManager* gm = GameManager::Instance) gm->TestLockAll();
  return true;
}

void TestUI::OnDropDownValueChanged(int index) {
  // The drop-down clamps to its three options; a stray index must not leave a
  // kind the loader cannot name.
  if (index < 0 || index > 2) {
    Log::Error("debug panel: no level kind " + std::to_string(index));
    return;
  }
  selectModeType = LevelType(index);
}

std::optional<int> TestUI::ParseLevelNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  int n = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end || n < 1) return std::nullopt;
  return n;
}

void TestUI::OnClikSkipLevelBtn() {
  GameManager* gm = GameManager::Instance;
  if (!gm) {
    Log::Error("debug panel: no game manager to jump with");
    return;
  }
  // During a pass (its screen, the camera slide) the level in play is not the
  // one the record names: a jump then would count the pass for the new kind
  // or leave the old level standing.
  if (!gm->isMayInput) {
    Log::Error("debug panel: no jump while a level is being passed; jump once the next level is in play");
    return;
  }
  const LevelStruct& record = gm->nowLevelData;
  record.NowLevelType(selectModeType);

  const std::string typed = inputField ? inputField->text : std::string();
  if (!typed.empty()) {
    const std::string kind = LevelTypeName(selectModeType);
    const std::optional<int> number = ParseLevelNumber(typed);
    if (!number) {
      // The stored number of the kind stays: the jump goes to that one.
      Log::Error("debug panel: \"" + typed + "\" is not a level number (a whole number from 1); keeping " + kind +
                 " level " +
                 std::to_string(selectModeType == LevelType::Boss     ? record.BossId()
                                : selectModeType == LevelType::Reward ? record.RewardId()
                                                                      : record.SmallId()));
    } else if (!Resources::Load("Level/" + kind + "/" + std::to_string(*number))) {
      // Storing it would make every later load of this kind fall back to
      // another level; the record keeps a number that exists.
      Log::Error("debug panel: there is no level " + kind + "/" + std::to_string(*number) +
                 "; keeping the stored number");
    } else if (selectModeType == LevelType::Boss) {
      record.BossId(*number);
    } else if (selectModeType == LevelType::Reward) {
      record.RewardId(*number);
    } else {
      record.SmallId(*number);
    }
  }
  if (LevelManager* lm = gm->levelManager) lm->RestLevel();
}

}  // namespace pincut
