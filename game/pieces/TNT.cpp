/*
 * Explodes on contact with a ball or a target pin that is not gold, then pushes the bodies nearby.
 * OnCollisionEnter lets one contact through by means of isBlast; Blast shows the effects, starts
 * the fuse that hides the object and ends in PushAround. OnReset kills the fuse and clears both
 * flags, so the crate can go off again.
 */
#include "game/pieces/TNT.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/pieces/Ball.h"
#include "game/pieces/BlueCube.h"

namespace pincut {
namespace {

// Everything within this distance is looked at; only `roaids` decides who is pushed.
constexpr float kSearchRadius = 8;

// Searching backwards from position 0 can only match at index 0, so this tests the prefix without
// scanning the whole string.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void SpawnEffect(const char* path, vec3 at, float seconds) {
  if (SceneObject* fx = Resources::Instantiate(Resources::Load(path), at)) Scene::Destroy(fx, seconds);
}

void Play(int index) {
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(index);
}

// Gold pins are heavy and polished: they land on a TNT without setting it off.
bool IsGoldPin(SceneObject* pin) {
  Transform* model = pin->transform()->GetChild(0);
  MeshRenderer* renderer = model ? model->gameObject()->GetComponent<MeshRenderer>() : nullptr;
  // A pin whose model or renderer is not found counts as ordinary, so it still sets the TNT off.
  if (!renderer) return false;
  Material* material = renderer->material();
  return material && material->name == "Pin_Gold (Instance)";
}

}  // namespace

void TNT::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "force", force);
  Field(v, "roaids", roaids);
}

void TNT::OnReset() {
  LevelItem::OnReset();
  // A fuse still burning from before the reset must not hide the TNT again.
  fuse.Kill(false);
  gameObject()->SetActive(true);
  isBlast = false;
  isExploded = false;
}

void TNT::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("Ball")) {
    if (isBlast) return;
    // Stays raised until OnReset, so further balls or pins that touch the crate while the fuse
    // burns do not start a second blast.
    isBlast = true;
    Blast(false);
  }
  if (other->CompareTag("Target")) {
    if (IsGoldPin(other) || isBlast) return;
    isBlast = true;
    Blast(false);
    Play(1);
  }
  if (StartsWith(other->name, "Block")) {
    const vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
    SpawnEffect(templates::kSoftHitEffect, point, 2);
  }
}

void TNT::Blast(bool isOFFAudio) {
  // On a first blast BlastAll runs before isExploded is set, so hasExploded() still reports false
  // for this crate during that call.
  if (Level* level = baseLevel; level && level->isBlastAllTNT) level->BlastAll();
  isExploded = true;
  if (GameManager::Instance) GameManager::Instance->ShakeCamera();
  const vec3 center = transform()->position();
  SpawnEffect(templates::kExplosionEffect, center, 3);
  Ref<SceneObject> self(gameObject());
  // The tween serves as a 0.2 second delay, so the crate is still active while PushAround runs
  // below. The callback holds a Ref to the object and does nothing if that object is gone.
  fuse = Tweens::Scale(transform(), vec3(1), 0.2f).OnComplete([self] {
    if (self) self->SetActive(false);
  });
  if (!isOFFAudio) Play(2);
  PushAround(center);
}

void TNT::PushAround(vec3 center) {
  const float strength = float(force);
  auto explode = [&](RigidBody* body) {
    if (body) body->AddExplosionForce(strength, center, roaids, 0, ForceMode::Impulse);
  };
  for (Collider* collider : Physics::OverlapSphere(center, kSearchRadius)) {
    if (!collider) continue;
    SceneObject* hit = collider->gameObject();
    Transform* parentTransform = hit->transform()->parent();
    SceneObject* parent = parentTransform ? parentTransform->gameObject() : nullptr;
    if (parent && (StartsWith(parent->name, "Target") || StartsWith(parent->name, "KingTarget"))) {
      // The pin container is named "TargetParent" and has no body: nothing to push.
      explode(parent->GetComponent<RigidBody>());
    } else if (hit->CompareTag("Ball")) {
      RigidBody* body = collider->attachedRigidbody();
      Ball* ball = hit->GetComponent<Ball>();
      if (ball && ball->isFixedForce) {
        // This path does not look at roaids: such a ball anywhere in the search sphere gets the
        // full push. With force 20 and a fixedForce of (0, 1, 0) the impulse is (0, 20, 0).
        if (body) body->AddForce(strength * ball->fixedForce, ForceMode::Impulse);
      } else {
        explode(body);
      }
    } else if (hit->CompareTag("BlueCube")) {
      // The tag sits on the collider's object, while the body and the BlueCube component are
      // looked up on its parent.
      RigidBody* body = parent ? parent->GetComponent<RigidBody>() : nullptr;
      if (!body) continue;
      // Must come before the push, because a kinematic body does not respond to forces.
      body->SetKinematic(false);
      BlueCube* cube = parent->GetComponent<BlueCube>();
      if (cube && cube->isFixedForce) {
        body->AddForce(strength * cube->fixedForce, ForceMode::Impulse);
      } else {
        explode(body);
      }
    }
  }
}

}  // namespace pincut
