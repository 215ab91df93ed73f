#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"

using namespace pincut;

namespace {

// The game's camera: slightly above the level, looking down at the z = 0 plane.
Camera* GameCamera(Scene& scene) {
  SceneObject* o = scene.CreateObject("Main Camera");
  o->tag = "MainCamera";
  o->transform()->SetPosition(vec3(0, 11.2f, -33.31f));
  o->transform()->SetEulerAngles(vec3(12.138f, 0, 0));
  return o->AddComponent<Camera>();
}

void Play(Scene& scene, const std::string& script) {
  const ScriptParseResult r = ScriptedInput::Parse(script, "swipe.txt");
  ASSERT_TRUE(r.ok()) << r.error;
  ScriptedInput::Attach(scene, r.script);
}

}  // namespace

TEST(ScriptedSwipe, FollowsAStraightWorldLineThroughTheCamera) {
  struct Row {
    vec2 from, to;
    int frames;
  } rows[] = {
      {{-5, 3}, {5, 3}, 4},    // straight across the ropes
      {{2, 12}, {-2, 0}, 3},   // diagonally down
      {{-40, 8}, {40, 8}, 2},  // starting and ending far off the screen
      {{1, 1}, {1, 1}, 1},     // a tap given as a swipe
  };
  for (const Row& row : rows) {
    Scene scene;
    const Camera* camera = GameCamera(scene);
    scene.System<InputSystem>();
    Play(scene, "3 swipe " + std::to_string(row.from.x) + " " + std::to_string(row.from.y) + " " +
                    std::to_string(row.to.x) + " " + std::to_string(row.to.y) + " " + std::to_string(row.frames));
    scene.Tick(1.0f / 60);
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
    for (int k = 0; k <= row.frames; ++k) {
      scene.Tick(1.0f / 60);
      const std::string at = "frame " + std::to_string(3 + k) + " of the swipe from (" + std::to_string(row.from.x) +
                             ", " + std::to_string(row.from.y) + ")";
      EXPECT_EQ(Input::GetMouseButtonDown(0), k == 0) << at;
      EXPECT_EQ(Input::GetMouseButton(0), k < row.frames) << at;
      EXPECT_EQ(Input::GetMouseButtonUp(0), k == row.frames) << at;

      const vec2 expectedWorld = row.from + (row.to - row.from) * (float(k) / float(row.frames));
      const vec3 pointer = Input::mousePosition();
      const vec3 expectedScreen = camera->WorldToScreenPoint(vec3(expectedWorld, 0));
      EXPECT_NEAR(pointer.x, expectedScreen.x, 1e-3f) << at;
      EXPECT_NEAR(pointer.y, expectedScreen.y, 1e-3f) << at;
      // Back through the camera at the depth of the plane, the pointer is on the line.
      const vec3 world = camera->ScreenToWorldPoint(vec3(pointer.x, pointer.y, expectedScreen.z));
      EXPECT_NEAR(world.x, expectedWorld.x, 1e-3f) << at;
      EXPECT_NEAR(world.y, expectedWorld.y, 1e-3f) << at;
      EXPECT_NEAR(world.z, 0, 1e-3f) << at;
    }
  }
}

TEST(ScriptedSwipe, EachFrameUsesTheCameraOfThatFrame) {
  Scene scene;
  Camera* camera = GameCamera(scene);
  scene.System<InputSystem>();
  Play(scene, "1 swipe -5 3 5 3 2\n");
  scene.Tick(1.0f / 60);
  const vec3 first = Input::mousePosition();
  EXPECT_NEAR(first.x, camera->WorldToScreenPoint(vec3(-5, 3, 0)).x, 1e-3f);

  // The camera moves during the swipe (a level change pans it): later points follow it.
  camera->transform()->SetPosition(vec3(30, 11.2f, -33.31f));
  scene.Tick(1.0f / 60);
  EXPECT_NEAR(Input::mousePosition().x, camera->WorldToScreenPoint(vec3(0, 3, 0)).x, 1e-3f);
  scene.Tick(1.0f / 60);
  EXPECT_NEAR(Input::mousePosition().x, camera->WorldToScreenPoint(vec3(5, 3, 0)).x, 1e-3f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST(ScriptedSwipe, WithoutACameraItIsReportedAndSkipped) {
  Scene scene;
  scene.System<InputSystem>();
  Play(scene, "1 swipe -5 3 5 3 2\n");
  LogCapture log;
  for (int i = 0; i < 4; ++i) {
    scene.Tick(1.0f / 60);
    EXPECT_FALSE(Input::GetMouseButton(0));
  }
  ASSERT_EQ(log.Texts(LogChannel::Error).size(), 3u);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("swipe.txt:1"), std::string::npos);
}

// A swipe may last up to a million frames: a script of thousands of them must
// not be laid out frame by frame before it plays (that was tens of gigabytes).
TEST(ScriptedSwipe, AScriptOfManyLongSwipesPlaysWithoutLayingThemOut) {
  Scene scene;
  const Camera* camera = GameCamera(scene);
  scene.System<InputSystem>();
  std::string script;
  for (int i = 0; i < 4000; ++i) script += std::to_string(2 + i) + " swipe -5 3 5 3 1000000\n";
  Play(scene, script);
  scene.Tick(1.0f / 60);
  scene.Tick(1.0f / 60);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_NEAR(Input::mousePosition().x, camera->WorldToScreenPoint(vec3(-5, 3, 0)).x, 1e-3f);
}

// Steps due in the same frame keep the order of their lines, a swipe's frames
// among them: the swipe's second frame (a move) comes after an earlier line's
// key and before a later line's press of the mouse.
TEST(ScriptedSwipe, StepsOfOneFrameKeepTheOrderOfTheirLines) {
  Scene scene;
  const Camera* camera = GameCamera(scene);
  scene.System<InputSystem>();
  Play(scene, "2 swipe -5 3 5 3 2\n3 move 10 20\n");
  for (int i = 0; i < 3; ++i) scene.Tick(1.0f / 60);
  // Frame 3 plays the swipe's move (line 1) and then the move of line 2: the last one wins.
  EXPECT_EQ(vec2(Input::mousePosition()), vec2(10, 20));
  scene.Tick(1.0f / 60);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_NEAR(Input::mousePosition().x, camera->WorldToScreenPoint(vec3(5, 3, 0)).x, 1e-3f);
}
