#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace pincut {

// The shape its object's MeshRenderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  void Fields(FieldVisitor& v) override { Field(v, "mesh", mesh); }
};

}  // namespace pincut
