/*
 * Answers a hit from a ball or car with a sound, a short-lived effect, an animator flag and an
 * impulse on the body that hit. Awake settles which Animator is driven, OnCollisionEnter filters
 * the hit and passes the body on, and AddSpringForce, which can also be called directly, picks the
 * push direction from the isNormal and isFixed flags.
 */
#include "game/pieces/Spring.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tween.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"

namespace pincut {

void Spring::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "springFroce", springFroce);
  Field(v, "isNormal", isNormal);
  Field(v, "isFixed", isFixed);
  Field(v, "fixedDir", fixedDir);
  Field(v, "isBoxSpring", isBoxSpring);
}

void Spring::Awake() {
  // A box spring animates itself; a plain spring is the moving part of its base.
  if (isBoxSpring) {
    _animator = GetComponent<Animator>();
  } else if (Transform* parent = transform()->parent()) {
    _animator = parent->gameObject()->GetComponent<Animator>();
  }
}

void Spring::OnReset() {
  LevelItem::OnReset();
  gameObject()->SetActive(true);
}

void Spring::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other || !(other->CompareTag("Ball") || other->CompareTag("Car"))) return;
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(1);
  const vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
  if (SceneObject* fx = Resources::Instantiate(Resources::Load(templates::kHitEffect), point)) Scene::Destroy(fx, 1);
  AddSpringForce(collision.rigidbody ? collision.rigidbody : other->GetComponent<RigidBody>());
}

void Spring::AddSpringForce(RigidBody* targetRid) {
  if (Animator* a = _animator) a->SetBool("isSpring", true);
  Ref<Animator> anim = _animator;
  // The scale tween doubles as a 0.1 second timer that clears the flag. Its callback holds its own
  // Ref to the animator instead of this, so it does not touch the Spring when it fires.
  Tweens::Scale(transform(), vec3(1), 0.1f).OnComplete([anim] {
    if (anim) anim->SetBool("isSpring", false);
  });
  if (!targetRid) return;
  vec3 dir;
  if (isNormal) {
    dir = transform()->up();
  } else if (isFixed) {
    // Used at its own length, not normalised: a fixedDir of length 2 with springFroce 38 gives an
    // impulse of 76. isNormal wins when both flags are set.
    dir = fixedDir;
  } else {
    const vec3 away = targetRid->transform()->position() - transform()->position();
    // A body sitting right on the spring's centre has no way "away": no push rather than a NaN one.
    const float length = glm::length(away);
    dir = length > 1e-6f ? away / length : vec3(0);
  }
  targetRid->AddForce(dir * springFroce, ForceMode::Impulse);
}

}  // namespace pincut
