/*
 * Checks the shake on two levels: the path that MakeShakePath builds, a list of waypoints each
 * holding an offset and the fraction of the run at which it is reached, and the tween that moves a
 * transform as the scene ticks. The table test compares waypoint counts, lengths and end times
 * with a formula, and further tests cover swing direction, fading and interpolation. Tests that
 * generate a path seed Random first, because the generator is shared state and their numbers would
 * otherwise depend on what ran before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"

using namespace pincut;

namespace {

TEST(Shake, RunToItsEndLeavesTheObjectExactlyWhereItStarted) {
  Random::InitState(7);
  Scene scene;
  Transform* cam = scene.CreateObject("Main Camera")->transform();
  const vec3 start(49.95f, 11.2f, -33.31f);
  cam->SetPosition({0, 0, 0});
  int done = 0;
  auto h = Tweens::ShakePosition(cam, 0.3f, 0.5f, 10, 90).OnComplete([&] { ++done; });
  cam->SetPosition(start);  // the shake starts from where the camera is at its first update
  float farthest = 0;
  // A 0.3 s shake takes about 18 ticks of 1/60 s; the cap of 40 only stops the loop from hanging
  // if the tween never ends.
  for (int i = 0; i < 40 && h.IsActive(); ++i) {
    scene.Tick(1 / 60.0f);
    farthest = std::max(farthest, glm::length(cam->position() - start));
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(cam->position(), start) << "bit for bit";
  EXPECT_GT(farthest, 0.1f);
  // Near 50, neighbouring floats lie about 4e-6 apart, so the measured distance can pass 0.5
  // through rounding alone.
  EXPECT_LE(farthest, 0.5f + 1e-5f);
}

TEST(Shake, KilledHalfWayStaysDisplaced) {
  Scene scene;
  Transform* cam = scene.CreateObject("cam")->transform();
  auto h = Tweens::ShakePosition(cam, 1.0f, 1.0f, 10, 0);
  // Three ticks of 0.02 s play 0.06 s of a 1 s shake, so the kill lands while the object is away
  // from its start.
  for (int i = 0; i < 3; ++i) scene.Tick(0.02f);
  h.Kill(false);
  const vec3 displaced = cam->position();
  EXPECT_GT(glm::length(displaced), 0.01f);
  scene.Tick(0.02f);
  EXPECT_EQ(cam->position(), displaced);
}

struct PathCase {
  float duration;
  int vibrato;
  // Expected count: vibrato times duration, raised to two when smaller. 3 x 2.0 gives 6, while 10
  // x 0.1 gives 1 and becomes 2.
  int waypoints;
};

class ShakePathTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(ShakePathTable, HasTheWaypointsTheFormulaGives) {
  const PathCase& c = GetParam();
  const float strength = 2;
  Random::InitState(11);
  const ShakePath path = MakeShakePath(c.duration, strength, c.vibrato, 40, true);
  ASSERT_EQ(int(path.waypoints.size()), c.waypoints);
  const int n = c.waypoints;
  // Sum of 1 to n. For n = 3 it is 6, so the segments end at 1/6, 3/6 and 6/6, and with strength 2
  // the offsets have lengths 2, 1.333 and 0.
  const float total = n * (n + 1) / 2.0f;
  float sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += i + 1;
    EXPECT_NEAR(path.waypoints[i].end, sum / total, 1e-6f) << "segment " << i << " lasts in proportion to i + 1";
    const float expectedLength = i == n - 1 ? 0 : strength - i * strength / n;
    EXPECT_NEAR(glm::length(path.waypoints[i].offset), expectedLength, 1e-5f) << "waypoint " << i;
  }
  // The last waypoint must be exactly zero at exactly 1, with no tolerance, or a finished shake
  // would leave a residue on the object.
  EXPECT_EQ(path.waypoints.back().offset, vec3(0));
  EXPECT_EQ(path.waypoints.back().end, 1.0f);
  EXPECT_EQ(path.OffsetAt(0), vec3(0));
  EXPECT_EQ(path.OffsetAt(1), vec3(0));
}

INSTANTIATE_TEST_SUITE_P(Table, ShakePathTable,
                         ::testing::Values(PathCase{1.0f, 10, 10},  //
                                           PathCase{0.3f, 10, 3},
                                           PathCase{0.7f, 10, 7},  // 10 × 0.7f is 6.9999998 in floats
                                           PathCase{0.1f, 10, 2},  // never fewer than two
                                           PathCase{0.0f, 10, 2}, PathCase{2.0f, 3, 6}));

TEST(Shake, WithoutRandomnessEachSwingReversesTheLastInTheViewPlane) {
  Random::InitState(3);
  const ShakePath path = MakeShakePath(1.0f, 1.0f, 6, 0, true);
  for (size_t i = 0; i + 1 < path.waypoints.size(); ++i) {
    const vec3 a = path.waypoints[i].offset;
    EXPECT_EQ(a.z, 0.0f) << "no turn about y";
    // The last waypoint is the zero offset, which has no direction to normalise, so the pair that
    // ends in it is skipped.
    if (i + 2 < path.waypoints.size()) {
      const vec3 b = path.waypoints[i + 1].offset;
      EXPECT_NEAR(glm::dot(glm::normalize(a), glm::normalize(b)), -1, 1e-5f) << "angle a - 180";
    }
  }
}

TEST(Shake, WithoutFadeOutSwingsKeepTheirStrengthAndLength) {
  Random::InitState(5);
  const ShakePath path = MakeShakePath(0.5f, 3.0f, 10, 90, false);
  // 0.5 s x 10 gives five segments; without fading they last equally long and end at 0.2, 0.4, 0.6
  // and 0.8.
  ASSERT_EQ(path.waypoints.size(), 5u);
  for (size_t i = 0; i + 1 < path.waypoints.size(); ++i) {
    EXPECT_NEAR(glm::length(path.waypoints[i].offset), 3.0f, 1e-5f);
    EXPECT_NEAR(path.waypoints[i].end, (i + 1) / 5.0f, 1e-6f);
  }
}

TEST(Shake, TheSameSeedGivesTheSameShake) {
  Random::InitState(42);
  const ShakePath a = MakeShakePath(0.4f, 1, 10, 90, true);
  // The first path has already drawn numbers from the generator, so it must be seeded again to
  // repeat the sequence.
  Random::InitState(42);
  const ShakePath b = MakeShakePath(0.4f, 1, 10, 90, true);
  ASSERT_EQ(a.waypoints.size(), b.waypoints.size());
  for (size_t i = 0; i < a.waypoints.size(); ++i) EXPECT_EQ(a.waypoints[i].offset, b.waypoints[i].offset);
}

TEST(Shake, OffsetRunsLinearlyBetweenWaypoints) {
  ShakePath path;
  // No waypoint stands for the start: the first segment runs from an implied zero offset, so 0.25
  // is half way to (2, 0, 0).
  path.waypoints = {{vec3(2, 0, 0), 0.5f}, {vec3(0), 1.0f}};
  EXPECT_EQ(path.OffsetAt(0.25f), vec3(1, 0, 0));
  EXPECT_EQ(path.OffsetAt(0.5f), vec3(2, 0, 0));
  EXPECT_EQ(path.OffsetAt(0.75f), vec3(1, 0, 0));
}

}  // namespace
