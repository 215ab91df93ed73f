/*
 * Restores the car on reset and reacts to what it runs into: a target gives a sound and an effect,
 * a spring is handed the car's body. Ball uses the same rid to clear the kinematic flag and set
 * the car moving.
 */
#include "game/pieces/Car.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"
#include "game/pieces/Spring.h"

namespace pincut {

void Car::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "rid", rid);
}

void Car::OnReset() {
  LevelItem::OnReset();
  rid = GetComponent<RigidBody>();
}

void Car::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("Target")) {
    if (AudioManager::Instance) AudioManager::Instance->PlayAudio(1);
    const vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
    if (SceneObject* fx = Resources::Instantiate(Resources::Load(templates::kHitEffect), point)) Scene::Destroy(fx, 2);
  }
  // Found by component, not by tag, so one object can be both target and spring.
  if (Spring* spring = other->GetComponent<Spring>()) spring->AddSpringForce(rid);
}

}  // namespace pincut
