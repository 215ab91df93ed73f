#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace pincut {

void Selectable::Fields(FieldVisitor& v) {
  Field(v, "interactable", interactable);
  Field(v, "targetGraphic", targetGraphic);
  Field(v, "normalColor", normalColor);
  Field(v, "pressedColor", pressedColor);
  Field(v, "disabledColor", disabledColor);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

// The game flips `interactable` directly (a button dark for two seconds), so
// the tint follows it once a frame rather than through a setter.
void Selectable::Update() { ApplyTint(); }

void Selectable::OnDisable() {
  isPressed_ = false;
  ApplyTint();
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::SetPressed(bool pressed) {
  isPressed_ = pressed;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* g = targetGraphic;
  if (!g) return;
  if (!interactable)
    g->SetStateTint(disabledColor);
  else if (isPressed_)
    g->SetStateTint(pressedColor);
  else
    g->SetStateTint(normalColor);
}

}  // namespace pincut
