#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace pincut;

namespace {

// The camera as the game places it in front of the level at x = 0.
struct GameCamera : ::testing::Test {
  Scene scene;
  Camera* camera = nullptr;

  void SetUp() override {
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    SceneObject* o = scene.CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform()->SetPosition(vec3(0, 11.2f, -33.31f));
    o->transform()->SetLocalEulerAngles(vec3(12.138f, 0, 0));
    camera = o->AddComponent<Camera>();
  }
  void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
};

void ExpectNear(vec3 a, vec3 b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(GameCamera, WorldToScreenAndBackOnTheLevelPlane) {
  // Points of a level (x -12..12, y -2..20, z = 0), and points off the screen
  // that scripted swipes may name.
  const vec3 points[] = {{0, 0, 0},    {0, 8.5f, 0}, {-6, 3, 0},   {7.5f, 14, 0}, {12, -2, 0},
                         {-12, 20, 0}, {40, 0, 0},   {-3, -30, 0}, {0.01f, 25, 0}};
  for (const vec3& world : points) {
    SCOPED_TRACE(testing::Message() << "world (" << world.x << ", " << world.y << ", " << world.z << ")");
    const vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 20.0f);  // in front, about the camera's distance from the plane
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
  }
}

TEST_F(GameCamera, ScreenPointsFollowTheScreenAxes) {
  const vec3 centre = camera->WorldToScreenPoint(vec3(0, 0, 0));
  EXPECT_NEAR(centre.x, Screen::width() / 2.0f, 1e-3f);
  // Looking down 12 degrees at the plane: its origin sits below the middle.
  EXPECT_LT(centre.y, Screen::height() / 2.0f);
  EXPECT_GT(centre.y, 0.0f);
  const vec3 right = camera->WorldToScreenPoint(vec3(2, 0, 0));
  const vec3 up = camera->WorldToScreenPoint(vec3(0, 2, 0));
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);
  EXPECT_GT(up.y, centre.y);

  // Depth is the distance along the camera's forward axis, in world units.
  Transform* t = camera->transform();
  EXPECT_NEAR(camera->WorldToScreenPoint(t->position() + t->forward() * 7.0f + t->right() * 2.0f).z, 7.0f, 1e-4f);
  EXPECT_LT(camera->WorldToScreenPoint(t->position() - t->forward() * 3.0f).z, 0.0f);

  // A point on the optical axis lands in the middle of the screen.
  const vec3 axis = camera->WorldToScreenPoint(t->position() + t->forward() * 30.0f);
  EXPECT_NEAR(axis.x, Screen::width() / 2.0f, 1e-3f);
  EXPECT_NEAR(axis.y, Screen::height() / 2.0f, 1e-3f);
}

TEST_F(GameCamera, VerticalFieldOfViewSpansTheScreenHeight) {
  // Half the vertical field of view above the axis is the top edge, whatever the width.
  Transform* t = camera->transform();
  const float half = glm::radians(camera->fieldOfView / 2);
  const vec3 topEdge = t->position() + t->rotation() * (vec3(0, std::tan(half), 1) * 10.0f);
  EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y, float(Screen::height()), 1e-2f);
  Screen::SetSize(1080, 1920);
  EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y, 1920.0f, 1e-2f);
  Screen::SetSize(960, 540);
  EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y, 540.0f, 1e-2f);
}

TEST_F(GameCamera, MatricesForTheDrawingAgreeWithTheConversion) {
  const mat4 clipFromWorld = camera->ProjectionMatrix() * camera->ViewMatrix();
  for (const vec3& world : {vec3(0, 0, 0), vec3(-6, 3, 0), vec3(7.5f, 14, 2), vec3(1, 1, -10)}) {
    const vec4 clip = clipFromWorld * vec4(world, 1);
    const vec3 ndc = vec3(clip) / clip.w;
    const vec3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * Screen::width(), screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * Screen::height(), screen.y, 1e-2f);
    EXPECT_GT(ndc.z, -1.0f);  // between the clip planes
    EXPECT_LT(ndc.z, 1.0f);
  }
  // The near and far planes map onto the ends of GL's depth range.
  Transform* t = camera->transform();
  const vec4 nearClip = clipFromWorld * vec4(t->position() + t->forward() * camera->nearClipPlane, 1);
  const vec4 farClip = clipFromWorld * vec4(t->position() + t->forward() * camera->farClipPlane, 1);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

TEST_F(GameCamera, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  EXPECT_EQ(Camera::main(), camera);

  SceneObject* untagged = scene.CreateObject("Other");
  untagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);

  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject* second = scene.CreateObject("Second");
  second->tag = "MainCamera";
  Camera* backup = second->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), backup);

  camera->SetEnabled(true);
  EXPECT_EQ(Camera::main(), camera);
  camera->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), backup);
  second->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}
