#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/pieces/LevelItem.h"

namespace pincut {

class Rope;
class Ball;

struct CutData {
  vec3 stratPoint{0};
  vec3 endPoint{0};
};

struct CircleData {
  bool isCircleLevel = false;
  Ref<SceneObject> openRope;

  void Fields(FieldVisitor& v);
};

class Rope3D;

// One release's cut test, kept until its tear step has run.
struct CutAttempt {
  bool isCutDone = false;
  vec2 zero{0, 0};
  bool flag = false;
  Ref<Rope3D> rope3D;
  int32_t index = 0;
  int32_t cutIndex = 0;
};

// The level item that turns a swipe into a torn rope.
class Rope3D : public LevelItem {
 public:
  CutData cutData;
  Ref<Rope> rope;
  CircleData circleData;
  bool isDispared = false;
  float cutDealy = 0.2f;
  bool isStaicRope = false;
  std::vector<Ref<Ball>> connctBalls;
  Ref<SceneObject> twoRopeForReward;
  RoutineHandle cor;
  bool isRefushTime = false;
  bool isActiveScissor = true;
  bool IsTouchInUI = false;

  void Fields(FieldVisitor& v) override;
  void Update() override;
  void OnReset() override;

  void SetCircle(bool isOpen);
  void Cut();
  void CutOff();
  void ResetRope();
  void RefushTime();
  Routine wait();
  Routine WaitRewardBall();

 private:
  vec3 PointerToWorld() const;
  vec3 ScreenToWorld(vec2 screen) const;

  // A release counts only when this rope saw its press (ready or cooling
  // down): a rope made between a press and its release, such as the next
  // level's after the Next button, would otherwise swipe from wherever its
  // start point happens to be.
  bool isPressSeen_ = false;
  void TearStep(std::shared_ptr<CutAttempt> attempt);
};

}  // namespace pincut
