// The shapes the game's pieces are made of, built by code so that content needs
// no model files.
#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace pincut {
namespace {
constexpr float kPi = 3.14159265358979f;

// One ring of a surface of revolution: a point of the silhouette with its
// outward normal in the (radius, y) plane.
struct Row {
  float r, y;
  float nr, ny;
  float v;
};

std::shared_ptr<Mesh> NewMesh(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  return m;
}

// Rings stacked bottom to top, each with segments + 1 vertices (the seam is
// doubled so u runs 0..1). Quads between rows that coincide (a crease) or
// triangles that collapse on the axis are left out.
void Revolve(Mesh& m, const std::vector<Row>& rows, int segments) {
  const uint32_t base = uint32_t(m.positions.size());
  const int cols = segments + 1;
  for (const Row& row : rows) {
    for (int s = 0; s < cols; ++s) {
      const float u = float(s) / float(segments);
      const float phi = 2 * kPi * u;
      const float c = std::cos(phi), sn = std::sin(phi);
      m.positions.push_back(vec3(row.r * c, row.y, row.r * sn));
      m.normals.push_back(glm::normalize(vec3(row.nr * c, row.ny, row.nr * sn)));
      m.uvs.push_back(vec2(u, row.v));
    }
  }
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    const Row& lo = rows[i];
    const Row& hi = rows[i + 1];
    if (lo.r == hi.r && lo.y == hi.y) continue;
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = base + uint32_t(i * cols + s);
      const uint32_t b = a + uint32_t(cols);  // the ring above
      const uint32_t c = a + 1;               // further round
      const uint32_t d = b + 1;
      if (lo.r > 0) m.indices.insert(m.indices.end(), {a, b, c});
      if (hi.r > 0) m.indices.insert(m.indices.end(), {c, b, d});
    }
  }
}

Row MakeRow(vec2 p, vec2 tangent, float v) {
  // Outward for a silhouette drawn upwards on the +radius side.
  vec2 n(tangent.y, -tangent.x);
  const float len = glm::length(n);
  n = len > 0 ? n / len : vec2(1, 0);
  return {p.x, p.y, n.x, n.y, v};
}

// A silhouette turned about y: bends sharper than 50 degrees stay sharp (the
// row is doubled, one normal for each side); ends on the axis face straight
// down or up.
std::vector<Row> SilhouetteRows(const std::vector<vec2>& profile) {
  std::vector<Row> rows;
  if (profile.size() < 2) return rows;
  float minY = profile.front().y, maxY = profile.front().y;
  for (vec2 p : profile) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const float span = maxY > minY ? maxY - minY : 1;
  const float creaseCos = std::cos(glm::radians(50.0f));
  for (size_t i = 0; i < profile.size(); ++i) {
    const vec2 p = profile[i];
    const float v = (p.y - minY) / span;
    const bool hasPrev = i > 0, hasNext = i + 1 < profile.size();
    const vec2 prev = hasPrev ? p - profile[i - 1] : vec2(0);
    const vec2 next = hasNext ? profile[i + 1] - p : vec2(0);
    if (p.x == 0 && (!hasPrev || !hasNext)) {
      // A pole: the surface there is flat across the axis.
      const vec2 along = hasNext ? next : prev;
      rows.push_back({0, p.y, 0, along.x > 0 ? -1.0f : 1.0f, v});
      continue;
    }
    if (hasPrev && hasNext) {
      const vec2 a = glm::normalize(prev), b = glm::normalize(next);
      if (glm::dot(a, b) < creaseCos) {
        rows.push_back(MakeRow(p, a, v));
        rows.push_back(MakeRow(p, b, v));
      } else {
        rows.push_back(MakeRow(p, a + b, v));
      }
    } else {
      rows.push_back(MakeRow(p, hasNext ? next : prev, v));
    }
  }
  return rows;
}

vec2 CatmullRom(vec2 p0, vec2 p1, vec2 p2, vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// A ten-pin's silhouette, (radius, height) for a pin one unit tall, after the
// regulation proportions: 15 in tall, 4.766 in across the belly 4.5 in up,
// 1.797 in across the neck 10 in up and 2.547 in across the head.
const std::vector<vec2>& PinOutline() {
  static const std::vector<vec2> outline = {
      {0.068f, 0.000f}, {0.080f, 0.012f}, {0.103f, 0.050f}, {0.127f, 0.100f}, {0.148f, 0.170f}, {0.158f, 0.250f},
      {0.159f, 0.300f}, {0.154f, 0.360f}, {0.136f, 0.440f}, {0.108f, 0.520f}, {0.080f, 0.590f}, {0.064f, 0.645f},
      {0.060f, 0.680f}, {0.061f, 0.720f}, {0.069f, 0.780f}, {0.080f, 0.840f}, {0.085f, 0.890f}, {0.081f, 0.930f},
      {0.070f, 0.960f}, {0.045f, 0.985f}, {0.000f, 1.000f}};
  return outline;
}

void AddFace(Mesh& m, vec3 center, vec3 u, vec3 v, vec3 n) {
  // u x v = -n, so (u, v) read right and up seen from outside in a left-handed world.
  const uint32_t i = uint32_t(m.positions.size());
  const vec3 corners[4] = {center - u - v, center + u - v, center - u + v, center + u + v};
  const vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    m.positions.push_back(corners[k]);
    m.normals.push_back(n);
    m.uvs.push_back(uv[k]);
  }
  // c00, c11, c10 and c00, c01, c11: cross = 4 v x u = 4 n.
  m.indices.insert(m.indices.end(), {i, i + 3, i + 1, i, i + 2, i + 3});
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Lathe(const std::vector<vec2>& profile, int segments) {
  auto m = NewMesh("Lathe");
  Revolve(*m, SilhouetteRows(profile), std::max(3, segments));
  return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  auto m = NewMesh("Sphere");
  rings = std::max(2, rings);
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i) {
    const float v = float(i) / float(rings);
    const float theta = kPi * v;
    const float nr = std::sin(theta), ny = -std::cos(theta);
    // Exact zeros at the poles let Revolve drop the collapsed triangles.
    const float r = (i == 0 || i == rings) ? 0.0f : radius * nr;
    rows.push_back({r, radius * ny, nr, ny, v});
  }
  Revolve(*m, rows, std::max(3, segments));
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  const float h = height * 0.5f;
  auto m = Lathe({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments);
  m->name = "Cylinder";
  return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  capRings = std::max(2, capRings);
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<vec2> profile;
  for (int i = 0; i <= capRings; ++i) {
    const float a = -kPi * 0.5f + kPi * 0.5f * float(i) / float(capRings);
    profile.push_back({i == 0 ? 0.0f : radius * std::cos(a), -half + radius * std::sin(a)});
  }
  for (int i = 0; i <= capRings; ++i) {
    const float a = kPi * 0.5f * float(i) / float(capRings);
    profile.push_back({i == capRings ? 0.0f : radius * std::cos(a), half + radius * std::sin(a)});
  }
  // The two equators meet without a straight part when the capsule is a ball.
  if (half == 0) profile.erase(profile.begin() + capRings + 1);
  auto m = Lathe(profile, segments);
  m->name = "Capsule";
  return m;
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tubeRadius, int segments, int tubeSegments) {
  auto m = NewMesh("Torus");
  segments = std::max(3, segments);
  tubeSegments = std::max(3, tubeSegments);
  const int cols = segments + 1;
  for (int i = 0; i <= tubeSegments; ++i) {
    const float v = float(i) / float(tubeSegments);
    const float t = 2 * kPi * v;
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / float(segments);
      const float phi = 2 * kPi * u;
      const vec3 n(std::cos(t) * std::cos(phi), std::sin(t), std::cos(t) * std::sin(phi));
      const float ring = radius + tubeRadius * std::cos(t);
      m->positions.push_back(vec3(ring * std::cos(phi), tubeRadius * std::sin(t), ring * std::sin(phi)));
      m->normals.push_back(n);
      m->uvs.push_back(vec2(u, v));
    }
  }
  for (int i = 0; i < tubeSegments; ++i) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = uint32_t(i * cols + s), b = a + uint32_t(cols), c = a + 1, d = b + 1;
      m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
    }
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Box(vec3 size) {
  auto m = NewMesh("Box");
  const vec3 h = size * 0.5f;
  const vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
  AddFace(*m, -z, x, y, vec3(0, 0, -1));
  AddFace(*m, z, -x, y, vec3(0, 0, 1));
  AddFace(*m, x, z, y, vec3(1, 0, 0));
  AddFace(*m, -x, -z, y, vec3(-1, 0, 0));
  AddFace(*m, y, x, z, vec3(0, 1, 0));
  AddFace(*m, -y, x, -z, vec3(0, -1, 0));
  return m;
}

std::shared_ptr<Mesh> Mesh::Pin(float height, int segments, int rows) {
  // A smooth curve through the outline, sampled evenly along it, standing on a
  // flat base.
  const auto& pts = PinOutline();
  rows = std::max(int(pts.size()), rows);
  std::vector<vec2> profile{{0, 0}};
  const int spans = int(pts.size()) - 1;
  for (int i = 0; i < rows; ++i) {
    const float f = float(i) / float(rows - 1) * float(spans);
    const int k = std::min(spans - 1, int(f));
    const float t = f - float(k);
    const vec2 p0 = pts[std::max(0, k - 1)], p1 = pts[k], p2 = pts[k + 1], p3 = pts[std::min(spans, k + 2)];
    vec2 p = CatmullRom(p0, p1, p2, p3, t);
    if (i == 0) p = pts.front();
    if (i == rows - 1) p = pts.back();
    profile.push_back(vec2(std::max(0.0f, p.x), p.y) * height);
  }
  auto m = Lathe(profile, segments);
  m->name = "Pin";
  return m;
}

}  // namespace pincut
