#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace pincut {

class LineRenderer;

// The pair of scissors that follows the swipe. It cuts nothing itself: each rope
// watches the pointer (its local scale doubles as its visibility: 0 hidden, 1 shown).
class Scissor : public Component {
 public:
  Ref<Transform> up;
  Ref<Transform> down;
  Ref<LineRenderer> line;
  float zValue = 0;
  static inline Ref<Scissor> Instance;
  bool IsTouchInUI = false;
  bool isActiveScissor = true;
  bool isPressing = false;
  TweenHandle t0;
  TweenHandle t1;
  vec3 MouseWorldPosition{0};
  // The screen point of the press the scissor stands at. Its world position is
  // at its own depth with z forced to zValue, so it is not on that point's ray;
  // the ropes convert this point at their own depth instead.
  vec2 pressScreenPoint{0};

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void Lock();
  void UnLock();

 private:
  vec3 PointerToWorld(vec2 screen) const;

  // Drags and releases follow only a press the scissor took itself: a press
  // made while it was paused or locked (the Next button of a level-complete
  // screen) must not show a scissor that flies out of its last place.
  bool isPressSeen_ = false;
};

}  // namespace pincut
