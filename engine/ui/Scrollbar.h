#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace pincut {

class RectTransform;
class ScrollRect;

// A bar with a handle; its value (0 to 1) says where the handle is and, when
// the bar belongs to a scroll view, where the view's content is. Setting the
// value (code, a tween, dragging the bar) moves the handle and the content;
// dragging the content moves the value.
class Scrollbar : public Selectable {
 public:
  enum class Direction : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  // Handle length as a fraction of the bar (a scroll view sets it from its content).
  float size = 0.2f;
  UiEvent<float> onValueChanged;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  float value() const { return value_; }
  // Clamped to [0, 1]. Moves the handle and the linked content; when the value
  // changed, onValueChanged gets it.
  void SetValue(float value);
  // Moves the handle only: no listener, no content.
  void SetValueWithoutNotify(float value);

  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;

  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

 private:
  friend class ScrollRect;
  void UpdateHandle();

  float value_ = 0;
  Ref<ScrollRect> linked_;
};

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::Scrollbar::Direction, {0, "LeftToRight"}, {1, "RightToLeft"}, {2, "BottomToTop"},
                  {3, "TopToBottom"});
