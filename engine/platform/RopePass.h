#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace pincut {

class GlRenderer;
class Material;
class Mesh;
class Rope;
class Scene;

// Ropes as lit tubes through their particles, `thickness` wide. A run of
// elements that join end to end is one tube; a tear starts a new one. The
// colour is the material of a MeshRenderer on the rope's object, else a
// natural fibre colour.
class RopePass {
 public:
  static constexpr int kSides = 8;
  // A rope is at least this many pixels from its axis to its edge.
  static constexpr float kMinPixelRadius = 1.25f;
  // Rope diameters between two turns of a strand on the side facing the viewer.
  static constexpr float kTwistPitch = 1.2f;

  RopePass();
  void Draw(Scene& scene, GlRenderer& renderer);
  int tubesDrawn() const { return tubes_; }

  // The tube around a polyline (exposed for tests): kSides vertices per point
  // and a closed cap at each end, wound like our meshes (outward-facing clockwise).
  static void BuildTube(const std::vector<vec3>& points, float radius, Mesh& out);

 private:
  struct Entry {
    Ref<Rope> rope;
    std::shared_ptr<Mesh> mesh;
  };
  std::unordered_map<const Rope*, Entry> entries_;
  std::shared_ptr<Material> defaultMaterial_;
  std::vector<vec3> points_;
  int tubes_ = 0;
};

}  // namespace pincut
