#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace pincut {

bool PhysicsMaterial::IsDefault() const {
  const PhysicsMaterial d;
  return friction == d.friction && bounciness == d.bounciness && frictionCombine == d.frictionCombine &&
         bounceCombine == d.bounceCombine;
}

void PhysicsMaterial::Fields(FieldVisitor& v) {
  Field(v, "friction", friction);
  Field(v, "bounciness", bounciness);
  Field(v, "frictionCombine", frictionCombine);
  Field(v, "bounceCombine", bounceCombine);
}

float Combine(float a, float b, PhysicsMaterialCombine ruleA, PhysicsMaterialCombine ruleB) {
  // Content may write anything; a surface never grips or bounces below nothing.
  a = std::max(0.0f, a);
  b = std::max(0.0f, b);
  switch (std::max(ruleA, ruleB)) {
    case PhysicsMaterialCombine::Average:
      return 0.5f * (a + b);
    case PhysicsMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicsMaterialCombine::Multiply:
      return a * b;
    case PhysicsMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return 0.5f * (a + b);
}

float CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  return Combine(a.friction, b.friction, a.frictionCombine, b.frictionCombine);
}

float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b) {
  // More than all of the speed back would gain energy at every bounce.
  return std::min(1.0f, Combine(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine));
}

}  // namespace pincut
