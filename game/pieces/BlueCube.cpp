/*
 * Gives feedback for what the cube strikes: a soft effect for blocks, a sound and a hit effect for
 * targets. It does not free the cube; a ball does that in Ball::OnCollisionEnter. Spawned effects
 * are destroyed after 2 seconds.
 */
#include "game/pieces/BlueCube.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"

namespace pincut {

void BlueCube::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "isFixedForce", isFixedForce);
  Field(v, "fixedForce", fixedForce);
}

void BlueCube::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other) return;
  const vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
  auto spawn = [&](const char* path) {
    if (SceneObject* fx = Resources::Instantiate(Resources::Load(path), point)) Scene::Destroy(fx, 2);
  };
  // Matches only at the start of the name: "Block_X" passes, "MyBlock" does not.
  if (other->name.rfind("Block", 0) == 0) spawn(templates::kSoftHitEffect);
  if (other->CompareTag("Target")) {
    if (AudioManager::Instance) AudioManager::Instance->PlayAudio(1);
    spawn(templates::kHitEffect);
  }
}

}  // namespace pincut
