/*
 * Checks the easing curves twice: directly through EaseValue, against a table of points and at
 * both ends, and then through a running tween in a ticked scene. The first part pins the formulas,
 * the second shows that a tween applies its ease to the value it writes.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

using namespace pincut;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

// Hand-computed from the textbook curves: out-quad -t(t-2); out-bounce with
// n = 7.5625, d = 2.75 and its four arcs.
TEST_P(EaseTable, MatchesTheCurve) {
  const EaseCase& c = GetParam();
  EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, EaseTable,
                         ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f},  //
                                           EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::OutQuad, 0.1f, 0.19f},
                                           EaseCase{Ease::OutQuad, 0.9f, 0.99f},
                                           EaseCase{Ease::OutBounce, 0.2f, 0.3025f},        // first arc
                                           EaseCase{Ease::OutBounce, 1 / 2.75f, 1.0f},      // first landing
                                           EaseCase{Ease::OutBounce, 0.5f, 0.765625f},      // second arc
                                           EaseCase{Ease::OutBounce, 0.8f, 0.94f},          // third arc
                                           EaseCase{Ease::OutBounce, 0.95f, 0.98453125f}),  // fourth arc
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Ease, EveryCurveHitsItsEndsExactly) {
  // Compared without tolerance, so that a curve cannot leave a value slightly off its start or
  // target.
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBounce}) {
    EXPECT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_EQ(EaseValue(e, 1), 1.0f);
  }
}

struct TweenEaseCase {
  Ease ease;
  float atHalf;  // value of a 0 -> 10 tween half way through
};

class TweenEase : public ::testing::TestWithParam<TweenEaseCase> {};

TEST_P(TweenEase, ShapesTheValue) {
  Scene scene;
  float v = 0;
  auto h = Tweens::To<float>(
      nullptr, [&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f);
  // The OutQuad row sets nothing and so also checks the default.
  if (GetParam().ease != Ease::OutQuad) h.SetEase(GetParam().ease);  // OutQuad is the default
  // Five ticks of 0.1 s are half of the 1 s duration. The value is then 10 times the curve at 0.5,
  // for example 10 x 0.75 = 7.5 for OutQuad.
  for (int i = 0; i < 5; ++i) scene.Tick(0.1f);
  EXPECT_NEAR(v, GetParam().atHalf, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenEase,
                         ::testing::Values(TweenEaseCase{Ease::Linear, 5}, TweenEaseCase{Ease::OutQuad, 7.5f},
                                           TweenEaseCase{Ease::OutBounce, 7.65625f}));

}  // namespace
