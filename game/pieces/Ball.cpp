/*
 * Sets up the ball, holds it on the z = 0 plane and turns its contacts into game events. Awake
 * stores the starting position and the model's offset, which ResetBall and SetSkin later reuse.
 * Solid hits release cars and blue cubes, crush wood and play effects; trigger contacts mark a
 * rope's circle or collect a lucky box. The current level is looked up through GameManager when
 * needed and may be null.
 */
#include "game/pieces/Ball.h"

#include "engine/assets/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Rope3D.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Car.h"
#include "game/pieces/LuckyBox.h"
#include "game/pieces/WoodBox.h"

namespace pincut {
namespace {

Level* CurrentLevel() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->levelManager ? gm->levelManager->nowLevel.get() : nullptr;
}

void SpawnEffect(const char* path, vec3 at, float seconds) {
  if (SceneObject* fx = Resources::Instantiate(Resources::Load(path), at)) Scene::Destroy(fx, seconds);
}

void Play(int index) {
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(index);
}

void Shake() {
  if (GameManager::Instance) GameManager::Instance->ShakeCamera();
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void Ball::Fields(FieldVisitor& v) {
  Field(v, "isItemBall", isItemBall);
  Field(v, "isFixedForce", isFixedForce);
  Field(v, "fixedForce", fixedForce);
  Field(v, "isUnUseDefaultMass", isUnUseDefaultMass);
  Field(v, "isSetDefaultScale", isSetDefaultScale);
}

void Ball::Awake() {
  isForceZ = true;
  // SetSkin puts its replacement model at this same offset.
  if (Transform* model = transform()->GetChild(0)) BallInitPos = model->localPosition();
  if (!isSetDefaultScale) transform()->SetLocalScale(vec3(1.1f));
  if (auto* sphere = GetComponent<SphereCollider>()) sphere->SetRadius(1.0f);
  initPos = transform()->localPosition();
}

// The mass becomes 10 unless the level or the ball itself opts out; with no current level only the
// ball's own flag counts.
void Ball::Start() {
  Level* level = CurrentLevel();
  const bool levelKeepsMass = level && level->isUnUseDefaultMass;
  if (!levelKeepsMass && !isUnUseDefaultMass) {
    if (auto* body = GetComponent<RigidBody>()) body->SetMass(10);
  }
}

// Only the position is pulled back to z = 0; any velocity along z is left as it is.
void Ball::FixedUpdate() {
  if (!isForceZ) return;
  vec3 p = transform()->position();
  if (p.z != 0) transform()->SetPosition(vec3(p.x, p.y, 0));
}

void Ball::SetSkin(int skinId) {
  if (Transform* old = transform()->GetChild(0)) Scene::DestroyImmediate(old->gameObject());
  SceneObject* model = Resources::Instantiate(Resources::Load("Balls/" + std::to_string(skinId)), transform());
  if (!model) return;
  // The old model is gone now, so the new one becomes child 0 again.
  model->transform()->SetSiblingIndex(0);
  model->transform()->SetLocalPosition(BallInitPos);
  model->transform()->SetLocalEulerAngles(vec3(0));
  GameManager* gm = GameManager::Instance;
  // Without a size entry for this skin the model keeps the scale of its template.
  if (gm && skinId >= 0 && skinId < int(gm->sizeArrays.size()))
    model->transform()->SetLocalScale(gm->sizeArrays[skinId]);
}

// initPos is a local position, so the ball returns to the same place relative to its parent, even
// if the parent has moved.
void Ball::ResetBall() {
  transform()->SetLocalPosition(initPos);
  if (auto* body = GetComponent<RigidBody>()) body->SetVelocity(vec3(0));
}

void Ball::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  if (!other) return;
  const vec3 point = collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
  Level* level = CurrentLevel();

  const bool allWoodFalls = level && level->isWoodAllCrashLevel;
  // level is dereferenced unchecked: call this only when allWoodFalls holds, which implies a
  // current level.
  auto crushAll = [level] {
    for (WoodBox* box : level->GetItems<WoodBox>()) box->Crush();
  };

  if (other->CompareTag("Car")) {
    if (auto* car = other->GetComponent<Car>())
      if (car->rid) car->rid->SetKinematic(false);
  }
  // These checks are independent, so a piece named "Block..." and tagged Wood gets both reactions.
  if (StartsWith(other->name, "Block")) {
    Shake();
    Play(1);
    SpawnEffect(templates::kSoftHitEffect, point, 2);
  }
  if (other->CompareTag("Wood")) {
    Play(1);
    SpawnEffect(templates::kSoftHitEffect, point, 2);
    if (allWoodFalls) {
      crushAll();
    } else if (auto* box = other->GetComponent<WoodBox>()) {
      box->Crush();
    }
  }
  if (other->CompareTag("MiniBall") && allWoodFalls) crushAll();
  if (other->CompareTag("Target")) {
    // After the first hit the object no longer matches "Target", so later contacts skip this
    // branch and the tag checks in Block, BlueCube and Car.
    other->tag = "X";
    const bool reward =
        GameManager::Instance && GameManager::Instance->nowLevelData.NowLevelType() == LevelType::Reward;
    Play(reward ? 4 : 1);
    SpawnEffect(templates::kHitEffect, point, 2);
    Shake();
  }
  if (other->CompareTag("BlueCube")) {
    if (collision.rigidbody) collision.rigidbody->SetKinematic(false);
  }
}

void Ball::OnTriggerEnter(Collider* other) {
  if (isItemBall || !other) return;
  SceneObject* o = other->gameObject();
  if (o->CompareTag("Circle")) {
    // One circle per ball: the flag is set before the rope is looked up, so later circles are
    // ignored even if this one has no Rope3D parent.
    if (isGou) return;
    isGou = true;
    if (Transform* parent = o->transform()->parent())
      if (auto* rope = parent->gameObject()->GetComponent<Rope3D>()) rope->SetCircle(true);
  }
  if (o->CompareTag("LuckyBox")) {
    if (auto* box = o->GetComponent<LuckyBox>()) box->Get();
  }
}

}  // namespace pincut
