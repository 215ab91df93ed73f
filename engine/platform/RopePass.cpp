/*
 * Turns each active, built rope into lit tubes and draws them through the renderer. Draw walks a
 * rope's elements, gathers the particle positions of each unbroken run and hands them to
 * BuildTube, which refills the rope's own mesh with rings, side quads and caps. Positions are in
 * world space already, so the mesh is drawn with an identity matrix. While the renderer is
 * recording, the run's points, radius and material are noted instead and nothing is built.
 */
#include "engine/platform/RopePass.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/platform/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"

namespace pincut {
namespace {

// Any unit vector at right angles to `v`.
vec3 Perpendicular(vec3 v) {
  // The y axis serves unless `v` runs nearly along it, where the cross product would shrink
  // towards zero and could not be normalised.
  const vec3 other = std::abs(v.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0);
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

RopePass::RopePass() {
  defaultMaterial_ = std::make_shared<Material>();
  defaultMaterial_->name = "Rope";
  defaultMaterial_->color = Color(0.86f, 0.70f, 0.48f, 1);
  defaultMaterial_->specular = 0.15f;
  defaultMaterial_->shininess = 12;
}

// For two points this gives 16 side vertices and two caps of 9, 34 in all, and 32 triangles: 16 on
// the sides, 8 in each cap.
void RopePass::BuildTube(const std::vector<vec3>& points, float radius, Mesh& out) {
  out.positions.clear();
  out.normals.clear();
  out.uvs.clear();
  out.indices.clear();
  const size_t n = points.size();
  // A single point has no direction; the mesh is left empty but still marked, so an earlier tube
  // does not linger.
  if (n < 2) {
    out.MarkChanged();
    return;
  }
  // A frame carried along the line (parallel transport), so the tube never twists.
  vec3 tangent = points[1] - points[0];
  tangent = glm::length(tangent) > 1e-7f ? glm::normalize(tangent) : vec3(0, -1, 0);
  vec3 normal = Perpendicular(tangent);
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point runs from its previous to its next neighbour, which mitres the
    // bends; the first and last points have one neighbour and use that segment. Where the two
    // coincide, the frame of the ring before is kept.
    vec3 t = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
    if (glm::length(t) > 1e-7f) {
      t = glm::normalize(t);
      // Taking out the part along the new direction turns the old normal as little as possible. If
      // almost nothing is left, a new one is chosen.
      normal = normal - t * glm::dot(normal, t);
      normal = glm::length(normal) > 1e-5f ? glm::normalize(normal) : Perpendicular(t);
      tangent = t;
    }
    const vec3 binormal = glm::cross(tangent, normal);
    // True length, not a 0 to 1 fraction, so strands keep their pitch however long the rope is.
    if (i > 0) along += glm::length(points[i] - points[i - 1]);
    for (int k = 0; k < kSides; ++k) {
      const float a = float(k) * 2 * float(M_PI) / kSides;
      const vec3 dir = normal * std::cos(a) + binormal * std::sin(a);
      out.positions.push_back(points[i] + dir * radius);
      out.normals.push_back(dir);
      out.uvs.push_back(vec2(float(k) / kSides, along));
    }
  }
  // Which way round a ring goes decides the winding: test one quad's normal.
  auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const vec3 face = glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
    if (glm::dot(face, out.normals[a]) >= 0)
      out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
    else
      out.indices.insert(out.indices.end(), {a, c, b, a, d, c});
  };
  for (uint32_t i = 0; i + 1 < n; ++i)
    for (uint32_t k = 0; k < kSides; ++k) {
      const uint32_t k1 = (k + 1) % kSides;
      quad(i * kSides + k, i * kSides + k1, (i + 1) * kSides + k1, (i + 1) * kSides + k);
    }
  // Caps: a centre vertex facing out of each end.
  for (int end = 0; end < 2; ++end) {
    const size_t ring = end == 0 ? 0 : n - 1;
    // The tiny offset keeps normalize from dividing by zero when the end points coincide.
    const vec3 out_dir = end == 0 ? glm::normalize(points[0] - points[1] + vec3(1e-9f))
                                  : glm::normalize(points[n - 1] - points[n - 2] + vec3(1e-9f));
    const uint32_t centre = uint32_t(out.positions.size());
    out.positions.push_back(points[ring]);
    out.normals.push_back(out_dir);
    out.uvs.push_back(vec2(0.5f, 0));
    const uint32_t first = uint32_t(out.positions.size());
    for (int k = 0; k < kSides; ++k) {
      // The ring is copied because a cap needs flat normals, while the side vertices point
      // outwards.
      out.positions.push_back(out.positions[ring * kSides + k]);
      out.normals.push_back(out_dir);
      out.uvs.push_back(out.uvs[ring * kSides + k]);
    }
    for (uint32_t k = 0; k < kSides; ++k) {
      const uint32_t a = centre, b = first + k, c = first + (k + 1) % kSides;
      const vec3 face = glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
      if (glm::dot(face, out_dir) >= 0)
        out.indices.insert(out.indices.end(), {a, b, c});
      else
        out.indices.insert(out.indices.end(), {a, c, b});
    }
  }
  out.MarkChanged();
}

void RopePass::Draw(Scene& scene, GlRenderer& renderer) {
  tubes_ = 0;
  for (Rope* rope : scene.FindAll<Rope>()) {
    if (!rope->isActiveAndEnabled() || !rope->isBuilt() || rope->elements().empty()) continue;
    // Entries are keyed by address, so the reference inside decides whether this one really
    // belongs to the rope; a new entry gets its mesh here.
    Entry& e = entries_[rope];
    if (e.rope.get() != rope) e = Entry{rope, std::make_shared<Mesh>()};
    const Material* material = defaultMaterial_.get();
    if (const MeshRenderer* r = rope->GetComponent<MeshRenderer>(); r && r->sharedMaterial())
      material = r->sharedMaterial();
    // Never thinner than about two pixels where the rope hangs: a thinner one
    // breaks up into dashes on the screen.
    float radius = std::max(rope->thickness, 0.005f) * 0.5f;
    const vec3 middle = rope->ParticleWorldPosition(rope->elements()[rope->elements().size() / 2].particle1);
    radius = std::max(radius, renderer.PixelSizeAt(glm::length(middle - renderer.cameraPosition())) * kMinPixelRadius);
    // At a radius of 0.01 this is 1 / 0.024, so a strand returns every 0.024 units along the rope.
    renderer.SetTwist(1.0f / (kTwistPitch * 2 * radius));
    // One tube per run of elements that join end to end.
    const auto& elements = rope->elements();
    size_t i = 0;
    while (i < elements.size()) {
      points_.clear();
      points_.push_back(rope->ParticleWorldPosition(elements[i].particle1));
      size_t j = i;
      for (;;) {
        points_.push_back(rope->ParticleWorldPosition(elements[j].particle2));
        // Elements (0,1), (1,2), (5,6) give one tube through 0, 1, 2 and a second through 5, 6.
        if (j + 1 >= elements.size() || elements[j + 1].particle1 != elements[j].particle2) break;
        ++j;
      }
      if (FrameRecord* record = renderer.recording()) {
        // The tube is made anew every frame: what it is made from stands for it.
        record->Add(points_.size());
        for (const vec3& p : points_) record->AddPosition(p, renderer.UnseenMove(p));
        record->Add(radius);
        renderer.RecordMaterial(*record, *material);
      } else {
        // All runs of a rope share one mesh, so each is drawn before the next overwrites it.
        BuildTube(points_, radius, *e.mesh);
        renderer.DrawLitMesh(e.mesh, *material, mat4(1));
      }
      ++tubes_;
      i = j + 1;
    }
  }
  // Left set, the strands would show on lit meshes drawn afterwards.
  renderer.SetTwist(0);
  for (auto it = entries_.begin(); it != entries_.end();) it = it->second.rope ? std::next(it) : entries_.erase(it);
}

}  // namespace pincut
