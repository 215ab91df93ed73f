#include <gtest/gtest.h>

#include "game/flow/Qt.h"

namespace pincut {
namespace {

TEST(Qt, KeysAreTheNameFollowedByTheSuffix) {
  EXPECT_EQ(Qt::ToPrefs("SmallId"), "SmallId999");
  EXPECT_EQ(Qt::ToPrefs("Goods_19"), "Goods_19999");
  EXPECT_FLOAT_EQ(Qt::Cross(vec2(1, 2), vec2(3, 4)), -2);
}

// Both tests on one table: the same segments in the z = 0 plane, except the
// rows that only make sense in space.
struct SegmentCase {
  const char* what;
  vec3 a, b, c, d;
  bool crosses2D;
  bool crosses3D;
  vec3 at;  // the crossing point when there is one
};

const SegmentCase kCases[] = {
    {"proper crossing", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, true, true, {1, 1, 0}},
    {"crossing away from the middle", {0, 0, 0}, {4, 0, 0}, {1, -1, 0}, {1, 3, 0}, true, true, {1, 0, 0}},
    {"a swipe across a hanging rope", {-5, 5, 0}, {5, 5, 0}, {0, 10, 0}, {0, 0, 0}, true, true, {0, 5, 0}},
    {"shared end point", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, false, {}},
    {"an end on the other's interior", {0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}, false, false, {}},
    {"the first segment ends on the second", {0.5f, 1, 0}, {0.5f, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, false, {}},
    {"collinear and overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, false, false, {}},
    {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, false, false, {}},
    {"the lines cross beyond the first segment", {0, 0, 0}, {1, 1, 0}, {0.5f, 2.5f, 0}, {2.5f, 0.5f, 0}, false,
     false, {}},
    {"apart, boxes disjoint", {0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, false, false, {}},
    {"zero-length first segment on the other", {1, 1, 0}, {1, 1, 0}, {0, 2, 0}, {2, 0, 0}, false, false, {}},
    {"zero-length second segment", {0, 0, 0}, {2, 2, 0}, {1, 1, 0}, {1, 1, 0}, false, false, {}},
};

TEST(Qt, SegmentTestsInThePlaneAndInSpace) {
  for (const SegmentCase& k : kCases) {
    SCOPED_TRACE(k.what);
    vec2 at2(7, -7);  // untouched unless the segments cross
    const bool hit2 = Qt::IsIntersect2D(vec2(k.a), vec2(k.b), vec2(k.c), vec2(k.d), at2);
    EXPECT_EQ(hit2, k.crosses2D);
    if (k.crosses2D) {
      EXPECT_NEAR(at2.x, k.at.x, 1e-5);
      EXPECT_NEAR(at2.y, k.at.y, 1e-5);
    } else {
      EXPECT_EQ(at2, vec2(7, -7));
    }

    vec3 at3(7, -7, 7);  // always overwritten: zero unless the segments cross
    const bool hit3 = Qt::IsIntersect3D(k.a, k.b, k.c, k.d, at3);
    EXPECT_EQ(hit3, k.crosses3D);
    if (k.crosses3D) {
      EXPECT_NEAR(glm::distance(at3, k.at), 0, 1e-5);
    } else {
      EXPECT_EQ(at3, vec3(0));
    }
  }
}

TEST(Qt, InSpaceOnlyCoplanarSegmentsCross) {
  vec3 at(9);
  // A crossing in a tilted plane.
  EXPECT_TRUE(Qt::IsIntersect3D(vec3(0, 0, 0), vec3(2, 2, 2), vec3(0, 2, 2), vec3(2, 0, 0), at));
  EXPECT_NEAR(glm::distance(at, vec3(1, 1, 1)), 0, 1e-5);

  // Skew: the projections on z = 0 cross, the segments pass 1 unit apart.
  const vec3 a(0, 0, 0), b(2, 2, 0), c(0, 2, 1), d(2, 0, 1);
  vec2 at2(0);
  EXPECT_TRUE(Qt::IsIntersect2D(vec2(a), vec2(b), vec2(c), vec2(d), at2));
  at = vec3(9);
  EXPECT_FALSE(Qt::IsIntersect3D(a, b, c, d, at));
  EXPECT_EQ(at, vec3(0));

  // Tilted out of the plane by far less than the tolerance: still a crossing.
  EXPECT_TRUE(Qt::IsIntersect3D(a, b, vec3(0, 2, 1e-8f), vec3(2, 0, -1e-8f), at));
  EXPECT_NEAR(glm::distance(at, vec3(1, 1, 0)), 0, 1e-5);
}

}  // namespace
}  // namespace pincut
