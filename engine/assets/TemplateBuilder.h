#pragma once
#include <memory>

#include "engine/assets/Template.h"

namespace pincut {

class SceneObject;

// Builds one instance of a template: objects, components from the registry,
// fields from JSON, references to the instance's own objects. The tree is built
// outside any scene, so no component wakes until the caller adopts it.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(const Template& t) : t_(t) {}
  // Null (with the error raised) if anything failed; nothing is left behind.
  std::shared_ptr<SceneObject> Build();

 private:
  class Resolver;
  std::shared_ptr<SceneObject> Create(const TemplateNode& node);

  const Template& t_;
};

}  // namespace pincut
