#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

using namespace pincut;

namespace {
constexpr float kPi = 3.14159265f;

// Volume by the divergence theorem: positive only when every triangle winds
// with its outside as the mesh convention says.
float SignedVolume(const Mesh& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
    v += double(glm::dot(a, glm::cross(b, c))) / 6.0;
  }
  return float(v);
}

// Each edge, by the positions of its ends, used by exactly two triangles, once
// in each direction: no holes at seams, poles or creases and no flipped faces.
bool IsClosed(const Mesh& m) {
  auto key = [](vec3 p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  using Key = decltype(key(vec3()));
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      const Key a = key(m.positions[m.indices[i + e]]), b = key(m.positions[m.indices[i + (e + 1) % 3]]);
      if (a == b) return false;  // a collapsed triangle
      edges[{a, b}]++;
    }
  for (auto& [edge, count] : edges) {
    auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) return false;
  }
  return true;
}

struct ShapeCase {
  const char* path;
  float volume;  // expected, within 3 %
};

}  // namespace

TEST(Mesh, BuiltInShapesAreClosedAndWoundOutwards) {
  const float r = 0.5f;
  const ShapeCase cases[] = {
      {"builtin/Sphere", 4.0f / 3.0f * kPi * r * r * r},
      {"builtin/Box?x=1&y=2&z=3", 6.0f},
      {"builtin/Cylinder?radius=0.5&height=2", kPi * r * r * 2},
      {"builtin/Capsule?radius=0.5&height=2", kPi * r * r * 1 + 4.0f / 3.0f * kPi * r * r * r},
      {"builtin/Capsule?radius=0.5&height=1", 4.0f / 3.0f * kPi * r * r * r},
      {"builtin/Torus?radius=1&tube=0.25&segments=64&tubeSegments=32", 2 * kPi * kPi * 1 * 0.25f * 0.25f},
      {"builtin/Pin", -1},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.path);
    auto mesh = Mesh::Load(c.path);
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->IsValid());
    EXPECT_TRUE(IsClosed(*mesh));
    const float volume = SignedVolume(*mesh);
    EXPECT_GT(volume, 0.0f);
    if (c.volume > 0) {
      EXPECT_NEAR(volume, c.volume, c.volume * 0.03f);
    }
    // Vertex normals are unit length and agree with the faces they belong to.
    for (const vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
      const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], cc = mesh->indices[i + 2];
      const vec3 face = glm::cross(mesh->positions[b] - mesh->positions[a], mesh->positions[cc] - mesh->positions[a]);
      ASSERT_GT(glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[cc]), 0.0f) << "triangle " << i / 3;
    }
  }
}

TEST(Mesh, PinHasTheShapeOfABowlingPin) {
  auto pin = Mesh::Pin(1.0f);
  const Bounds b = pin->bounds();
  EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);  // stands on the origin
  EXPECT_NEAR(b.max.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.center().x, 0.0f, 1e-3f);
  EXPECT_NEAR(b.center().z, 0.0f, 1e-3f);

  // The widest ring per height band.
  auto widthAt = [&](float lo, float hi) {
    float w = 0;
    for (const vec3& p : pin->positions)
      if (p.y >= lo && p.y <= hi) w = std::max(w, std::hypot(p.x, p.z));
    return w;
  };
  const float base = widthAt(0.0f, 0.005f), belly = widthAt(0.2f, 0.4f), neck = widthAt(0.64f, 0.72f),
              head = widthAt(0.85f, 0.93f);
  EXPECT_NEAR(belly, 0.159f, 0.01f);  // a regulation pin is 4.766 across for 15 tall
  EXPECT_GT(belly, 2 * neck);
  EXPECT_GT(head, neck * 1.2f);
  EXPECT_LT(head, belly);
  EXPECT_LT(base, belly);
  EXPECT_GT(base, 0.05f);  // a flat foot to stand on, not a point

  // uv.y follows the height, so stripe bands can be placed by height.
  for (size_t i = 0; i < pin->positions.size(); ++i) ASSERT_NEAR(pin->uvs[i].y, pin->positions[i].y, 1e-4f);

  auto tall = Mesh::Load("builtin/Pin?height=2");
  ASSERT_TRUE(tall);
  EXPECT_NEAR(tall->bounds().max.y, 2.0f, 1e-4f);
}

TEST(Mesh, ParametersShapeTheMesh) {
  auto cylinder = Mesh::Load("builtin/Cylinder?radius=0.2&height=1&segments=8");
  ASSERT_TRUE(cylinder);
  EXPECT_NEAR(cylinder->bounds().size().y, 1.0f, 1e-5f);
  EXPECT_NEAR(cylinder->bounds().max.x, 0.2f, 1e-5f);
  auto sphere = Mesh::Load("builtin/Sphere?radius=2");
  ASSERT_TRUE(sphere);
  EXPECT_NEAR(sphere->bounds().max.y, 2.0f, 1e-5f);
  auto plane = Mesh::Load("builtin/Plane?width=4&depth=2");
  ASSERT_TRUE(plane);
  EXPECT_EQ(plane->triangleCount(), 2u);
  EXPECT_EQ(plane->normals[0], vec3(0, 1, 0));
  EXPECT_NEAR(plane->bounds().size().x, 4.0f, 1e-5f);
  auto quad = Mesh::Load("builtin/Quad");
  ASSERT_TRUE(quad);
  EXPECT_EQ(quad->normals[0], vec3(0, 0, -1));  // towards the default camera
  EXPECT_GT(glm::dot(glm::cross(quad->positions[quad->indices[1]] - quad->positions[quad->indices[0]],
                                quad->positions[quad->indices[2]] - quad->positions[quad->indices[0]]),
                     vec3(0, 0, -1)),
            0.0f);
}

TEST(Mesh, LoadingSharesOneMeshPerPath) {
  RegisterRenderTypes();
  auto a = AssetLoaders::Load(Mesh::kKind, "builtin/Torus");
  auto b = AssetLoaders::Load(Mesh::kKind, "builtin/Torus");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->path, "builtin/Torus");
  EXPECT_NE(Mesh::Load("builtin/Torus?segments=8"), a);
}

TEST(Mesh, BadNamesAreReportedAndGiveNothing) {
  const char* bad[] = {
      "builtin/Teapot",                  // no such shape
      "builtin/Sphere?radius",           // no value
      "builtin/Sphere?radius=big",       // not a number
      "builtin/Sphere?radius=0",         // no size
      "builtin/Sphere?radius=-1",        //
      "builtin/Sphere?segments=2",       // too few to close
      "builtin/Sphere?segments=7.5",     // not whole
      "builtin/Sphere?segments=100000",  // too many
      "builtin/Box?colour=3",            // not a parameter of this shape
      "builtin/Box?x=1&&y=2",            // empty pair
      "Meshes/Pin",                      // meshes are built, not read
  };
  for (const char* path : bad) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_EQ(Mesh::Load(path), nullptr);
    ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogChannel::Error)[0].find(path), std::string::npos);
  }
}
