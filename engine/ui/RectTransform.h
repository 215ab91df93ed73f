#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pincut {

class Canvas;

// A rect on the screen, in pixels (origin bottom-left, y up): the four corners
// of a UI object's rect after its own and its parents' rotation and scale.
// Hit testing and drawing both take rects from RectTransform::screenRect(), so
// what the player sees is what the player can press.
struct ScreenRect {
  vec2 corners[4]{};   // bottom-left, top-left, top-right, bottom-right of the rect
  bool valid = false;  // false for an object that is not below a canvas

  // Inside or on the edge; a rect scaled to nothing contains nothing.
  bool Contains(vec2 point) const;
  vec2 center() const { return (corners[0] + corners[2]) * 0.5f; }
  // Axis-aligned bounds.
  vec2 min() const;
  vec2 max() const;
};

// The rect of a UI object and the layout rule that places it.
//
// Canvas space. UI objects live below a Canvas; their Transform's world
// position is in canvas units, origin at the canvas's bottom-left corner, x to
// the right, y up; a screen pixel is a canvas unit times Canvas::scaleFactor().
// An object's world position is its pivot point, and its rect spans
// [-pivot * rectSize(), (1 - pivot) * rectSize()] in its local frame, so moving,
// scaling and rotating the Transform (tweens included) moves, scales and
// rotates the rect about the pivot, children with it.
//
// Anchors, per axis, in fractions of the parent's rect (a parent without a
// RectTransform counts as an empty rect at its origin):
//   anchorMin == anchorMax: the rect is `size` wide and its pivot sits at the
//     anchor point plus anchoredPosition;
//   anchorMin < anchorMax (stretched): the rect is (anchorMax - anchorMin) of the
//     parent plus `size` wide (size < 0 leaves margins), and its pivot sits at
//     lerp(anchorMin, anchorMax, pivot) of the parent plus anchoredPosition.
// The rule is applied once, when the object is first laid out (its canvas's
// first layout, or its own Awake below a canvas that is already laid out), and
// then only as a shift whenever the canvas size changes, so that an object
// anchored to the top stays at the top. In between the Transform alone says
// where the object is.
class RectTransform : public Component {
 public:
  vec2 anchorMin{0.5f};
  vec2 anchorMax{0.5f};
  vec2 pivot{0.5f};
  vec2 size{100, 100};
  // Where layout puts the pivot, relative to the anchors (canvas units).
  vec2 anchoredPosition{0};

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // Width and height of the rect in the object's own (unscaled) units.
  vec2 rectSize() const;
  // Corners in canvas space (world): bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(vec3 out[4]) const;
  ScreenRect screenRect() const;
  // Centre of the rect in screen pixels (not the pivot): where a finger presses a button.
  vec2 screenCenter() const { return screenRect().center(); }
  Canvas* canvas() const;

  // The pivot's present offset from its anchors, read from the Transform.
  vec2 CurrentAnchoredPosition() const;
  // Sets anchoredPosition and moves the object there now.
  void SetAnchoredPosition(vec2 position);
  // Applies anchors and anchoredPosition against the parent's rect now (after
  // code changed them).
  void LayOutNow();
  // Makes the rect this big, whatever the anchors (Image::SetNativeSize).
  void SetRectSize(vec2 rectSize);

  bool isLaidOut() const { return laidOut_; }

  // The rect of `t`'s RectTransform, or an empty one for a plain Transform.
  static void ParentRect(const Transform* parent, vec2& size, vec2& pivot);

 private:
  friend class Canvas;
  vec2 RectSizeFor(vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + size; }
  // The anchor reference point relative to the parent's pivot.
  vec2 AnchorOffset(vec2 parentSize, vec2 parentPivot) const;
  void ApplyLayout(vec2 parentSize, vec2 parentPivot);
  void Shift(vec2 oldParentSize, vec2 newParentSize, vec2 parentPivot);

  bool laidOut_ = false;
};

}  // namespace pincut
