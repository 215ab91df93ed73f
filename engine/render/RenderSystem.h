#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/RenderList.h"

namespace pincut {

// The drawing side: implemented by the GL renderer. Called once per frame at
// the end of Scene::Tick with what the scene shows; the scene is there for what
// lies outside this list (ropes, the UI).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(Scene& scene, const RenderList& list) = 0;
  // Puts into `record` every value that Draw(scene, list) would turn into
  // pixels, drawing nothing; false for a backend that cannot tell (its
  // frames are then always drawn).
  virtual bool Record(Scene&, const RenderList&, FrameRecord&) { return false; }
};

// The per-scene link from the frame loop to a backend. Without one (headless
// runs) nothing is gathered or drawn; every component keeps its state anyway.
//
// A played session's frame that would look exactly as the last one drawn is
// not drawn again: the window goes on showing that one (a phone's battery pays
// for every frame drawn). Nothing else changes: the scene ticks as ever.
class RenderSystem : public SceneSystem {
 public:
  explicit RenderSystem(Scene&) {}
  void SetBackend(std::shared_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
  RenderBackend* backend() const { return backend_.get(); }

  void Render(Scene& scene) override;
  // After every other system's end-of-frame work (layout passes).
  int Order() const override { return 1000; }

  // Attaches `backend` to `scene` (made once per scene; scene loads keep it).
  static void Attach(Scene& scene, std::shared_ptr<RenderBackend> backend) {
    scene.System<RenderSystem>().SetBackend(std::move(backend));
  }

  // Off (the default), every frame is drawn: a caller that reads the picture
  // back (a screenshot, a test) needs it in the buffer.
  void SetSkipsUnchangedFrames(bool skips);
  bool skipsUnchangedFrames() const { return skips_; }
  // The next frame is drawn whatever it shows: what the window showed is gone
  // (it was exposed, resized, or its context was lost).
  void Invalidate() { isInvalid_ = true; }
  static void Invalidate(Scene& scene) { scene.System<RenderSystem>().Invalidate(); }
  // Whether the last Render drew (and so whether there is a new frame to show).
  bool drewLastFrame() const { return drewLast_; }
  int64_t framesDrawn() const { return framesDrawn_; }
  int64_t framesSkipped() const { return framesSkipped_; }

 private:
  std::shared_ptr<RenderBackend> backend_;
  bool skips_ = false;
  bool isInvalid_ = true;
  bool drewLast_ = false;
  int64_t framesDrawn_ = 0;
  int64_t framesSkipped_ = 0;
  FrameRecord record_, lastDrawn_;
};

}  // namespace pincut
