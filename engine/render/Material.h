#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace pincut {

// How a surface looks. Shared by every renderer that names it; a renderer that
// wants its own changes asks for MeshRenderer::material(), which copies it.
//
// Content: assets/Materials/<name>.json, e.g.
//   {"color": [1, 1, 1, 1], "shininess": 60, "specular": 0.6,
//    "stripeColor": [0.85, 0.1, 0.1, 1], "stripeBands": [[0.70, 0.73], [0.76, 0.79]]}
// Every key is optional; "name" defaults to the file's own name.
class Material : public Asset {
 public:
  static constexpr const char* kKind = "Material";
  const char* Kind() const override { return kKind; }

  std::string name;
  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;  // optional; multiplied by color
  float shininess = 32;              // highlight exponent: higher is a smaller, sharper highlight
  float specular = 0.3f;             // highlight strength, 0 (matte) to 1
  Color emission{0, 0, 0, 1};        // added light of its own, unaffected by lighting
  // Bands across the mesh's uv.y painted in stripeColor (the red rings of a pin).
  Color stripeColor{1, 0, 0, 1};
  std::vector<vec2> stripeBands;
  bool transparent = false;  // blended by alpha, drawn after the opaque surfaces
  bool unlit = false;        // colour as given, no lighting (lines, particles, glows)

  void Fields(FieldVisitor& v);

  // A copy under another name (the copy belongs to no file).
  std::shared_ptr<Material> Clone(const std::string& newName) const;

  // A material from the text of a material file; `where` names it in errors.
  static std::shared_ptr<Material> FromJson(const std::string& text, const std::string& where,
                                            const std::string& defaultName);
  // The asset loader: "Materials/Pin_Gold" is assets/Materials/Pin_Gold.json,
  // one shared material per path.
  static std::shared_ptr<Material> Load(const std::string& path);
};

}  // namespace pincut
