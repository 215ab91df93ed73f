/*
 * Fits a canvas to the screen and carries changes of size down the tree of rects. Refresh works
 * out scale and size through ScaleFor, pins the canvas's own rect, then has LayOutChildren walk
 * everything below. The flag laidOut_ separates the first pass from later ones, where rects
 * already placed are shifted from the old size to the new.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace pincut {

void Canvas::Fields(FieldVisitor& v) {
  Field(v, "referenceResolution", referenceResolution);
  Field(v, "matchWidthOrHeight", matchWidthOrHeight);
  Field(v, "sortingOrder", sortingOrder);
}

void Canvas::Awake() { Refresh(); }

float Canvas::ScaleFor(vec2 screen, vec2 reference, float match) {
  // Guard content that leaves the reference empty or the match out of range.
  if (!(reference.x > 0) || !(reference.y > 0)) reference = vec2(1080, 1920);
  // Neither NaN nor infinity may reach the blend; an infinite match becomes 0, not 1.
  if (!std::isfinite(match)) match = 0;
  match = glm::clamp(match, 0.0f, 1.0f);
  // For a 1080 x 960 screen against 1080 x 1920, lw is 0 and lh is -1: match 0 gives scale 1,
  // match 1 gives 0.5 and match 0.5 gives about 0.707.
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  return std::exp2(lw + (lh - lw) * match);
}

float Canvas::scaleFactor() const {
  if (laidOut_) return scale_;
  return ScaleFor(vec2(Screen::width(), Screen::height()), referenceResolution, matchWidthOrHeight);
}

void Canvas::Refresh() {
  const vec2 screen(Screen::width(), Screen::height());
  const float scale = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
  const vec2 newSize = screen / scale;
  if (laidOut_ && newSize == size_ && scale == scale_) return;
  // The first pass has no earlier size to move from, so rects that are already laid out stay as
  // they are.
  const bool shift = laidOut_;
  const vec2 oldSize = laidOut_ ? size_ : newSize;
  // Stored before any rect is touched, because components woken by AddComponent below may ask for
  // the new size and scale.
  laidOut_ = true;
  size_ = newSize;
  scale_ = scale;

  SceneObject* owner = gameObject();
  if (!owner) return;
  RectTransform* rt = owner->GetComponent<RectTransform>();
  if (!rt) {
    // Sized before it joins: adding it wakes the pieces below, which lay
    // themselves out against this rect at once.
    auto made = std::make_shared<RectTransform>();
    made->anchorMin = made->anchorMax = vec2(0);
    made->size = newSize;
    made->laidOut_ = true;
    rt = made.get();
    owner->AddComponent(std::move(made));
  }
  rt->anchorMin = rt->anchorMax = vec2(0);
  rt->size = newSize;
  rt->laidOut_ = true;
  Transform* t = transform();
  t->SetRotation(quat(1, 0, 0, 0));
  t->SetLocalScale(vec3(1));
  // Placing the pivot at pivot * size puts the bottom-left corner at the origin: pivot (0.5, 0.5)
  // in 1080 x 1920 goes to (540, 960). Depth is kept.
  t->SetPosition(vec3(rt->pivot * newSize, t->position().z));
  LayOutChildren(t, oldSize, newSize, rt->pivot, shift);
}

void Canvas::LayOutChildren(Transform* parent, vec2 oldSize, vec2 newSize, vec2 pivot, bool shift) {
  for (int i = 0; i < parent->childCount(); ++i) {
    Transform* child = parent->GetChild(i);
    // A child without a rect passes on zero sizes and a centred pivot, so rects below it are laid
    // out as in an empty parent.
    vec2 childOld(0), childNew(0), childPivot(0.5f);
    if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) {
      if (!rt->laidOut_)
        rt->ApplyLayout(newSize, pivot);
      else if (shift)
        rt->Shift(oldSize, newSize, pivot);
      childOld = rt->RectSizeFor(oldSize);
      childNew = rt->RectSizeFor(newSize);
      childPivot = rt->pivot;
    }
    LayOutChildren(child, childOld, childNew, childPivot, shift);
  }
}

}  // namespace pincut
