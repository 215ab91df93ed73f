#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace pincut {

// Draws its object's MeshFilter mesh with `materials` (one per sub-mesh; our
// meshes have one, so the first is the one that shows). Disabling the
// component, or deactivating its object, hides it.
class MeshRenderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  void Fields(FieldVisitor& v) override { Field(v, "materials", materials); }

  // This renderer's own copy of its first material, named "<name> (Instance)":
  // made on the first call and put in place of the shared one, so changing it
  // changes this renderer only; later calls return the same copy. A renderer
  // with no material gets a copy of a plain white one. Never null.
  Material* material();
  // Puts `m` first (a renderer may share it with others).
  void SetMaterial(std::shared_ptr<Material> m);

  // The first material as it is, shared or own copy; null when there is none.
  Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
  std::shared_ptr<Material> sharedMaterialPtr() const { return materials.empty() ? nullptr : materials.front(); }
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) { materials = std::move(list); }

  // Drawn this frame: enabled, its object active.
  bool isVisible() const { return isActiveAndEnabled(); }

 private:
  // The copy material() made, so that asking again hands back the same one.
  std::shared_ptr<Material> instance_;
};

}  // namespace pincut
