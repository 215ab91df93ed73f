#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/LevelType.h"

namespace pincut {

class Button;
class Dropdown;
class InputField;

// Developer panel: pick a kind and a number, press the button, and play restarts
// on that level with the rest of the record as it stands.
class TestUI : public Component {
 public:
  Ref<Button> SkipBtn;
  Ref<Dropdown> dropdown;
  Ref<InputField> inputField;
  LevelType selectModeType = LevelType::Small;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  // The panel's "unlock all" button calls "TestLockAll" on the panel, which has
  // no way to name the scene's game manager from its own template.
  bool OnMessage(std::string_view method, const std::string& argument) override;

  void OnDropDownValueChanged(int index);
  void OnClikSkipLevelBtn();

  // The level number typed into the field: a plain decimal whole number from 1
  // (spaces around it allowed); nothing for any other text.
  static std::optional<int> ParseLevelNumber(std::string_view text);
};

}  // namespace pincut
