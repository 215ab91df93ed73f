/*
 * Checks which way rotation tweens turn and where they end, reading the angles back from the
 * transform after ticking the scene. Fast takes the shorter way round to the target, while Beyond
 * turns by the plain difference of the two angles, even past a full turn. Angles are compared
 * through AngleDiff, because 359.999 and 0 are almost the same direction but far apart as numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

using namespace pincut;

namespace {

struct RotateCase {
  const char* name;
  float fromY, toY;
  RotateMode mode;
  // The end angle alone cannot tell the two ways round apart, so these points do. From 350 to 10,
  // Fast turns +20 and is at 355 after a quarter; Beyond turns -340 and is at 350 - 85 = 265.
  float atQuarter, atHalf;  // y read back, in [0, 360)
};

class RotateTable : public ::testing::TestWithParam<RotateCase> {};

// Signed difference of two read-back angles.
float AngleDiff(float a, float b) { return WrapAngle180(a - b); }

TEST_P(RotateTable, TurnsTheWayTheModeSays) {
  const RotateCase& c = GetParam();
  Scene scene;
  Transform* t = scene.CreateObject("o")->transform();
  t->SetLocalEulerAngles({0, c.fromY, 0});
  // Linear, so that a quarter of the time is a quarter of the turn.
  Tweens::LocalRotate(t, {0, c.toY, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
  for (int i = 0; i < 25; ++i) scene.Tick(0.01f);
  EXPECT_NEAR(AngleDiff(t->localEulerAngles().y, c.atQuarter), 0, 1e-2f);
  for (int i = 0; i < 25; ++i) scene.Tick(0.01f);
  EXPECT_NEAR(AngleDiff(t->localEulerAngles().y, c.atHalf), 0, 1e-2f);
  for (int i = 0; i < 50; ++i) scene.Tick(0.01f);
  EXPECT_NEAR(AngleDiff(t->localEulerAngles().y, WrapAngle360(c.toY)), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotateTable,
    ::testing::Values(RotateCase{"FastAcrossZeroUp", 350, 10, RotateMode::Fast, 355, 0},  // +20, not -340
                      RotateCase{"FastAcrossZeroDown", 10, 350, RotateMode::Fast, 5, 0},
                      RotateCase{"FastNegativeTarget", 0, -90, RotateMode::Fast, 337.5f, 315},
                      RotateCase{"FastTargetBeyondATurn", 0, 765, RotateMode::Fast, 11.25f, 22.5f},  // 765 = 45
                      RotateCase{"FastPlainTurnDown", 0, 270, RotateMode::Fast, 337.5f, 315},
                      RotateCase{"BeyondTakesTheLongWay", 350, 10, RotateMode::Beyond, 265, 180},
                      RotateCase{"BeyondMoreThanATurn", 0, 450, RotateMode::Beyond, 112.5f, 225}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotate, WorldRotationUnderATurnedParent) {
  Scene scene;
  Transform* parent = scene.CreateObject("parent")->transform();
  parent->SetLocalEulerAngles({0, 90, 0});
  Transform* child = scene.CreateObject("child", parent)->transform();
  Tweens::Rotate(child, {0, 100, 0}, 0.1f);
  scene.Tick(0.1f);
  EXPECT_NEAR(AngleDiff(child->eulerAngles().y, 100), 0, 1e-3f);
  // The target is a world angle: 100 less the parent's 90 leaves 10 locally.
  EXPECT_NEAR(AngleDiff(child->localEulerAngles().y, 10), 0, 1e-3f);
}

TEST(Rotate, AllAxesTogetherTheShortWay) {
  // The settings panel: position, scale and rotation tweens start together.
  Scene scene;
  Transform* t = scene.CreateObject("optionRoot")->transform();
  t->SetLocalEulerAngles({0, 0, 300});
  Tweens::LocalRotate(t, {0, 0, 0}, 0.4f);
  Tweens::Scale(t, 0.0f, 0.4f);
  Tweens::LocalMove(t, {10, 0, 0}, 0.4f);
  // Four ticks of 0.1 s cover the whole 0.4 s, so all three tweens must have arrived.
  for (int i = 0; i < 4; ++i) scene.Tick(0.1f);
  const vec3 e = t->localEulerAngles();
  EXPECT_NEAR(AngleDiff(e.z, 0), 0, 1e-3f);
  EXPECT_EQ(t->localScale(), vec3(0));
  EXPECT_EQ(t->localPosition(), vec3(10, 0, 0));
}

}  // namespace
