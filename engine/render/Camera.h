#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pincut {

class Scene;

// A perspective camera. Like the world, its view is left-handed: it looks along
// its own +z with x to the right and y up.
//
// Screen points are in pixels of Screen::width() x Screen::height(), origin at
// the bottom left, y up; their z is the depth: the distance in world units along
// the camera's forward axis (negative behind the camera).
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  void Fields(FieldVisitor& v) override;

  // The first enabled camera on an active object tagged "MainCamera" in the
  // active scene, or null.
  static Camera* main();
  static Camera* FindMain(const Scene& scene);

  vec3 WorldToScreenPoint(vec3 world) const;
  vec3 ScreenToWorldPoint(vec3 screen) const;
  // The ray through a screen point, from the near plane, as origin and unit direction.
  void ScreenPointToRay(vec2 screen, vec3& origin, vec3& direction) const;

  // Width over height of the screen.
  float aspect() const;
  // World to view: the inverse of the camera's position and rotation (scale ignored).
  mat4 ViewMatrix() const;
  // View to clip in OpenGL's convention (depth -w..w): +z in view space is in
  // front, so it pairs with ViewMatrix() without any axis flip.
  mat4 ProjectionMatrix() const;
};

}  // namespace pincut
