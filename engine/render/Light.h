#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace pincut {

enum class LightType : int32_t { Directional = 0, Point = 1 };

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::LightType, {0, "Directional"}, {1, "Point"});

namespace pincut {

// A light of the scene. A directional light shines along its object's forward
// (+z) axis; a point light from its object's position out to `range`. (Its
// kind is `lightType`: content files use "type" for the component's own type.)
class Light : public Component {
 public:
  LightType lightType = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;

  void Fields(FieldVisitor& v) override {
    Field(v, "lightType", lightType);
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "range", range);
  }

  vec3 direction() const { return transform() ? transform()->forward() : vec3(0, 0, 1); }
};

}  // namespace pincut
