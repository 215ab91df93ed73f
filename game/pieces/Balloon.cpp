#include "game/pieces/Balloon.h"

#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/physics/RigidBody.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"

namespace pincut {

void Balloon::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "rid", rid);
  Field(v, "upFroce", upFroce);
}

void Balloon::Start() {
  rid = GetComponent<RigidBody>();
  if (!baseLevel) {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->levelManager) baseLevel = gm->levelManager->nowLevel;
  }
  if (Level* level = baseLevel; level && level->windData.isWindLevel) xForce = level->windData.windDir.x;
}

void Balloon::FixedUpdate() {
  // Set, not added: whatever bumps the balloon, it keeps its own pace.
  if (RigidBody* body = rid) body->SetVelocity(vec3(xForce, upFroce, 0));
}

}  // namespace pincut
