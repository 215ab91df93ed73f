// Aiming one stroke at a set of ropes: every aim must cut exactly its set by
// the ropes' own crossing test, and sets no straight stroke can cut alone
// must not be offered.
#include <gtest/gtest.h>

#include "tools/levelcheck/SwipeAim.h"

namespace pincut::levelcheck {
namespace {

// A rope hanging from (x, top) to (x + lean, bottom) in `parts` elements.
RopeShape Hanging(float x, float top = 10, float bottom = 4, float lean = 0, int parts = 8, bool live = true) {
  RopeShape r;
  r.isLive = live;
  for (int i = 0; i < parts; ++i) {
    const float a = float(i) / float(parts), b = float(i + 1) / float(parts);
    r.elements.push_back({vec2(x + lean * a, top + (bottom - top) * a), vec2(x + lean * b, top + (bottom - top) * b)});
  }
  return r;
}

struct AimCase {
  const char* name;
  std::vector<RopeShape> ropes;
  RopeSet wanted;
  std::vector<RopeSet> offered;  // exactly these sets
};

class AimsForTest : public ::testing::TestWithParam<AimCase> {};

TEST_P(AimsForTest, OffersExactlyTheCuttableSetsAndEachAimCutsItsSet) {
  const AimCase& c = GetParam();
  const std::map<RopeSet, Aim> aims = AimsFor(c.ropes, c.wanted);
  std::vector<RopeSet> sets;
  for (const auto& [set, aim] : aims) {
    sets.push_back(set);
    EXPECT_EQ(Crossed(aim.swipe, c.ropes), set) << "the stroke must cut what it is offered for";
    EXPECT_GE(aim.clearance, 0.15f) << "a stroke that grazes a rope it must not cut is no aim";
  }
  EXPECT_EQ(sets, c.offered);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AimsForTest,
    ::testing::Values(AimCase{"OneRope", {Hanging(0)}, {0}, {{0}}},
                      // In a row at one height, the outer two cannot be cut without the middle one.
                      AimCase{"ThreeInARow",
                              {Hanging(-2), Hanging(0), Hanging(2)},
                              {0, 1, 2},
                              {{0}, {0, 1}, {0, 1, 2}, {1}, {1, 2}, {2}}},
                      // The middle one hangs high: a low stroke passes under it.
                      AimCase{"MiddleHangsHigh",
                              {Hanging(-2), Hanging(0, 10, 8), Hanging(2)},
                              {0, 1, 2},
                              {{0}, {0, 1}, {0, 1, 2}, {0, 2}, {1}, {1, 2}, {2}}},
                      // A rope already cut (not wanted) is avoided, never cut on the way.
                      AimCase{"AvoidsTheUnwanted", {Hanging(-2), Hanging(0), Hanging(2)}, {0, 2}, {{0}, {2}}},
                      // A rope whose cut test does not run is no obstacle and no target.
                      AimCase{"DeadRopeIgnored",
                              {Hanging(-2), Hanging(0, 10, 4, 0, 8, false), Hanging(2)},
                              {0, 1, 2},
                              {{0}, {0, 2}, {2}}},
                      // Two ropes crossing each other: near the crossing both go, apart each alone.
                      AimCase{"Crossed", {Hanging(-2, 10, 4, 4), Hanging(2, 10, 4, -4)}, {0, 1}, {{0}, {0, 1}, {1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Crossed, CountsARopeOnceAndSkipsDeadOnes) {
  const std::vector<RopeShape> ropes{Hanging(0, 10, 4, 0, 8), Hanging(1, 10, 4, 0, 8, false)};
  EXPECT_EQ(Crossed({vec2(-1, 9.3f), vec2(3, 9.3f)}, ropes), RopeSet({0}));
  EXPECT_EQ(Crossed({vec2(0.5f, 9), vec2(3, 9)}, ropes), RopeSet());
}

TEST(Distance, IsZeroWhenCrossingAndTheGapOtherwise) {
  const Segment vertical{vec2(0, 0), vec2(0, 2)};
  EXPECT_FLOAT_EQ(Distance({vec2(-1, 1), vec2(1, 1)}, vertical), 0);
  EXPECT_FLOAT_EQ(Distance({vec2(1, 1), vec2(3, 1)}, vertical), 1);
  EXPECT_FLOAT_EQ(Distance({vec2(0, 3), vec2(0, 5)}, vertical), 1);
}

}  // namespace
}  // namespace pincut::levelcheck
