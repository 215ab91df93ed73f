/*
 * Keeps a clamped value and shows it by writing the handle's anchors along the bar's axis.
 * SetValueWithoutNotify stores and draws; SetValue builds on it, then tells the linked scroll view
 * before its own listeners, so the content moves before they hear. Dragging converts screen pixels
 * to a change of value and goes through SetValue.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace pincut {

void Scrollbar::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "handleRect", handleRect);
  Field(v, "direction", direction);
  Field(v, "value", value_);
  Field(v, "size", size);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  SetValueWithoutNotify(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
  if (!std::isfinite(value)) return;
  value_ = glm::clamp(value, 0.0f, 1.0f);
  UpdateHandle();
}

void Scrollbar::SetValue(float value) {
  if (!std::isfinite(value)) return;
  const float before = value_;
  SetValueWithoutNotify(value);
  // Compared after clamping, so pushing past an end is silent.
  if (value_ == before) return;
  if (ScrollRect* view = linked_) view->OnScrollbarValue(this, value_);
  onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateHandle() {
  RectTransform* handle = handleRect;
  if (!handle) return;
  const int a = axis();
  const float length = glm::clamp(size, 0.0f, 1.0f);
  // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6; reversed, value 0 starts it at 0.8.
  const float start = (reversed() ? 1 - value_ : value_) * (1 - length);
  handle->anchorMin[a] = start;
  handle->anchorMax[a] = start + length;
  handle->anchorMin[1 - a] = 0;
  handle->anchorMax[1 - a] = 1;
  handle->LayOutNow();
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const ScreenRect r = rt->screenRect();
  // The bar's own axis on the screen, whatever its rotation.
  const vec2 along = axis() == 0 ? r.corners[3] - r.corners[0] : r.corners[1] - r.corners[0];
  const float length = glm::length(along);
  // The handle takes up part of the bar: 300 pixels with size 0.2 leave 240 of travel, so a 24
  // pixel drag changes the value by 0.1.
  const float travel = length * (1 - glm::clamp(size, 0.0f, 1.0f));
  if (!(travel > 1e-3f)) return;
  float moved = glm::dot(e.delta, along / length) / travel;
  if (reversed()) moved = -moved;
  SetValue(value_ + moved);
}

}  // namespace pincut
