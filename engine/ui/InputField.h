#pragma once
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace pincut {

class Graphic;
class Text;

// A one-line text field. A press on it gives it the focus; while focused it
// takes the typed text (through the event system); Return, a press elsewhere,
// or the field going inactive ends the edit and onEndEdit hears the text.
class InputField : public Selectable {
 public:
  std::string text;
  // Shows `text`.
  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  // Most code points the field takes; 0 for no limit.
  int32_t characterLimit = 0;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  bool isFocused() const { return isFocused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Replaces the text (cut to the limit); onValueChanged hears a change.
  void SetText(std::string value);

  // Typing, routed here by the event system while focused. Control characters
  // are dropped; the limit cuts what does not fit.
  void TypeText(std::string_view utf8);
  void Backspace();

  bool HandlesClick() const override { return true; }
  void OnPointerClick(const PointerEventData&) override { ActivateInputField(); }

 private:
  friend class EventSystem;
  void BeginEdit();
  void EndEdit();
  void ShowText();

  bool isFocused_ = false;
};

}  // namespace pincut
