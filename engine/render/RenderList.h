#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace pincut {

class Scene;
class Camera;
class MeshRenderer;
class ParticleSystem;

// What one frame shows, gathered from the scene's components in hierarchy
// order: everything a drawing backend needs, as plain values. Only visible
// things are listed (enabled components on active objects).
struct RenderList {
  struct View {
    const Camera* camera = nullptr;  // null: the scene has no main camera
    mat4 view{1};
    mat4 projection{1};
    vec3 position{0};
    Color background{0, 0, 0, 1};
  };
  struct LightItem {
    LightType type = LightType::Directional;
    vec3 position{0};
    vec3 direction{0, 0, 1};
    Color color{1};
    float intensity = 1;
    float range = 10;
  };
  struct MeshItem {
    const MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;  // never empty: a plain white one stands in
    mat4 localToWorld{1};
  };
  struct LineItem {
    std::vector<vec3> points;  // world space
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color{1};
    std::shared_ptr<Material> material;  // may be null
  };
  struct ParticleItem {
    vec3 position{0};  // world space
    float size = 1;
    Color color{1};
  };
  struct ParticleBatch {
    const ParticleSystem* system = nullptr;
    std::shared_ptr<Material> material;  // may be null
    std::vector<ParticleItem> particles;
  };

  View camera;
  std::vector<LightItem> lights;
  std::vector<MeshItem> meshes;
  std::vector<LineItem> lines;
  std::vector<ParticleBatch> particles;

  static RenderList Build(const Scene& scene);
};

}  // namespace pincut
