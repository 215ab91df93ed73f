#pragma once
#include "engine/physics/Joint.h"

namespace pincut {

// Holds the body where it stands relative to the other side, as if glued.
class FixedJoint : public Joint {
 protected:
  std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) override;
};

}  // namespace pincut
