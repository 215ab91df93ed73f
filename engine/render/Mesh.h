#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace pincut {

struct Bounds {
  vec3 min{0};
  vec3 max{0};
  vec3 center() const { return (min + max) * 0.5f; }
  vec3 size() const { return max - min; }
};

// Triangles in the object's own space. Winding: cross(b - a, c - a) points out
// of the surface, which in our left-handed world is clockwise seen from the
// outside (GL: glFrontFace(GL_CW)). uv.y runs from 0 at the bottom to 1 at the top.
//
// Content names the built-in shapes as assets: {"asset": "builtin/Sphere"}, with
// parameters after a '?': "builtin/Cylinder?radius=0.2&height=1&segments=16".
class Mesh : public Asset {
 public:
  static constexpr const char* kKind = "Mesh";
  const char* Kind() const override { return kKind; }

  std::string name;
  std::vector<vec3> positions;
  std::vector<vec3> normals;      // one per position
  std::vector<vec2> uvs;          // one per position
  std::vector<uint32_t> indices;  // three per triangle

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  Bounds bounds() const;
  // True when every array has the right length and every index is in range.
  bool IsValid() const;

  // Bumped by MarkChanged(): a drawing backend re-uploads a mesh whose revision moved.
  uint64_t revision() const { return revision_; }
  void MarkChanged() { ++revision_; }

  // Shapes centred on the origin unless said otherwise; sizes are full sizes.
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 32, int rings = 16);
  static std::shared_ptr<Mesh> Box(vec3 size = vec3(1));
  // Along y, with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  // Along y; `height` includes both half-sphere ends.
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int capRings = 8);
  // In the x-z plane around y: the ring's centre-line radius and its tube radius.
  static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tubeRadius = 0.15f, int segments = 32,
                                     int tubeSegments = 16);
  // A bowling pin standing on the origin and reaching up to `height`: a flat
  // base, the wide belly low down, the slim neck and a round head. Its neck,
  // where a pin's two stripes go, spans uv.y 0.60 to 0.74 (narrowest at 0.68).
  static std::shared_ptr<Mesh> Pin(float height = 1, int segments = 24, int rows = 48);
  // Turns a silhouette about y: (radius, y) points from bottom to top; an end
  // with radius 0 closes on the axis.
  static std::shared_ptr<Mesh> Lathe(const std::vector<vec2>& profile, int segments);

  // A built-in shape by its content name ("Sphere", "Pin?height=2"), or null.
  static std::shared_ptr<Mesh> Builtin(std::string_view nameAndParameters);
  // What the asset loader gives for "builtin/..." paths: one shared mesh per path.
  static std::shared_ptr<Mesh> Load(const std::string& path);

 private:
  uint64_t revision_ = 1;
};

}  // namespace pincut
