/*
 * Gathers what a scene shows and passes it to the backend.
 */
#include "engine/render/RenderSystem.h"

namespace pincut {

void RenderSystem::Render(Scene& scene) {
  if (!backend_) return;
  const RenderList list = RenderList::Build(scene);
  backend_->Draw(scene, list);
}

}  // namespace pincut
