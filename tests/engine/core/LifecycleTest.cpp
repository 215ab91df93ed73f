/*
 * Checks the order in which a scene calls its components' hooks, and what survives when a scene is
 * replaced or grows while it runs. Probes write their hook calls into one shared log, which the
 * tests mark at points of interest and then compare in full, so an extra call fails as surely as a
 * missing one. The log outlives a single test and must be cleared before each use. A bar in the
 * log marks the start of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/engine/core/Probe.h"

using namespace pincut;
using namespace pincut::test;
using ::testing::ElementsAreArray;

namespace {

// One row of the table: the function builds and drives a scene, and the list is the whole log it
// must leave.
struct LifecycleCase {
  const char* name;
  std::function<void(Scene&)> run;
  std::vector<std::string> expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {
 protected:
  void SetUp() override { Events().clear(); }
};

TEST_P(Lifecycle, CallsHooksInOrder) {
  Scene scene;
  // The log is compared while the scene still exists, so nothing that happens at its destruction
  // can get into it.
  GetParam().run(scene);
  EXPECT_THAT(Events(), ElementsAreArray(GetParam().expected));
}

// On an active object the probe wakes inside this call. A test that has to change something before
// Awake deactivates the object first and adds the probe itself.
Probe* AddProbe(Scene& scene, const char* name, Transform* parent = nullptr) {
  return scene.CreateObject(name, parent)->AddComponent<Probe>();
}

const LifecycleCase kCases[] = {
    {"ActiveObjectWakesAtCreationAndStartsBeforeItsFirstStep",
     [](Scene& s) {
       AddProbe(s, "a");
       Frame(s);
     },
     {"a.Awake", "a.OnEnable", "|", "a.Start", "a.FixedUpdate", "a.Update"}},

    {"InactiveObjectWakesAtFirstActivation",
     [](Scene& s) {
       SceneObject* o = s.CreateObject("a");
       // Must come before the probe is added, or it would wake at once.
       o->SetActive(false);
       o->AddComponent<Probe>();
       Frame(s);
       Mark("activate");
       o->SetActive(true);
       Frame(s);
     },
     {"|", "activate", "a.Awake", "a.OnEnable", "|", "a.Start", "a.FixedUpdate", "a.Update"}},

    {"ChildOfInactiveParentWakesWithTheParent",
     [](Scene& s) {
       SceneObject* p = s.CreateObject("p");
       p->SetActive(false);
       // The child is active itself. Its parent alone holds it back, and activating the parent is
       // enough to wake it.
       AddProbe(s, "c", p->transform());
       Frame(s);
       Mark("activate");
       p->SetActive(true);
       Frame(s);
     },
     {"|", "activate", "c.Awake", "c.OnEnable", "|", "c.Start", "c.FixedUpdate", "c.Update"}},

    {"DisabledComponentAwakesButStartsOnlyOnceEnabled",
     [](Scene& s) {
       SceneObject* o = s.CreateObject("a");
       // Gives time to disable the probe before it wakes. Activation then brings Awake but not
       // OnEnable.
       o->SetActive(false);
       Probe* p = o->AddComponent<Probe>();
       p->SetEnabled(false);
       o->SetActive(true);
       Frame(s);
       Mark("enable");
       p->SetEnabled(true);
       Frame(s);
     },
     {"a.Awake", "|", "enable", "a.OnEnable", "|", "a.Start", "a.FixedUpdate", "a.Update"}},

    {"CreatedDuringUpdateStartsNextFrameBeforeItsFirstStep",
     [](Scene& s) {
       // The callback removes itself, so a single object is made. That object wakes within the
       // running update but gets no Update of its own until the next frame.
       AddProbe(s, "s")->onUpdate = [&s](Probe& self) {
         AddProbe(s, "n");
         self.onUpdate = nullptr;
       };
       Frame(s);
       Frame(s);
     },
     {"s.Awake", "s.OnEnable", "|", "s.Start", "s.FixedUpdate", "s.Update", "n.Awake", "n.OnEnable", "|", "n.Start",
      "s.FixedUpdate", "n.FixedUpdate", "s.Update", "n.Update"}},

    {"CreatedDuringFixedUpdateStartsBeforeTheNextStep",
     [](Scene& s) {
       AddProbe(s, "s")->onFixedUpdate = [&s](Probe& self) {
         AddProbe(s, "n");
         self.onFixedUpdate = nullptr;
       };
       Mark("|");
       // Ticks directly because the case needs two steps in one frame. The object made in the
       // first step must get its Start between the two. The bar is marked by hand for the same
       // reason.
       s.Tick(0.04f);  // two fixed steps
     },
     {"s.Awake", "s.OnEnable", "|", "s.Start", "s.FixedUpdate", "n.Awake", "n.OnEnable", "n.Start", "s.FixedUpdate",
      "n.FixedUpdate", "s.Update", "n.Update"}},

    {"DeactivationStopsTheSubtreeAndReactivationDoesNotWakeAgain",
     [](Scene& s) {
       Probe* p = AddProbe(s, "p");
       AddProbe(s, "c", p->transform());
       // This object is switched off itself, so activating its parent again must not wake it, and
       // its name never appears in the log.
       SceneObject* off = s.CreateObject("off", p->transform());
       off->SetActive(false);
       off->AddComponent<Probe>();
       Frame(s);
       Mark("deactivate");
       p->gameObject()->SetActive(false);
       Frame(s);
       Mark("activate");
       p->gameObject()->SetActive(true);
       Frame(s);
     },
     {"p.Awake",
      "p.OnEnable",
      "c.Awake",
      "c.OnEnable",
      "|",
      "p.Start",
      "c.Start",
      "p.FixedUpdate",
      "c.FixedUpdate",
      "p.Update",
      "c.Update",
      "deactivate",
      "p.OnDisable",
      "c.OnDisable",
      "|",
      "activate",
      "p.OnEnable",
      "c.OnEnable",
      "|",
      "p.FixedUpdate",
      "c.FixedUpdate",
      "p.Update",
      "c.Update"}},

    {"ReparentingUnderAnInactiveParentDeactivatesAndBackReactivates",
     [](Scene& s) {
       SceneObject* hidden = s.CreateObject("hidden");
       hidden->SetActive(false);
       Probe* c = AddProbe(s, "c");
       Mark("under hidden");
       // Happens before the first frame, so the probe is awake but not started. Its Start has to
       // wait until it is back under an active root.
       c->transform()->SetParent(hidden->transform());
       Frame(s);
       Mark("back to the root");
       c->transform()->SetParent(nullptr);
       Frame(s);
     },
     {"c.Awake", "c.OnEnable", "under hidden", "c.OnDisable", "|", "back to the root", "c.OnEnable", "|", "c.Start",
      "c.FixedUpdate", "c.Update"}},

    {"MovingUnderAnObjectOutsideTheSceneTakesItOutOfTheFrame",
     [](Scene& s) {
       static std::shared_ptr<SceneObject> outside;
       // Belongs to no scene, so what hangs under it gets no frames although it is active.
       outside = SceneObject::Create("outside");
       Probe* c = AddProbe(s, "c");
       Mark("move out");
       c->transform()->SetParent(outside->transform());
       Frame(s);
       Mark("move back");
       std::shared_ptr<SceneObject> held = c->gameObject()->shared();  // a root of no scene has no other owner
       c->transform()->SetParent(nullptr);
       // Leaving the outside parent does not bring the object back into the scene. Adopt does
       // that.
       EXPECT_TRUE(s.roots().empty());
       s.Adopt(held);
       Frame(s);
       outside.reset();
     },
     {"c.Awake", "c.OnEnable", "move out", "c.OnDisable", "|", "move back", "c.OnEnable", "|", "c.Start",
      "c.FixedUpdate", "c.Update"}},

    {"DestroyTakesEffectAtTheEndOfTheFrame",
     [](Scene& s) {
       Probe* a = AddProbe(s, "a");
       Probe* b = AddProbe(s, "b");
       AddProbe(s, "b child", b->transform());
       // The second probe still gets its Update in this frame. Only then does its subtree go, with
       // the OnDisable calls of parent and child before their OnDestroy calls. The callback
       // removes itself so that the next frame does not ask for the destruction again.
       a->onUpdate = [b = Ref<Probe>(b)](Probe& self) {
         Scene::Destroy(b->gameObject());
         self.onUpdate = nullptr;
       };
       Frame(s);
       Frame(s);
     },
     {"a.Awake",
      "a.OnEnable",
      "b.Awake",
      "b.OnEnable",
      "b child.Awake",
      "b child.OnEnable",
      "|",
      "a.Start",
      "b.Start",
      "b child.Start",
      "a.FixedUpdate",
      "b.FixedUpdate",
      "b child.FixedUpdate",
      "a.Update",
      "b.Update",
      "b child.Update",
      "b.OnDisable",
      "b child.OnDisable",
      "b.OnDestroy",
      "b child.OnDestroy",
      "|",
      "a.FixedUpdate",
      "a.Update"}},

    {"OnDestroyOnlyForObjectsThatWereEverActive",
     [](Scene& s) {
       SceneObject* never = s.CreateObject("never");
       never->SetActive(false);
       never->AddComponent<Probe>();
       // This one woke once, so it gets OnDestroy. It was already disabled by then, so OnDisable
       // does not come a second time.
       SceneObject* once = AddProbe(s, "once")->gameObject();
       once->SetActive(false);
       Mark("destroy");
       Scene::Destroy(never);
       Scene::Destroy(once);
       Frame(s);
     },
     {"once.Awake", "once.OnEnable", "once.OnDisable", "destroy", "|", "once.OnDestroy"}},

    {"DestroyWithDelayCountsGameTime",
     [](Scene& s) {
       // The delay outlasts the first frame and runs out in the second, where the object still
       // gets its step and update before it goes.
       Scene::Destroy(AddProbe(s, "a")->gameObject(), 0.03f);
       Frame(s);
       Mark("half");
       Frame(s);
     },
     {"a.Awake", "a.OnEnable", "|", "a.Start", "a.FixedUpdate", "a.Update", "half", "|", "a.FixedUpdate", "a.Update",
      "a.OnDisable", "a.OnDestroy"}},
};

INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoad, KeepsRootsMarkedToSurviveAndReplacesTheRest) {
  Events().clear();
  Scene scene;
  Probe* keep = AddProbe(scene, "keep");
  keep->gameObject()->dontDestroyOnLoad = true;
  Probe* gone = AddProbe(scene, "gone");
  AddProbe(scene, "gone child", gone->transform());
  Ref<Probe> goneRef(gone);
  int resumed = 0;
  // Takes the counter as a parameter instead of capturing it: a coroutine keeps its parameters in
  // its own frame, but captures live in the lambda object, which may be gone when the routine
  // resumes.
  auto counter = [](int& n) -> Routine {
    for (;;) {
      co_await Wait::NextFrame();
      ++n;
    }
  };
  keep->StartRoutine(counter(resumed));
  Frame(scene);
  // Drops the log of the setup, so that what follows comes from the load alone.
  Events().clear();

  // The old roots are disabled and destroyed before this function builds the new ones. The
  // surviving root adds nothing to the log: it is neither disabled nor woken again.
  const bool built = scene.Load([](Scene& s) {
    AddProbe(s, "new");
    return true;
  });

  EXPECT_TRUE(built);
  EXPECT_THAT(Events(), ElementsAreArray({"gone.OnDisable", "gone child.OnDisable", "gone.OnDestroy",
                                          "gone child.OnDestroy", "new.Awake", "new.OnEnable"}));
  ASSERT_EQ(scene.roots().size(), 2u);
  EXPECT_EQ(scene.roots()[0]->name, "keep");
  EXPECT_EQ(scene.roots()[1]->name, "new");
  // The reference turns false once its target is destroyed, so it can be asked where a bare
  // pointer could not.
  EXPECT_FALSE(goneRef);
  Frame(scene);
  // One resume for the frame before the load and one for the frame after it.
  EXPECT_EQ(resumed, 2) << "the survivor's routine keeps running across the load";
}

// Loading from inside a component of the scene being replaced is how a restart
// button works; the caller must still be able to look at itself afterwards.
TEST(SceneLoad, FromInsideAReplacedComponentLeavesItReadable) {
  Events().clear();
  Scene scene;
  std::string seen;
  bool destroyed = false;
  AddProbe(scene, "button")->onUpdate = [&](Probe& self) {
    scene.Load([](Scene& s) {
      AddProbe(s, "level");
      return true;
    });
    // The load has already replaced the object this callback runs in. It must count as destroyed
    // at once, yet its memory has to last until the callback is done with it.
    seen = self.gameObject()->name;
    destroyed = self.IsDestroyed() && self.gameObject()->IsDestroyed();
  };
  Frame(scene);
  EXPECT_EQ(seen, "button");
  EXPECT_TRUE(destroyed);
  ASSERT_EQ(scene.roots().size(), 1u);
  EXPECT_EQ(scene.roots()[0]->name, "level");
}

}  // namespace

namespace {

// A system that, the first time each of its hooks runs, makes more systems:
// a button's click in the event system's frame start plays a sound, which
// makes the audio system. The systems being run must survive the growth.
template <int N>
struct Made : SceneSystem {
  // Each number makes a separate type, and so a separate system with its own order value.
  explicit Made(Scene&) {}
  int Order() const override { return N; }
};
struct Maker : SceneSystem {
  explicit Maker(Scene&) {}
  void FrameBegin(Scene& s) override { Grow(s); }
  void FixedStep(Scene& s, float) override { Grow(s); }
  void Render(Scene& s) override { Grow(s); }
  // Adds eight systems in one go, enough to make a growing list move its contents while it is
  // being walked. Called from three hooks, so that growth is tried in each of those passes.
  static void Grow(Scene& s) {
    s.System<Made<-5>>();
    s.System<Made<1>>();
    s.System<Made<2>>();
    s.System<Made<3>>();
    s.System<Made<4>>();
    s.System<Made<5>>();
    s.System<Made<6>>();
    s.System<Made<7>>();
  }
};

TEST(SceneSystems, ASystemMadeWhileTheSystemsRunIsSafe) {
  Scene scene;
  scene.System<Maker>();
  // Each tick of 0.05 s holds at least two fixed steps, so the step hook runs as well as the frame
  // hooks.
  for (int i = 0; i < 3; ++i) scene.Tick(0.05f);
  // Three counted frames show that the ticks ran through with the added systems in place.
  EXPECT_EQ(scene.clock().frameCount, 3);
}

}  // namespace
