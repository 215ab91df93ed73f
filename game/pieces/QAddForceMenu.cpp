/*
 * Turns one authored vector into both the impulse given to an entering ball and the angle of the
 * arrow that shows it.
 */
#include "game/pieces/QAddForceMenu.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace pincut {

void QAddForceMenu::Fields(FieldVisitor& v) { Field(v, "dir", dir); }

void QAddForceMenu::Start() {
  Transform* arrow = transform()->Find("Arrow");
  // A push with no x or y part has no angle to show, so the arrow keeps its own; dir (0, 5, 0)
  // gives 90 degrees.
  if (!arrow || (dir.x == 0 && dir.y == 0)) return;
  arrow->SetLocalEulerAngles(vec3(0, 0, glm::degrees(std::atan2(dir.y, dir.x))));
}

void QAddForceMenu::OnTriggerEnter(Collider* other) {
  if (!other) return;
  SceneObject* o = other->gameObject();
  if (!o->CompareTag("Ball")) return;
  Log::Game("QAddForceMenu");
  if (RigidBody* body = o->GetComponent<RigidBody>()) body->AddForce(dir, ForceMode::Impulse);
}

}  // namespace pincut
