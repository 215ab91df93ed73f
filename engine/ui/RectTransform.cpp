/*
 * Turns anchors, pivot and size into a local position on the Transform, and turns the Transform
 * back into canvas and screen corners. Rect sizes are not stored: rectSize asks the parent's rect,
 * which asks its own parent, so a changed anchor or size shows at once in whatever is stretched
 * below it. Positions change only when layout or a shift runs, and laidOut_ keeps Awake from
 * laying out again over a place the game has since chosen. Awake lets the canvas go first and then
 * fills in what is left.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace pincut {

namespace {
float Cross(vec2 a, vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

bool ScreenRect::Contains(vec2 p) const {
  if (!valid) return false;
  // Twice the signed area gives the winding; a mirrored rect winds the other way.
  float area = 0;
  for (int i = 0; i < 4; ++i) area += Cross(corners[i], corners[(i + 1) % 4]);
  // Written as a negated test so that a NaN area is rejected too.
  if (!(std::abs(area) > 1e-6f)) return false;
  const float winding = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const vec2 a = corners[i];
    const vec2 b = corners[(i + 1) % 4];
    // For an inside point every edge's cross product has the sign of the winding; zero lies on an
    // edge line and is not rejected. An upright 10 by 20 rect runs clockwise and sums to -400, so
    // its winding is -1.
    if (Cross(b - a, p - a) * winding < 0) return false;
  }
  return true;
}

vec2 ScreenRect::min() const { return glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3])); }

vec2 ScreenRect::max() const { return glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3])); }

void RectTransform::Fields(FieldVisitor& v) {
  Field(v, "anchorMin", anchorMin);
  Field(v, "anchorMax", anchorMax);
  Field(v, "pivot", pivot);
  Field(v, "size", size);
  Field(v, "anchoredPosition", anchoredPosition);
}

void RectTransform::Awake() {
  if (laidOut_) return;
  // The canvas lays out everything below it that is new (inactive parts too);
  // an object joining a canvas that is already laid out places itself and its
  // hidden parts now, so that showing them later never snaps them back over
  // a place the game gave them meanwhile.
  if (Canvas* own = GetComponent<Canvas>()) {
    // The canvas's own rect: the canvas sizes and places it (and may be adding it right now).
    own->Refresh();
    return;
  }
  if (Canvas* c = canvas()) c->Refresh();
  if (laidOut_) return;
  LayOutNow();
  std::vector<Transform*> stack{transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    for (int i = 0; i < t->childCount(); ++i) {
      Transform* child = t->GetChild(i);
      // Children already laid out keep their place, but the walk still goes below them to reach
      // new ones.
      if (auto* rt = child->gameObject()->GetComponent<RectTransform>(); rt && !rt->laidOut_) rt->LayOutNow();
      stack.push_back(child);
    }
  }
}

void RectTransform::ParentRect(const Transform* parent, vec2& size, vec2& pivot) {
  size = vec2(0);
  pivot = vec2(0.5f);
  if (!parent) return;
  if (auto* rt = parent->gameObject()->GetComponent<RectTransform>()) {
    size = rt->rectSize();
    pivot = rt->pivot;
  }
}

vec2 RectTransform::rectSize() const {
  vec2 parentSize, parentPivot;
  ParentRect(transform() ? transform()->parent() : nullptr, parentSize, parentPivot);
  return RectSizeFor(parentSize);
}

// For a 200 wide parent with pivot 0.5, anchors 0 to 1 and an own pivot of 0.25 give 0.25 * 200 -
// 100 = -50.
vec2 RectTransform::AnchorOffset(vec2 parentSize, vec2 parentPivot) const {
  return (anchorMin + (anchorMax - anchorMin) * pivot) * parentSize - parentPivot * parentSize;
}

void RectTransform::ApplyLayout(vec2 parentSize, vec2 parentPivot) {
  laidOut_ = true;
  Transform* t = transform();
  if (!t) return;
  const vec2 local = AnchorOffset(parentSize, parentPivot) + anchoredPosition;
  t->SetLocalPosition(vec3(local, t->localPosition().z));
}

void RectTransform::Shift(vec2 oldParentSize, vec2 newParentSize, vec2 parentPivot) {
  Transform* t = transform();
  if (!t) return;
  // Only the anchor point's movement is added, so an offset the game gave the object survives.
  // With the anchor at the top and a centred parent pivot, a parent height going from 600 to 800
  // moves the anchor from 300 to 400, a shift of 100.
  const vec2 delta = AnchorOffset(newParentSize, parentPivot) - AnchorOffset(oldParentSize, parentPivot);
  if (delta == vec2(0)) return;
  t->SetLocalPosition(t->localPosition() + vec3(delta, 0));
}

void RectTransform::LayOutNow() {
  vec2 parentSize, parentPivot;
  ParentRect(transform() ? transform()->parent() : nullptr, parentSize, parentPivot);
  ApplyLayout(parentSize, parentPivot);
}

vec2 RectTransform::CurrentAnchoredPosition() const {
  Transform* t = transform();
  if (!t) return anchoredPosition;
  vec2 parentSize, parentPivot;
  ParentRect(t->parent(), parentSize, parentPivot);
  return vec2(t->localPosition()) - AnchorOffset(parentSize, parentPivot);
}

void RectTransform::SetAnchoredPosition(vec2 position) {
  anchoredPosition = position;
  LayOutNow();
}

void RectTransform::SetRectSize(vec2 wanted) {
  vec2 parentSize, parentPivot;
  ParentRect(transform() ? transform()->parent() : nullptr, parentSize, parentPivot);
  // Inverts RectSizeFor: 150 wanted across a fully stretched parent of 200 stores -50. The
  // Transform is left alone, so the rect grows or shrinks about its pivot.
  size = wanted - (anchorMax - anchorMin) * parentSize;
}

void RectTransform::GetWorldCorners(vec3 out[4]) const {
  const vec2 s = rectSize();
  const vec2 lo = -pivot * s;
  const vec2 hi = (vec2(1) - pivot) * s;
  const Transform* t = transform();
  const vec3 local[4] = {vec3(lo.x, lo.y, 0), vec3(lo.x, hi.y, 0), vec3(hi.x, hi.y, 0), vec3(hi.x, lo.y, 0)};
  for (int i = 0; i < 4; ++i) out[i] = t ? t->TransformPoint(local[i]) : local[i];
}

ScreenRect RectTransform::screenRect() const {
  ScreenRect r;
  Canvas* c = canvas();
  if (!c || !transform()) return r;
  vec3 world[4];
  GetWorldCorners(world);
  for (int i = 0; i < 4; ++i) r.corners[i] = c->CanvasToScreen(world[i]);
  r.valid = true;
  return r;
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace pincut
