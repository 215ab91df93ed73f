#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pincut {

class RectTransform;
class SceneObject;

// The root of a screen of UI. Content is laid out for a reference resolution
// (1080 x 1920, a portrait phone) and scaled to the screen:
//   scaleFactor = 2 ^ lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), matchWidthOrHeight)
// (0 keeps the width fitting, 1 the height; the log blend makes 0.5 split a
// mismatch in aspect evenly). The canvas is scaleFactor-times smaller than the
// screen in canvas units: a 540 x 960 screen and a 1080 x 1920 one both show
// a 1080 x 1920 canvas.
//
// The canvas object keeps its rect's bottom-left corner at the world origin, so
// canvas space is the world space of the UI below it (see RectTransform), and
// screen pixel = canvas unit * scaleFactor. It should be a root object; canvases
// inside canvases are not supported.
class Canvas : public Component {
 public:
  vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  // Canvases draw (and take presses) by ascending order; equal orders keep scene order.
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  // Screen pixels per canvas unit, as of the last layout.
  float scaleFactor() const;
  // Canvas size in canvas units, as of the last layout.
  vec2 size() const { return size_; }

  vec2 CanvasToScreen(vec3 canvasPoint) const { return vec2(canvasPoint) * scaleFactor(); }
  vec3 ScreenToCanvas(vec2 screenPoint) const { return vec3(screenPoint / scaleFactor(), 0); }

  static float ScaleFor(vec2 screenSize, vec2 referenceResolution, float matchWidthOrHeight);

  // Lays out what is new below the canvas and follows a change of screen size.
  // Cheap when nothing changed; the event system calls it every frame.
  void Refresh();

 private:
  void LayOutChildren(Transform* parent, vec2 oldSize, vec2 newSize, vec2 pivot, bool shift);

  bool laidOut_ = false;
  vec2 size_{0};
  float scale_ = 1;
};

}  // namespace pincut
