#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

// A pin: knocked once it has moved 0.6 units from where it stood.
class Bowling : public LevelItem {
 public:
  int32_t Timer = 0;
  bool isKinematicUntil = false;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void FixedUpdate() override;
  void OnReset() override;
  void OnOriginShift(const glm::dvec3& by) override;
  void CheckState();

  bool knocked() const { return isKnock; }

 private:
  vec3 OrainPos{0};
  bool isKnock = false;
  int32_t a = 0;
};

}  // namespace pincut
