#pragma once
#include "engine/core/Fields.h"

namespace pincut {

// How a contact mixes the two sides' values. When the sides differ, the later
// rule in this list wins.
enum class PhysicsMaterialCombine : int32_t { Average, Minimum, Multiply, Maximum };

}  // namespace pincut

PINCUT_ENUM_NAMES(pincut::PhysicsMaterialCombine, {0, "Average"}, {1, "Minimum"}, {2, "Multiply"}, {3, "Maximum"});

namespace pincut {

// The surface of a collider, authored inline in its "material" field. The
// defaults are the surface every collider had before materials existed, so a
// collider that says nothing behaves as it always did.
struct PhysicsMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;  // 0 keeps no speed along the normal, 1 keeps all of it
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  bool IsDefault() const;
  void Fields(FieldVisitor& v);
};

// The value a contact between surfaces a and b uses.
float CombinedFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
float CombinedBounciness(const PhysicsMaterial& a, const PhysicsMaterial& b);
float Combine(float a, float b, PhysicsMaterialCombine ruleA, PhysicsMaterialCombine ruleB);

}  // namespace pincut
