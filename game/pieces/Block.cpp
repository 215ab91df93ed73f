/*
 * Lets a frozen block fall when a Ball, TNT or Target object hits it. OnReset finds the body, so
 * until it has run a hit releases nothing. A reward-10 block leaves its body alone and calls its
 * rope's RefushTime on such a hit instead.
 */
#include "game/pieces/Block.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/cutting/Rope3D.h"

namespace pincut {

void Block::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "isCollisionPassLevel", isCollisionPassLevel);
  Field(v, "isReward10", isReward10);
  Field(v, "rope3DReward10", rope3DReward10);
}

void Block::OnReset() {
  LevelItem::OnReset();
  if (!rid) rid = GetComponent<RigidBody>();
}

void Block::OnCollisionEnter(const Collision& collision) {
  SceneObject* other = collision.gameObject;
  // With isCollisionPassLevel set, hits do nothing, though a direct call to OnEableJoint still
  // releases the block.
  if (!other || isCollisionPassLevel) return;
  if (!other->CompareTag("Ball") && !other->CompareTag("TNT") && !other->CompareTag("Target")) return;
  OnEableJoint();
  if (isReward10 && rope3DReward10) rope3DReward10->RefushTime();
}

void Block::OnEableJoint() {
  if (!isReward10 && rid) rid->SetKinematic(false);
}

}  // namespace pincut
