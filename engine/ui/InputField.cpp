/*
 * Edits a UTF-8 string and mirrors it into a linked text and placeholder. SetText, TypeText and
 * Backspace store the new string, refresh the display and only then fire onValueChanged, so
 * listeners find the display up to date. Focus is handed to the scene's EventSystem when there is
 * one; otherwise the field begins and ends its edit itself.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace pincut {

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "text", text);
  Field(v, "textComponent", textComponent);
  Field(v, "placeholder", placeholder);
  Field(v, "characterLimit", characterLimit);
}

void InputField::Awake() {
  Selectable::Awake();
  ShowText();
}

void InputField::Update() {
  Selectable::Update();
  // The game may write `text` directly.
  ShowText();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  Scene* s = scene();
  if (auto* events = s ? s->FindSystem<EventSystem>() : nullptr)
    events->SetFocus(this);
  else
    BeginEdit();
}

void InputField::DeactivateInputField() {
  Scene* s = scene();
  auto* events = s ? s->FindSystem<EventSystem>() : nullptr;
  // A field that does not hold the focus must not clear it, or disabling one would end another's
  // edit.
  if (events && events->focused() == this)
    events->SetFocus(nullptr);
  else
    EndEdit();
}

void InputField::BeginEdit() { isFocused_ = true; }

void InputField::EndEdit() {
  if (!isFocused_) return;
  // Cleared before the event, so a listener that deactivates the field again does not fire
  // onEndEdit twice.
  isFocused_ = false;
  onEndEdit.Invoke(text);
}

void InputField::SetText(std::string value) {
  if (characterLimit > 0) {
    std::u32string decoded = Utf8::Decode(value);
    // The limit counts code points, not bytes: with a limit of 3, "añb€" becomes "añb".
    if (decoded.size() > size_t(characterLimit)) {
      decoded.resize(size_t(characterLimit));
      value = Utf8::Encode(decoded);
    }
  }
  if (value == text) return;
  text = std::move(value);
  ShowText();
  onValueChanged.Invoke(text);
}

void InputField::TypeText(std::string_view utf8) {
  std::u32string current = Utf8::Decode(text);
  const size_t before = current.size();
  for (char32_t c : Utf8::Decode(utf8)) {
    if (c < 0x20 || c == 0x7F) continue;
    if (characterLimit > 0 && current.size() >= size_t(characterLimit)) break;
    current.push_back(c);
  }
  // Typing only appends, so an equal length means that no character was accepted.
  if (current.size() == before) return;
  text = Utf8::Encode(current);
  ShowText();
  onValueChanged.Invoke(text);
}

void InputField::Backspace() {
  if (text.empty()) return;
  Utf8::PopBack(text);
  ShowText();
  onValueChanged.Invoke(text);
}

void InputField::ShowText() {
  if (Text* t = textComponent) t->text = text;
  if (Graphic* p = placeholder) p->SetEnabled(text.empty());
}

}  // namespace pincut
