#include "game/pieces/WoodBox.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace pincut {

void WoodBox::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "hingineLinkBlocks", hingineLinkBlocks);
}

void WoodBox::OnReset() {
  LevelItem::OnReset();
  allRids.assign(size_t(transform()->childCount()), Ref<RigidBody>());
  for (int i = 0; i < transform()->childCount(); ++i) {
    // Template parts all carry a body; a bare child just keeps an empty slot.
    RigidBody* part = transform()->GetChild(i)->gameObject()->GetComponent<RigidBody>();
    allRids[size_t(i)] = part;
    if (part) part->SetKinematic(true);
  }
  if (auto* own = GetComponent<RigidBody>()) own->SetKinematic(true);
}

void WoodBox::Crush() {
  if (auto* own = GetComponent<RigidBody>()) own->SetKinematic(false);
  for (auto& part : allRids)
    if (part) part->SetKinematic(false);
  for (auto& linked : hingineLinkBlocks)
    if (linked) linked->SetKinematic(false);
  // The falling parts must not catch on the box they came from.
  for (auto* box : gameObject()->GetComponents<BoxCollider>()) box->SetTrigger(true);
}

void WoodBox::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Wood")) Crush();
}

}  // namespace pincut
