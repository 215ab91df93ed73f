#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pincut {

class Graphic;
class RectTransform;

// What the event system tells a control about one pointer (mouse or finger).
struct PointerEventData {
  int pointerId = 0;
  vec2 position{0};       // screen pixels
  vec2 pressPosition{0};  // where the pointer went down
  vec2 delta{0};          // movement since the previous event of this pointer
};

// Base of the interactive controls (Button, Scrollbar, ScrollRect, Dropdown,
// InputField). A control takes part only while `interactable` and active and
// enabled; otherwise presses over it count as over nothing. Its target graphic
// shows the state by a tint multiplied onto the graphic's own colour.
class Selectable : public Component {
 public:
  bool interactable = true;
  // Defaults to the Graphic on the control's own object.
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return isPressed_; }
  RectTransform* rectTransform() const;

  // Which kinds of pointer handling the control wants; presses bubble up the
  // hierarchy from the graphic hit to the nearest control that wants them.
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }

  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Down and up on this same control, with no drag in between.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

  // The event system's record of a pointer holding this control down.
  void SetPressed(bool pressed);

 protected:
  void ApplyTint();

 private:
  bool isPressed_ = false;
};

}  // namespace pincut
