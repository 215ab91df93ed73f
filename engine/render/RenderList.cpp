/*
 * Takes a snapshot of what a scene shows in one frame. Build reads the main camera, then walks
 * lights, meshes, lines and particle systems in turn, skipping inactive ones and those with
 * nothing to draw. Transforms are resolved to world space on the way, while meshes and materials
 * stay shared with their components.
 */
#include "engine/render/RenderList.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace pincut {
namespace {
std::shared_ptr<Material> PlainMaterial() {
  static const auto plain = [] {
    auto m = std::make_shared<Material>();
    m->name = "Default-Material";
    return m;
  }();
  return plain;
}
}  // namespace

RenderList RenderList::Build(const Scene& scene) {
  RenderList out;
  // Without a main camera the view keeps its defaults and the rest is still gathered.
  if (const Camera* cam = Camera::FindMain(scene)) {
    out.camera.camera = cam;
    out.camera.view = cam->ViewMatrix();
    out.camera.projection = cam->ProjectionMatrix();
    out.camera.position = cam->transform()->position();
    out.camera.background = cam->backgroundColor;
  }
  for (const Light* light : scene.FindAll<Light>()) {
    if (!light->isActiveAndEnabled()) continue;
    out.lights.push_back({light->lightType, light->transform()->position(), light->direction(), light->color,
                          light->intensity, light->range});
  }
  for (const MeshRenderer* r : scene.FindAll<MeshRenderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    const MeshFilter* filter = r->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) continue;
    // The item holds its own copy of the material list, so filling gaps below leaves the
    // renderer's list unchanged.
    MeshItem item{r, filter->mesh, r->sharedMaterials(), r->transform()->localToWorldMatrix()};
    if (item.materials.empty()) item.materials.push_back(PlainMaterial());
    for (auto& m : item.materials)
      if (!m) m = PlainMaterial();
    out.meshes.push_back(std::move(item));
  }
  for (const LineRenderer* line : scene.FindAll<LineRenderer>()) {
    // A line needs two points to have a length.
    if (!line->isActiveAndEnabled() || line->positionCount() < 2) continue;
    out.lines.push_back({line->WorldPositions(), line->startWidth, line->endWidth, line->color, line->material});
  }
  for (const ParticleSystem* ps : scene.FindAll<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    ParticleBatch batch{ps, ps->material, {}};
    batch.particles.reserve(ps->particles().size());
    for (const Particle& p : ps->particles()) batch.particles.push_back({ps->WorldPosition(p), p.size, p.color});
    out.particles.push_back(std::move(batch));
  }
  return out;
}

}  // namespace pincut
