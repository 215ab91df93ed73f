#pragma once
#include "engine/core/Component.h"

namespace pincut {

// A zone that gives every ball passing through it the same push.
class QAddForceMenu : public Component {
 public:
  vec3 dir{0};

  void Fields(FieldVisitor& v) override;
  // Turns the zone's arrow (a child "Arrow", if any) along its push.
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
};

}  // namespace pincut
