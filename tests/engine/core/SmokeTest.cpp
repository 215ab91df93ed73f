/*
 * Runs one counting component through a second of frames and then destroys its object, as a quick
 * check of the scene's loop.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace pincut;

namespace {
struct Counter : Component {
  int awake = 0, start = 0, update = 0, fixed = 0;
  void Awake() override { ++awake; }
  void Start() override { ++start; }
  void Update() override { ++update; }
  void FixedUpdate() override { ++fixed; }
};
}  // namespace

TEST(SceneSmoke, TicksComponents) {
  Scene scene;
  SceneObject* o = scene.CreateObject("a");
  auto* c = o->AddComponent<Counter>();
  EXPECT_EQ(c->awake, 1);
  for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
  EXPECT_EQ(c->start, 1);
  EXPECT_EQ(c->update, 60);
  // Sixty frames of 1/60 s make one second, which holds 50 fixed steps of 0.02 s.
  EXPECT_EQ(c->fixed, 50);
  Ref<Counter> ref(c);
  Scene::Destroy(o);
  EXPECT_TRUE(ref);
  scene.Tick(1.0f / 60);
  EXPECT_FALSE(ref);
}
