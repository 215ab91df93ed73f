#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/FlatBatch.h"
#include "engine/platform/MeshCache.h"
#include "engine/platform/ShaderProgram.h"
#include "engine/platform/TextureCache.h"
#include "engine/render/RenderSystem.h"

namespace pincut {

class Material;
class UiPass;
class RopePass;

struct RendererSettings {
  // The light every surface gets from above and from below.
  Color skyAmbient{0.52f, 0.56f, 0.64f, 1};
  Color groundAmbient{0.32f, 0.30f, 0.29f, 1};
  bool shadows = true;
  int shadowMapSize = 1024;
  // Shadows are cast within this many units of the camera.
  float shadowDistance = 55;
  // Smoothed edges: the scene is drawn into a multisampled target and resolved
  // into the window's buffer (a multisampled window costs a software driver
  // far more at start-up). 0 or 1: drawn straight into the window. -1: 4 on a
  // graphics chip, none on a software renderer, where the samples cost more
  // memory and start-up time than the game has to spare (and where text and
  // pictures, filtered as they are, look the same either way).
  int msaaSamples = -1;
  // Where linked programs are kept between runs (ProgramBinaryCache); empty:
  // every start compiles them.
  std::filesystem::path programCacheDir;
};

// The OpenGL ES 3.0 drawing of a frame: the camera's view of the lit meshes
// with shadows, then ropes, lines and particles, then the overlays (the UI),
// into the current framebuffer of Screen's size. Needs its GL context current
// whenever it is used, created or destroyed.
class GlRenderer : public RenderBackend {
 public:
  // Null, with the reason on the error channel, when the shaders do not build.
  static std::shared_ptr<GlRenderer> Create(RendererSettings settings = {});
  ~GlRenderer() override;

  void Draw(Scene& scene, const RenderList& list) override;
  // Runs the frame's passes as Draw would, with every draw call turned into
  // its inputs in `record` (meshes, materials, poses, lights, the camera, the
  // flat batches' vertices), and draws nothing.
  bool Record(Scene& scene, const RenderList& list, FrameRecord& record) override;

  // Something drawn after the 3D scene (the UI pass, ropes), in the order added.
  // It gets the frame's flat batch, begun with the camera's view-projection.
  struct Pass {
    // 0: with the 3D scene (depth tested, camera space); 1: overlays.
    int layer = 0;
    std::function<void(Scene&, const RenderList&, GlRenderer&)> draw;
  };
  void AddPass(Pass pass) { passes_.push_back(std::move(pass)); }

  // For passes: draw a mesh lit like the scene's meshes, now (while
  // recording, its mesh, revision, material and pose go into the record).
  void DrawLitMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, const mat4& localToWorld);
  // For passes: non-null while the frame is recorded rather than drawn; a pass
  // whose meshes are made anew each frame puts in what it makes them from.
  FrameRecord* recording() const { return record_; }
  // What ApplyMaterial hands the lit program, into `record`.
  void RecordMaterial(FrameRecord& record, const Material& m) const;
  // How far a point at `world` may move and still look the same: an eighth
  // of the pixel it is drawn in (0 without a camera).
  float UnseenMove(const vec3& world) const { return PixelSizeAt(glm::length(world - cameraPosition_)) / 8; }
  // Strands per unit of length for the meshes drawn next (ropes); 0 for none.
  void SetTwist(float strandsPerUnit) { twist_ = strandsPerUnit; }
  // World units one pixel spans at `distance` in front of the camera (0 without a camera).
  float PixelSizeAt(float distance) const;
  FlatBatch& flat() { return *flat_; }
  TextureCache& textures() { return textures_; }
  MeshCache& meshes() { return meshes_; }
  const mat4& viewProjection() const { return viewProjection_; }
  vec3 cameraPosition() const { return cameraPosition_; }

  RendererSettings settings;

  struct Stats {
    int meshes = 0;
    int shadowCasters = 0;
    int lines = 0;
    int particles = 0;
  };
  const Stats& stats() const { return stats_; }
  // How many of the renderer's programs came from the program cache at its start.
  int programsFromCache() const {
    return int(lit_.isFromCache()) + int(depth_.isFromCache()) + int(flatProgram_.isFromCache());
  }
  UiPass& ui() { return *ui_; }
  RopePass& ropes() { return *ropes_; }

 private:
  GlRenderer() = default;
  bool Init();
  void SetLights(const RenderList& list);
  void DrawShadowMap(const RenderList& list);
  void DrawMeshes(const RenderList& list, bool transparentPass);
  void DrawLines(const RenderList& list);
  void DrawParticles(const RenderList& list);
  void ApplyMaterial(const Material& m);
  void BeginFrame(const RenderList& list);
  void UseSceneTarget(int width, int height);
  void ResolveSceneTarget(int width, int height);

  ShaderProgram lit_, depth_, flatProgram_;
  std::unique_ptr<FlatBatch> flat_;
  std::unique_ptr<UiPass> ui_;
  std::unique_ptr<RopePass> ropes_;
  MeshCache meshes_;
  TextureCache textures_;
  unsigned shadowFbo_ = 0, shadowMap_ = 0, particleDot_ = 0, noShadow_ = 0;
  unsigned msaaFbo_ = 0, resolveFbo_ = 0, msaaBuffers_[3] = {0, 0, 0}, sceneFbo_ = 0;
  int msaaWidth_ = 0, msaaHeight_ = 0;
  // Where the play area's corner is in the target drawn into.
  glm::ivec2 origin_{0};
  int shadowSize_ = 0;
  bool hasShadow_ = false;
  mat4 lightViewProjection_{1};
  float shadowNormalOffset_ = 0;
  float twist_ = 0;
  float pixelsPerUnitAtOne_ = 0;
  mat4 viewProjection_{1};
  mat4 view_{1};
  vec3 cameraPosition_{0};
  std::vector<Pass> passes_;
  std::vector<const RenderList::MeshItem*> opaque_;
  Stats stats_;
  int frame_ = 0;
  FrameRecord* record_ = nullptr;
};

}  // namespace pincut
