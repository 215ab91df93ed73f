/*
 * Punches nearby pieces at the moment the animation calls for it. OnAnimationEvent answers the
 * "OutHit" event by calling OutHit, which pushes the bodies found in a sphere around the "punch"
 * child. FixedUpdate keeps the Animator running at Speed.
 */
#include "game/pieces/Puncher.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"

namespace pincut {

void Puncher::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "Speed", Speed);
  Field(v, "hitForce", hitForce);
  Field(v, "radius", radius);
  Field(v, "offest", offest);
}

void Puncher::Start() { animator = GetComponent<Animator>(); }

void Puncher::FixedUpdate() {
  if (Animator* a = animator; a && a->speed != Speed) a->speed = Speed;
}

bool Puncher::OnAnimationEvent(std::string_view function) {
  if (function != "OutHit") return false;
  OutHit();
  return true;
}

void Puncher::OutHit() {
  Transform* fist = transform()->Find("punch");
  if (!fist) return;
  // offest is added in world axes, so turning the puncher turns the push but not this offset.
  const vec3 center = fist->position() + offest;
  // Normalizing makes the impulse exactly hitForce long: at 50, a ball of mass 10 gains 5 units
  // per second.
  const vec3 push = glm::normalize(transform()->right()) * hitForce;
  for (Collider* collider : Physics::OverlapSphere(center, radius)) {
    if (!collider) continue;
    SceneObject* hit = collider->gameObject();
    if (!(hit->CompareTag("Ball") || hit->CompareTag("TNT") || hit->CompareTag("Key"))) continue;
    // Only what carries its own body is punched: a key's trigger on a child stays put.
    if (RigidBody* body = hit->GetComponent<RigidBody>()) body->AddForce(push, ForceMode::Impulse);
  }
}

}  // namespace pincut
