// Scene::ShiftOrigin: the world stays where it is, only the numbers the scene
// holds it by change. Whatever a tween was carrying an object towards moves
// with the object; what stays (screen-space UI) and its tweens do not move.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

using namespace pincut;

namespace {

constexpr float kStep = 0.1f;

struct ShiftCase {
  const char* name;
  // Starts a tween on `t` (a root at (100, 1, 0)) that ends at `end` when nothing shifts.
  TweenHandle (*start)(Transform* t);
  vec3 end;
};

class OriginShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(OriginShift, ATweenOfAMovedRootEndsAtTheSameWorldPoint) {
  const ShiftCase& c = GetParam();
  for (const bool started : {false, true}) {
    SCOPED_TRACE(started ? "shifted mid-tween" : "shifted before its first step");
    Scene scene;
    Transform* moved = scene.CreateObject("world")->transform();
    Transform* ui = scene.CreateObject("canvas")->transform();
    for (Transform* t : {moved, ui}) t->SetPosition(vec3(100, 1, 0));
    c.start(moved);
    c.start(ui);
    if (started) scene.Tick(kStep);
    scene.ShiftOrigin(glm::dvec3(60, 0, 0), [ui](const SceneObject& root) { return root.transform() == ui; });
    EXPECT_EQ(scene.origin(), glm::dvec3(60, 0, 0));
    for (int i = 0; i < 20; ++i) scene.Tick(kStep);
    EXPECT_NEAR(glm::distance(moved->position(), c.end - vec3(60, 0, 0)), 0, 1e-4)
        << moved->position().x << ", " << moved->position().y;
    EXPECT_NEAR(glm::distance(ui->position(), c.end), 0, 1e-4) << "a root that stays keeps its tween's numbers";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, OriginShift,
    ::testing::Values(
        ShiftCase{"Move", [](Transform* t) { return Tweens::Move(t, vec3(110, 2, 0), 1); }, vec3(110, 2, 0)},
        ShiftCase{"MoveX", [](Transform* t) { return Tweens::MoveX(t, 90, 1); }, vec3(90, 1, 0)},
        ShiftCase{"MoveY", [](Transform* t) { return Tweens::MoveY(t, 5, 1); }, vec3(100, 5, 0)},
        // A root's local position is its world position.
        ShiftCase{"LocalMove", [](Transform* t) { return Tweens::LocalMove(t, vec3(120, 1, 0), 1); }, vec3(120, 1, 0)},
        // A shake ends where it started.
        ShiftCase{"Shake", [](Transform* t) { return Tweens::ShakePosition(t, 1, 2, 10, 90, false); },
                  vec3(100, 1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OriginShiftScene, MovesRootsNotChildrenAndAddsUp) {
  Scene scene;
  Transform* root = scene.CreateObject("level")->transform();
  Transform* child = scene.CreateObject("pin", root)->transform();
  root->SetPosition(vec3(50, 0, 0));
  child->SetLocalPosition(vec3(3, 4, 0));
  // A local tween below a root is relative to that root: it needs no change.
  Tweens::LocalMove(child, vec3(5, 4, 0), 1);
  scene.ShiftOrigin(glm::dvec3(50, 0, 0));
  scene.ShiftOrigin(glm::dvec3(1e10, 0, 0));
  scene.ShiftOrigin(glm::dvec3(-1e10, 0, 0));
  EXPECT_EQ(scene.origin(), glm::dvec3(50, 0, 0)) << "exact in doubles";
  for (int i = 0; i < 20; ++i) scene.Tick(kStep);
  EXPECT_EQ(root->position(), vec3(0, 0, 0));
  EXPECT_EQ(child->localPosition(), vec3(5, 4, 0));
  EXPECT_EQ(child->position(), vec3(5, 4, 0));
}

}  // namespace
