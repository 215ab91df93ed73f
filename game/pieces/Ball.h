/*
 * Holds the ball's settings together with the start position and flags its callbacks share.
 */
#pragma once
#include "engine/core/Component.h"

namespace pincut {

// The actor the player frees by cutting ropes.
class Ball : public Component {
 public:
  // Set, the ball ignores circles and lucky boxes in OnTriggerEnter.
  bool isItemBall = false;
  bool isFixedForce = false;
  vec3 fixedForce{0};
  // Gates the z correction in FixedUpdate; Awake turns it on.
  bool isForceZ = false;
  bool isUnUseDefaultMass = false;
  bool isSetDefaultScale = false;
  vec3 initPos{0};

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider* other) override;

  void SetSkin(int skinId);
  void ResetBall();

 private:
  vec3 BallInitPos{0};
  bool isGou = false;
};

}  // namespace pincut
