/*
 * Enters the drawing components in TypeRegistry under string names and gives AssetLoaders one
 * function per asset kind, each turning a path into a shared Asset.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace pincut {

void RegisterRenderTypes() {
  TypeRegistry::Register<Camera>("Camera");
  TypeRegistry::Register<MeshFilter>("MeshFilter");
  TypeRegistry::Register<MeshRenderer>("MeshRenderer");
  TypeRegistry::Register<Light>("Light");
  TypeRegistry::Register<LineRenderer>("LineRenderer");
  TypeRegistry::Register<ParticleSystem>("ParticleSystem");
  TypeRegistry::Register<Animator>("Animator");
  // The lambda spells out shared_ptr<Asset> as its return type so that the derived pointer Load
  // gives is converted to the base on the way out. A null from a failed load, as Texture::Load
  // returns, stays null.
  AssetLoaders::Register(Mesh::kKind,
                         [](const std::string& path) -> std::shared_ptr<Asset> { return Mesh::Load(path); });
  AssetLoaders::Register(Material::kKind,
                         [](const std::string& path) -> std::shared_ptr<Asset> { return Material::Load(path); });
  AssetLoaders::Register(Texture::kKind,
                         [](const std::string& path) -> std::shared_ptr<Asset> { return Texture::Load(path); });
}

}  // namespace pincut
