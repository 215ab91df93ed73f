/*
 * Passes a touched lucky box on to its Get, which ignores repeats, so touching it again collects
 * nothing more.
 */
#include "game/pieces/BlockDy.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/pieces/LuckyBox.h"

namespace pincut {

void BlockDy::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("LuckyBox")) return;
  if (auto* box = other->gameObject()->GetComponent<LuckyBox>()) box->Get();
}

}  // namespace pincut
