#include "game/pieces/BlockDy.h"

#include "engine/physics/Collider.h"

namespace pincut {

// The lucky box piece comes later; until then nothing here collects anything.
void BlockDy::OnTriggerEnter(Collider* other) { (void)other; }

}  // namespace pincut
