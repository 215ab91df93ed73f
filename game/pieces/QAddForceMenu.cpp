/*
 * Gives each collider tagged Ball that enters the trigger one impulse of dir; a ball without a
 * RigidBody on the same object is logged but not pushed.
 */
#include "game/pieces/QAddForceMenu.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace pincut {

void QAddForceMenu::Fields(FieldVisitor& v) { Field(v, "dir", dir); }

void QAddForceMenu::OnTriggerEnter(Collider* other) {
  if (!other) return;
  SceneObject* o = other->gameObject();
  if (!o->CompareTag("Ball")) return;
  Log::Game("QAddForceMenu");
  if (RigidBody* body = o->GetComponent<RigidBody>()) body->AddForce(dir, ForceMode::Impulse);
}

}  // namespace pincut
