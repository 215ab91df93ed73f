#pragma once
#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/RenderList.h"

namespace pincut {

// The drawing side: implemented by the GL renderer. Called once per frame at
// the end of Scene::Tick with what the scene shows; the scene is there for what
// lies outside this list (ropes, the UI).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(Scene& scene, const RenderList& list) = 0;
};

// The per-scene link from the frame loop to a backend. Without one (headless
// runs) nothing is gathered or drawn; every component keeps its state anyway.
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

 private:
  std::shared_ptr<RenderBackend> backend_;
};

}  // namespace pincut
