/*
 * Spins the transform about its own Z axis by post-multiplying the local rotation.
 */
#include "game/pieces/Roller.h"

namespace pincut {

void Roller::FixedUpdate() {
  const quat step = glm::angleAxis(glm::radians(1.0f), vec3(0, 0, 1));
  transform()->SetLocalRotation(transform()->localRotation() * step);
}

}  // namespace pincut
