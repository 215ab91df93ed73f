#include "game/pieces/Bowling.h"

#include "engine/physics/RigidBody.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"

namespace pincut {

void Bowling::Fields(FieldVisitor& v) {
  Field(v, "Timer", Timer);
  Field(v, "isKinematicUntil", isKinematicUntil);
}

void Bowling::OnReset() { LevelItem::OnReset(); }

// A pin counts as knocked by how far it left its place in the world, not by
// how far the scene's origin moved under it.
void Bowling::OnOriginShift(const glm::dvec3& by) {
  LevelItem::OnOriginShift(by);
  OrainPos = vec3(glm::dvec3(OrainPos) - by);
}

void Bowling::Start() {
  a = 0;
  GameManager* gm = GameManager::Instance;
  baseLevel = gm && gm->levelManager ? gm->levelManager->nowLevel.get() : nullptr;
  OrainPos = transform()->position();
  RigidBody* body = GetComponent<RigidBody>();
  if (body) {
    body->SetKinematic(true);
    body->SetVelocity(vec3(0));
  }
  if (!isKinematicUntil) {
    // The level settles for 0.3 s before its pins may fall.
    Ref<RigidBody> bodyRef(body);
    Tweens::To<int>(
        this, [this] { return a; }, [this](int v) { a = v; }, 10, 0.3f)
        .OnComplete([bodyRef] {
          if (bodyRef) bodyRef->SetKinematic(false);
        });
  }
}

void Bowling::FixedUpdate() {
  if (isKnock) return;
  if (++Timer >= 30) {
    Timer = 0;
    CheckState();
  }
}

void Bowling::CheckState() {
  if (glm::distance(OrainPos, transform()->position()) >= 0.6f) {
    isKnock = true;
    if (Level* level = baseLevel) {
      level->NowPassLevelNum++;
      level->CheckPassLevel();
    }
  }
}

}  // namespace pincut
