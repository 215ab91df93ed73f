#include "game/pieces/Block_X.h"

#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace pincut {

void Block_X::Fields(FieldVisitor& v) { Field(v, "allBowlings", allBowlings); }

void Block_X::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Ball")) return;
  for (auto& ref : allBowlings)
    if (RigidBody* body = ref) body->SetKinematic(false);
}

}  // namespace pincut
