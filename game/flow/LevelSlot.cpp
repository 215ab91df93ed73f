#include "game/flow/LevelSlot.h"

#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace pincut::LevelSlot {
namespace {
constexpr int64_t kSlotWidth = 50;

double OriginX() {
  const Scene* scene = Scene::Active();
  return scene ? scene->origin().x : 0.0;
}
}  // namespace

double WorldX(int totalCount) { return double((int64_t(totalCount) - 1) * kSlotWidth); }

float SceneX(int totalCount) { return float(WorldX(totalCount) - OriginX()); }

void Center(int totalCount) {
  Scene* scene = Scene::Active();
  if (!scene) return;
  const double by = WorldX(totalCount) - OriginX();
  // The canvas and what hangs below it are laid out on the screen, not in the world.
  scene->ShiftOrigin(glm::dvec3(by, 0, 0),
                     [](const SceneObject& root) { return root.GetComponent<RectTransform>() != nullptr; });
}

}  // namespace pincut::LevelSlot
