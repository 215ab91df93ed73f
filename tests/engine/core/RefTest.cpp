/*
 * Tests when a Ref turns empty: at the end of the frame for a target destroyed inside a scene, and
 * at once for one outside a scene. Each case takes its Refs while the target lives, destroys or
 * drops it, and then reads the Refs again.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace pincut;

namespace {

// The fixed 7 gives the tests a known value to read through a live Ref.
struct Marker : Component {
  int value = 7;
};

TEST(Ref, EmptiesAtTheEndOfTheFrameOfItsTargetsDestruction) {
  Scene scene;
  SceneObject* parent = scene.CreateObject("parent");
  SceneObject* child = scene.CreateObject("child", parent->transform());
  Ref<SceneObject> parentRef(parent);
  Ref<Marker> own(parent->AddComponent<Marker>());
  Ref<Marker> childs(child->AddComponent<Marker>());
  Ref<Transform> childTransform(child->transform());

  // Only the parent is destroyed by name; the child's Refs are there to show that the whole
  // subtree goes with it.
  Scene::Destroy(parent);
  EXPECT_TRUE(parentRef && own && childs) << "still there until the frame ends";
  scene.Tick(0.02f);

  // The object itself, its components, and its child's components all read as empty.
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(own);
  EXPECT_FALSE(childs);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(own.get(), nullptr);
  // Reading through an empty Ref throws instead of touching freed memory, and get() gives null for
  // callers that want to test first.
  EXPECT_THROW((void)own->value, NullRefError);
}

TEST(Ref, EmptiesWhenOnlyTheComponentIsDestroyed) {
  Scene scene;
  SceneObject* o = scene.CreateObject("o");
  Ref<Marker> marker(o->AddComponent<Marker>());
  Scene::Destroy(marker.get());
  scene.Tick(0.02f);
  EXPECT_FALSE(marker);
  EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
  EXPECT_FALSE(o->IsDestroyed());
}

TEST(Ref, ToAnObjectOutsideAnySceneFollowsItsHolderAndItsDestruction) {
  Ref<Marker> marker;
  Ref<Transform> transform;
  Ref<Transform> childTransform;
  {
    std::shared_ptr<SceneObject> held = SceneObject::Create("held");
    marker = held->AddComponent<Marker>();
    transform = held->transform();
    EXPECT_TRUE(marker && transform);
    EXPECT_EQ(marker->value, 7);
  }
  EXPECT_FALSE(marker) << "dropped by its only holder";
  EXPECT_FALSE(transform);

  // This holder stays alive to the end of the test, so the Refs below empty because of Destroy and
  // not because the last shared_ptr went away.
  std::shared_ptr<SceneObject> held = SceneObject::Create("held");
  std::shared_ptr<SceneObject> child = SceneObject::Create("child");
  child->transform()->SetParent(held->transform());
  marker = held->AddComponent<Marker>();
  transform = held->transform();
  childTransform = child->transform();
  Scene::Destroy(held.get());
  EXPECT_FALSE(marker) << "outside a scene destruction is immediate, and takes the components";
  EXPECT_FALSE(transform);
  EXPECT_FALSE(childTransform) << "and the children";
}

TEST(Ref, ThroughAnEmptyRefInACallbackCostsOnlyThatCallback) {
  struct Reader : Component {
    Ref<Marker> target;
    int updates = 0;
    void Update() override {
      // Counted before the read that throws, so two ticks give 2 updates and 2 logged errors: the
      // exception neither leaves Tick nor stops the component's next Update.
      ++updates;
      (void)target->value;
    }
  };
  Scene scene;
  LogCapture log;
  auto* reader = scene.CreateObject("reader")->AddComponent<Reader>();
  scene.Tick(0.02f);
  scene.Tick(0.02f);
  EXPECT_EQ(reader->updates, 2);
  EXPECT_EQ(log.Count(LogChannel::Error, "Update failed"), 2);
}

}  // namespace
