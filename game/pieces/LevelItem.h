#pragma once
#include "engine/core/Component.h"

namespace pincut {

class Level;

// Base of every level piece: remembers where the piece stood when the level was
// set up and puts it back there on reset.
class LevelItem : public Component {
 public:
  Ref<Level> baseLevel;
  vec3 Pos{0};
  vec3 Rotation{0};
  vec3 Scale{1};

  void Fields(FieldVisitor& v) override;
  void OnInit();
  virtual void OnReset();
  void OnOriginShift(const glm::dvec3& by) override;
};

}  // namespace pincut
