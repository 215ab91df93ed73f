/*
 * Turns world points into screen pixels and back for a perspective camera, and picks the camera
 * that stands for a scene. WorldToScreenPoint goes through ViewMatrix and then divides by depth;
 * ScreenToWorldPoint undoes those steps in reverse order, and ScreenPointToRay calls it twice.
 * Both directions read the current screen size and transform at each call, so results hold just
 * until either changes.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Screen.h"

namespace pincut {
namespace {
// Keeps the projection finite for points exactly in the camera's plane.
constexpr float kMinDepth = 1e-6f;

// Half the view's height at depth 1: 60 degrees gives tan(30) = 0.577.
float TanHalfFov(float fovDegrees) { return std::tan(glm::radians(fovDegrees) * 0.5f); }
}  // namespace

void Camera::Fields(FieldVisitor& v) {
  Field(v, "fieldOfView", fieldOfView);
  Field(v, "nearClipPlane", nearClipPlane);
  Field(v, "farClipPlane", farClipPlane);
  Field(v, "backgroundColor", backgroundColor);
}

Camera* Camera::main() {
  Scene* scene = Scene::Active();
  return scene ? FindMain(*scene) : nullptr;
}

Camera* Camera::FindMain(const Scene& scene) {
  for (SceneObject* o : scene.FindAllWithTag("MainCamera")) {
    if (!o->activeInHierarchy()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (c->enabled()) return c;
  }
  return nullptr;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

mat4 Camera::ViewMatrix() const {
  const Transform* t = transform();
  if (!t) return mat4(1);
  // Scale stays out so that view z remains a distance in world units, which the screen points'
  // depth relies on.
  const mat4 pose = glm::translate(mat4(1), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(pose);
}

mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
  const vec3 view = vec3(ViewMatrix() * vec4(world, 1));
  float depth = view.z;
  // The sign is kept, so a point just behind the camera still projects as behind; the z returned
  // below is the unclamped one.
  if (std::abs(depth) < kMinDepth) depth = depth < 0 ? -kMinDepth : kMinDepth;
  const float tanHalf = TanHalfFov(fieldOfView);
  const float ndcX = view.x / (depth * tanHalf * aspect());
  const float ndcY = view.y / (depth * tanHalf);
  return vec3((ndcX * 0.5f + 0.5f) * float(Screen::width()), (ndcY * 0.5f + 0.5f) * float(Screen::height()), view.z);
}

vec3 Camera::ScreenToWorldPoint(vec3 screen) const {
  const float tanHalf = TanHalfFov(fieldOfView);
  const float ndcX = screen.x / float(Screen::width()) * 2 - 1;
  const float ndcY = screen.y / float(Screen::height()) * 2 - 1;
  // At 60 degrees and depth 10, the top edge (ndcY = 1) lands at y = 5.77.
  const vec3 view(ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, screen.z);
  const Transform* t = transform();
  if (!t) return view;
  return t->position() + t->rotation() * view;
}

void Camera::ScreenPointToRay(vec2 screen, vec3& origin, vec3& direction) const {
  origin = ScreenToWorldPoint(vec3(screen, nearClipPlane));
  // The same pixel one unit deeper. The two points differ by 1 in view z, so the difference has a
  // length to normalize.
  const vec3 far = ScreenToWorldPoint(vec3(screen, nearClipPlane + 1));
  direction = glm::normalize(far - origin);
}

}  // namespace pincut
