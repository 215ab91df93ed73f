/*
 * Handles a renderer's first material slot, cloning its material when a private copy is asked for.
 */
#include "engine/render/MeshRenderer.h"

namespace pincut {

Material* MeshRenderer::material() {
  // Compared with the slot itself, so after SetMaterial puts in another material the next call
  // clones that one.
  if (!materials.empty() && materials.front() && materials.front() == instance_) return instance_.get();
  std::shared_ptr<Material> source = materials.empty() ? nullptr : materials.front();
  if (!source) {
    source = std::make_shared<Material>();
    source->name = "Default-Material";
  }
  instance_ = source->Clone(source->name + " (Instance)");
  if (materials.empty())
    materials.push_back(instance_);
  else
    materials.front() = instance_;
  return instance_.get();
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials.front() = std::move(m);
}

}  // namespace pincut
