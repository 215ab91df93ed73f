/*
 * Gathers what the scene shows and has the backend draw it, unless skipping is on and the frame's
 * record matches the last one drawn.
 */
#include "engine/render/RenderSystem.h"

namespace pincut {

void RenderSystem::SetSkipsUnchangedFrames(bool skips) {
  skips_ = skips;
  lastDrawn_.Clear();
  // Frames drawn with skipping off leave no record, so the next one has to be drawn.
  isInvalid_ = true;
}

void RenderSystem::Render(Scene& scene) {
  drewLast_ = false;
  if (!backend_) return;
  const RenderList list = RenderList::Build(scene);
  if (skips_) {
    record_.Clear();
    const bool isKnown = backend_->Record(scene, list, record_);
    if (isKnown && !isInvalid_ && record_.LooksLike(lastDrawn_)) {
      ++framesSkipped_;
      return;
    }
    if (isKnown) record_.swap(lastDrawn_);
    else lastDrawn_.Clear();
  }
  isInvalid_ = false;
  backend_->Draw(scene, list);
  drewLast_ = true;
  ++framesDrawn_;
}

}  // namespace pincut
