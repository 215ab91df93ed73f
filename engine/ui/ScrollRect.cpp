/*
 * Slides the content's Transform under a viewport and keeps scrollbars and listeners in step. The
 * scroll position is derived, not stored: Measure reads both rects in the viewport's local frame,
 * Normalized turns them into 0 to 1, and Place does the reverse by moving the content. Drags, bar
 * changes and the setters end in NotifyIfMoved, which compares with last_, syncs the bars and
 * fires onValueChanged. Bars call back into OnScrollbarValue, so syncing_ blocks that path while
 * the view itself sets them.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace pincut {

void ScrollRect::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  Field(v, "content", content);
  Field(v, "viewport", viewport);
  Field(v, "horizontal", horizontal);
  Field(v, "vertical", vertical);
  Field(v, "horizontalScrollbar", horizontalScrollbar);
  Field(v, "verticalScrollbar", verticalScrollbar);
}

void ScrollRect::Awake() {
  Selectable::Awake();
  LinkBars();
}

void ScrollRect::LinkBars() {
  if (Scrollbar* bar = horizontalScrollbar) bar->linked_ = this;
  if (Scrollbar* bar = verticalScrollbar) bar->linked_ = this;
}

// The content is laid out by the time every Awake has run: the bars start from it.
void ScrollRect::Start() {
  LinkBars();  // a view built in code gets its bars after Awake
  Scrollbar* bars[2] = {horizontalScrollbar, verticalScrollbar};
  for (int axis = 0; axis < 2; ++axis)
    if (Scrollbar* bar = bars[axis]) {
      Extent e;
      if (Measure(axis, e) && e.contentSize > 0) bar->size = glm::clamp(e.viewSize / e.contentSize, 0.0f, 1.0f);
      bar->SetValueWithoutNotify(Normalized(axis));
    }
  // Recorded here so that the starting position is not reported as a change.
  last_ = normalizedPosition();
}

void ScrollRect::Update() {
  Selectable::Update();
  // Content moved by something else (a tween, the game) still drags the bars along.
  NotifyIfMoved();
}

RectTransform* ScrollRect::view() const {
  if (RectTransform* v = viewport) return v;
  return rectTransform();
}

// Takes the bounds of all four corners, since a content rotated against the viewport can have its
// extremes at any of them. The content's size is measured this way because rectSize ignores scale.
bool ScrollRect::Measure(int axis, Extent& out) const {
  RectTransform* c = content;
  RectTransform* v = view();
  if (!c || !v || !c->transform() || !v->transform()) return false;
  const Transform* vt = v->transform();
  vec3 corners[4];
  c->GetWorldCorners(corners);
  float lo = INFINITY, hi = -INFINITY;
  for (const vec3& w : corners) {
    const float x = vt->InverseTransformPoint(w)[axis];
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  const vec2 viewSize = v->rectSize();
  out.contentMin = lo;
  out.contentSize = hi - lo;
  out.viewSize = viewSize[axis];
  out.viewMin = -v->pivot[axis] * viewSize[axis];
  return std::isfinite(lo) && std::isfinite(hi);
}

float ScrollRect::Normalized(int axis) const {
  Extent e;
  // Content that fits the view has no range to divide by, so it reads 0.
  if (!Measure(axis, e) || !(e.range() > 1e-4f)) return 0;
  // Content 300 long from -100 in a view 100 long from -50 gives (-50 + 100) / 200 = 0.25.
  return glm::clamp((e.viewMin - e.contentMin) / e.range(), 0.0f, 1.0f);
}

vec2 ScrollRect::normalizedPosition() const { return vec2(Normalized(0), Normalized(1)); }

void ScrollRect::Place(int axis, float value) {
  Extent e;
  if (!std::isfinite(value) || !Measure(axis, e) || !(e.range() > 1e-4f)) return;
  value = glm::clamp(value, 0.0f, 1.0f);
  // For a value of 0.5 with content 300 long at -100 and a view 100 long at -50, the content
  // should start at -150, so it shifts by -50.
  const float shift = (e.viewMin - value * e.range()) - e.contentMin;
  Transform* vt = view()->transform();
  vec3 local(0);
  local[axis] = shift;
  // Subtracting the transformed origin leaves a pure displacement, with the viewport's rotation
  // and scale but not its position.
  const vec3 worldShift = vt->TransformPoint(local) - vt->TransformPoint(vec3(0));
  Transform* ct = static_cast<RectTransform*>(content)->transform();
  ct->SetPosition(ct->position() + worldShift);
}

void ScrollRect::SetNormalizedPosition(vec2 position) {
  Place(0, position.x);
  Place(1, position.y);
  NotifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
  Place(0, x);
  NotifyIfMoved();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  RectTransform* v = view();
  Canvas* canvas = v ? v->canvas() : nullptr;
  if (!canvas) return;
  // The finger's travel in the viewport's own units.
  const Transform* vt = v->transform();
  const vec3 from = vt->position();
  const vec3 to = from + vec3(e.delta / canvas->scaleFactor(), 0);
  const vec3 moved = vt->InverseTransformPoint(to) - vt->InverseTransformPoint(from);
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    Extent ext;
    if (!Measure(axis, ext) || !(ext.range() > 1e-4f)) continue;
    // Content follows the finger, so moving right lowers the value: 20 units over a range of 200
    // take off 0.1. Place clamps at the edges.
    Place(axis, Normalized(axis) - moved[axis] / ext.range());
  }
  NotifyIfMoved();
}

void ScrollRect::OnScrollbarValue(Scrollbar* bar, float value) {
  if (syncing_) return;
  const int axis = bar == static_cast<Scrollbar*>(horizontalScrollbar) ? 0 : 1;
  Place(axis, value);
  NotifyIfMoved(bar);
}

void ScrollRect::SyncBars(Scrollbar* source) {
  Scrollbar* bars[2] = {horizontalScrollbar, verticalScrollbar};
  syncing_ = true;
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = bars[axis];
    if (!bar) continue;
    Extent e;
    if (Measure(axis, e) && e.contentSize > 0) bar->size = glm::clamp(e.viewSize / e.contentSize, 0.0f, 1.0f);
    // The source bar is in the middle of its own SetValue; only its handle may need redrawing for
    // the new size.
    if (bar == source)
      bar->UpdateHandle();
    else
      bar->SetValue(Normalized(axis));  // its listeners hear a drag of the content
  }
  syncing_ = false;
}

void ScrollRect::NotifyIfMoved(Scrollbar* source) {
  const vec2 now = normalizedPosition();
  if (now == last_) return;
  last_ = now;
  SyncBars(source);
  onValueChanged.Invoke(now);
}

}  // namespace pincut
