/*
 * Runs tweens by ticking a scene and checks when they read their start, what they write and when
 * they complete. A Tweens call registers a tween with a scene and returns a handle; chained
 * setters configure it, and later ticks, or Kill(true), move the value. The scene's tween count
 * shows that ended tweens are dropped. Getters, setters and callbacks mostly capture test locals
 * by reference, so those locals must live as long as the tween can still run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace pincut;

namespace {

// Callers pass a tolerance of 0 where a tween must land on its end value exactly and not merely
// close to it.
void ExpectVec(vec3 actual, vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Frames of 0.1 s: a 1 s linear tween moves a tenth per frame.
class Tweening : public ::testing::Test {
 protected:
  Transform* NewObject(const char* name = "o", vec3 at = vec3(0)) {
    Transform* t = scene.CreateObject(name)->transform();
    t->SetPosition(at);
    return t;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(0.1f);
  }
  // A float tween 0 -> 10 over `duration` on `value`.
  TweenHandle Value(float& value, float to, float duration, Object* owner = nullptr) {
    // Both lambdas hold a reference to `value`, so the variable must outlive each tick that still
    // runs this tween. Linear easing lets the tests work out values by plain proportion.
    return Tweens::To<float>(
               owner, [&value] { return value; }, [&value](float v) { value = v; }, to, duration)
        .SetEase(Ease::Linear);
  }
  // Being the latest scene constructed, it is the active one, which is where tweens without an
  // owner go.
  Scene scene;
};

TEST_F(Tweening, ReadsItsStartValueAtTheFirstUpdate) {
  Transform* t = NewObject("o", {0, 0, 0});
  Tweens::Move(t, {20, 0, 0}, 1.0f).SetEase(Ease::Linear);
  t->SetPosition({10, 0, 0});  // after the call, before the first update
  Frames(1);
  // One tenth of the way from 10 to 20 is 11. A start read at the Move call would have been 0 and
  // given 2.
  ExpectVec(t->position(), {11, 0, 0});
  Frames(9);
  ExpectVec(t->position(), {20, 0, 0}, 0);
}

TEST_F(Tweening, RunsOnGameTimeUnlessAskedForRealTime) {
  float game = 0, real = 0;
  Value(game, 10, 0.5f);
  Value(real, 10, 0.5f).SetRealTime();
  Time::SetTimeScale(0);
  Frames(5);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 10);
  Time::SetTimeScale(2);
  Frames(1);
  // At time scale 2 a 0.1 s frame counts as 0.2 s, which is 0.4 of the 0.5 s run. The frames at
  // scale 0 added nothing.
  EXPECT_NEAR(game, 4, 1e-4f);
}

TEST_F(Tweening, TweensOnOneTargetRunSideBySideEachToItsOwnEnd) {
  Transform* t = NewObject();
  std::vector<std::string> done;
  Tweens::Scale(t, vec3(2), 0.2f).SetEase(Ease::Linear).OnComplete([&] {
    done.push_back("short " + std::to_string(Time::frameCount()));
  });
  Tweens::Scale(t, vec3(3), 0.4f).SetEase(Ease::Linear).OnComplete([&] {
    done.push_back("long " + std::to_string(Time::frameCount()));
  });
  Tweens::MoveX(t, 5, 0.2f);
  Tweens::MoveY(t, 7, 0.3f);
  Frames(4);
  EXPECT_THAT(done, ::testing::ElementsAre("short 2", "long 4"));
  // Both scale tweens write the same field during the first two frames; the longer one writes
  // last, so its end value stands.
  ExpectVec(t->localScale(), vec3(3), 0);
  EXPECT_EQ(t->position(), vec3(5, 7, 0)) << "each one-axis move keeps the other's axis";
}

TEST_F(Tweening, OneAxisMoveRereadsTheOtherAxesEveryUpdate) {
  Transform* t = NewObject("o", {1, 2, 3});
  Tweens::MoveY(t, 12, 1.0f).SetEase(Ease::Linear);
  Frames(1);
  t->SetPosition({-4, t->position().y, 9});  // someone else moves x and z meanwhile
  Frames(1);
  // y goes from 2 towards 12 and stands at 4 after two tenths. x and z keep the outside change
  // because each update takes them from the current position, not from the start.
  ExpectVec(t->position(), {-4, 4, 9});
}

TEST_F(Tweening, MovesWorkInWorldSpaceAndLocalMovesInTheParents) {
  Transform* parent = NewObject("parent", {100, 0, 0});
  Transform* a = scene.CreateObject("a", parent)->transform();
  Transform* b = scene.CreateObject("b", parent)->transform();
  Tweens::Move(a, {1, 2, 3}, 0.1f);
  Tweens::LocalMove(b, {1, 2, 3}, 0.1f);
  Frames(1);
  ExpectVec(a->position(), {1, 2, 3});
  // A local (1, 2, 3) under a parent at x = 100 is (101, 2, 3) in the world, whereas the world
  // move above ignores the parent's offset.
  ExpectVec(b->position(), {101, 2, 3});
}

TEST_F(Tweening, SnappingRoundsToWholeUnits) {
  Transform* t = NewObject();
  Tweens::Move(t, {3.6f, -2.2f, 0}, 1.0f, true).SetEase(Ease::Linear);
  Frames(2);  // (0.72, -0.44, 0)
  ExpectVec(t->position(), {1, 0, 0}, 0);
  Frames(8);
  // The end value is rounded too: the tween finishes at (4, -2, 0), not at the requested (3.6,
  // -2.2, 0).
  ExpectVec(t->position(), {4, -2, 0}, 0);
}

TEST_F(Tweening, ZeroDurationCompletesAtTheFirstUpdate) {
  Transform* t = NewObject();
  int done = 0;
  auto h = Tweens::ScaleX(t, 4, 0).OnComplete([&] { ++done; });
  EXPECT_EQ(done, 0);
  // With the time scale at 0 no game time passes, yet the tween must still complete: it needs an
  // update, not elapsed time.
  Time::SetTimeScale(0);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(t->localScale(), vec3(4, 1, 1));
  EXPECT_FALSE(h.IsActive());
}

TEST_F(Tweening, IntValuesRound) {
  int v = 0;
  // T comes from the end value; the lambdas need no spelling out.
  Tweens::To(
      nullptr, [&] { return v; }, [&](int x) { v = x; }, 10, 1.0f)
      .SetEase(Ease::Linear);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    // 0.125 is exact in binary, so the second tick gives exactly 2.5. The expected 3 therefore
    // tells rounding half up from truncation and from rounding to even, which both give 2.
    scene.Tick(0.125f);
    seen.push_back(v);
  }
  EXPECT_THAT(seen, ::testing::ElementsAre(1, 3, 4, 5));  // 1.25, 2.5, 3.75, 5
}

TEST_F(Tweening, CompletionFiresOnceAfterTheValueAndAfterAllLoops) {
  float v = 0;
  std::vector<float> atCompletion;
  auto h = Value(v, 10, 0.2f).SetLoops(3).OnComplete([&] { atCompletion.push_back(v); });
  // Three loops of 0.2 s last 0.6 s. After 0.5 s two loops are over and the third is half way, so
  // no completion is due until the sixth frame.
  Frames(5);
  EXPECT_TRUE(atCompletion.empty());
  EXPECT_NEAR(v, 5, 1e-4f) << "third loop half way, restarted from the start";
  Frames(1);
  EXPECT_THAT(atCompletion, ::testing::ElementsAre(10.0f));
  Frames(3);
  EXPECT_EQ(atCompletion.size(), 1u);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(scene.tweens().Count(), 0);
}

TEST_F(Tweening, YoyoPlaysEverySecondLoopBackwards) {
  float v = 0;
  int done = 0;
  Value(v, 10, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    // Rounding to thousandths removes the error of summed frame times, so the list below can be
    // compared exactly.
    seen.push_back(std::round(v * 1000) / 1000);
  }
  EXPECT_THAT(seen, ::testing::ElementsAre(2, 4, 6, 8, 10, 8, 6, 4, 2, 0));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(v, 0) << "an even yoyo ends where it started";
}

TEST_F(Tweening, EndlessYoyoNeverCompletes) {
  Transform* t = NewObject();
  Transform* model = scene.CreateObject("Model", t)->transform();
  int done = 0;
  auto h = Tweens::LocalMoveY(model, 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++done; });
  float lowest = 1e9f, highest = -1e9f;
  // 100 frames of 0.1 s play twenty loops of 0.5 s, enough to reach both ends many times.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    lowest = std::min(lowest, model->localPosition().y);
    highest = std::max(highest, model->localPosition().y);
  }
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(h.IsActive());
  EXPECT_NEAR(lowest, 0, 0.05f);
  EXPECT_NEAR(highest, 1.3f, 1e-4f);
}

TEST_F(Tweening, KillStopsWhereItIsOrJumpsToTheEndAndCompletes) {
  float a = 0, b = 0, c = 0;
  int doneA = 0, doneB = 0, doneC = 0;
  auto ha = Value(a, 10, 1.0f).OnComplete([&] { ++doneA; });
  auto hb = Value(b, 10, 1.0f).OnComplete([&] { ++doneB; });
  auto hc = Value(c, 10, 1.0f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++doneC; });
  c = 3;  // read as the start at the jump: it never had a first update
  // The jump runs the getter, the setter and the completion inside this call, with no tick needed.
  hc.Kill(true);
  EXPECT_EQ(doneC, 1);
  EXPECT_EQ(c, 3) << "an even yoyo's end is its start";
  Frames(3);

  ha.Kill(false);
  EXPECT_NEAR(a, 3, 1e-4f);
  EXPECT_EQ(doneA, 0);
  EXPECT_FALSE(ha.IsActive());

  float bAtCompletion = -1;
  // A second OnComplete replaces the first callback. If both were kept, doneB would reach 2 at the
  // kill below.
  hb.OnComplete([&] {
    ++doneB;
    bAtCompletion = b;
  });
  hb.Kill(true);
  EXPECT_EQ(doneB, 1) << "fired inside Kill";
  EXPECT_EQ(bAtCompletion, 10);

  // Again, on ended and on empty handles: nothing.
  ha.Kill(true);
  hb.Kill(true);
  TweenHandle empty;
  empty.Kill(true);
  // Setters on an empty handle have no effect but still return a handle, so a chain can be written
  // without testing for one first.
  empty.SetEase(Ease::Linear).SetLoops(3).SetDelay(1).SetRealTime().OnComplete([] {});
  EXPECT_FALSE(empty);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_TRUE(ha) << "a handle stays non-empty after its tween ends";
  Frames(10);
  EXPECT_EQ(doneA, 0);
  EXPECT_EQ(doneB, 1);
  EXPECT_NEAR(a, 3, 1e-4f);
  EXPECT_EQ(scene.tweens().Count(), 0);
}

TEST_F(Tweening, KillingDuringTheUpdateOnlyMarks) {
  float a = 0, b = 0, c = 0;
  int doneB = 0, doneC = 0;
  // Declared before the tweens so that a's callback can capture them by reference; they are filled
  // in below, before the first tick runs the callback.
  TweenHandle hb, hc;
  // a's completion kills b (later in the list) and completes c, mid-Advance.
  Value(a, 1, 0.1f).OnComplete([&] {
    hb.Kill(false);
    hc.Kill(true);
  });
  hb = Value(b, 10, 1.0f).OnComplete([&] { ++doneB; });
  hc = Value(c, 10, 1.0f).OnComplete([&] { ++doneC; });
  // A setter that kills its own tween gets no completion either.
  float d = 0;
  int doneD = 0;
  TweenHandle hd;
  // With a duration of 0 the first write is also the last, so completion falls due in the same
  // update in which the setter kills the tween. The kill has to win.
  hd = Tweens::To<float>(
           nullptr, [&] { return d; },
           [&](float x) {
             d = x;
             hd.Kill(false);
           },
           10.0f, 0.0f)
           .OnComplete([&] { ++doneD; });
  Frames(1);
  EXPECT_EQ(b, 0) << "killed before its turn in this frame";
  EXPECT_EQ(doneB, 0);
  EXPECT_EQ(c, 10);
  // c was completed from a's callback before its own turn in the list. Taking that turn anyway
  // would count a second completion.
  EXPECT_EQ(doneC, 1);
  EXPECT_EQ(d, 10);
  EXPECT_EQ(doneD, 0);
  Frames(10);
  EXPECT_EQ(doneC, 1);
  EXPECT_EQ(scene.tweens().Count(), 0);
}

TEST_F(Tweening, StartedInsideACompletionMovesFromTheNextFrame) {
  Transform* t = NewObject();
  // The reset button: a quick out-bounce shrink, then a grow started in its completion.
  std::vector<float> scales;
  // The inner tween is added while the update is running. Were it updated in the same frame, the
  // first recorded scale would already be above 0.1.
  Tweens::Scale(t, 0.1f, 0.1f).SetEase(Ease::OutBounce).OnComplete([&] { Tweens::Scale(t, 1.0f, 0.2f); });
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    scales.push_back(t->localScale().x);
  }
  EXPECT_FLOAT_EQ(scales[0], 0.1f);
  // The inner tween uses the default ease, which covers 0.75 of the distance at half time (1 - 0.5
  // x 0.5), not 0.5.
  EXPECT_FLOAT_EQ(scales[1], 0.1f + 0.9f * 0.75f) << "its first update came a frame later";
  EXPECT_FLOAT_EQ(scales[2], 1.0f);
}

TEST_F(Tweening, DelayHoldsTheStartAndTheStartValueRead) {
  float v = 0;
  Value(v, 10, 0.5f).SetDelay(0.3f);
  Frames(2);
  // Only 0.2 s of the 0.3 s delay has passed, so this still counts as the start. The run then goes
  // from 5 to 10, and 0.1 s of 0.5 s gives 6; a start of 0 would have given 2.
  v = 5;
  Frames(2);  // 0.1 s into the run, from 5
  EXPECT_NEAR(v, 6, 1e-4f);
}

TEST_F(Tweening, DeactivationDoesNotStopATween) {
  Transform* t = NewObject();
  int done = 0;
  // 0.39 s ends within the fourth frame even if the summed frame times fall slightly short of 0.4.
  Tweens::Scale(t, vec3(1), 0.39f).OnComplete([&] {
    ++done;
    t->gameObject()->SetActive(false);  // the fuse hides its own object
  });
  Tweens::MoveX(t, 2, 0.2f);
  t->gameObject()->SetActive(false);
  Frames(4);
  EXPECT_EQ(t->position().x, 2);
  EXPECT_EQ(done, 1);
}

TEST_F(Tweening, EndsSilentlyWhenItsTargetOrOwnerIsDestroyed) {
  struct Owner : Component {};
  Transform* t = NewObject();
  Ref<Transform> alive(t);
  Owner* owner = scene.CreateObject("owner")->AddComponent<Owner>();
  int done = 0, sets = 0;
  float v = 0;
  auto move = Tweens::Move(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  auto shake = Tweens::ShakePosition(t, 1.0f, 2.0f).OnComplete([&] { ++done; });
  // A value tween has no target to watch, so the owner's lifetime decides how long its lambdas may
  // be called.
  auto value = Tweens::To<float>(
                   owner, [&] { return v; },
                   [&](float x) {
                     v = x;
                     ++sets;
                   },
                   10.0f, 1.0f)
                   .OnComplete([&] { ++done; });
  Frames(2);
  Scene::Destroy(t->gameObject());
  // Destroys the component, not the object that carries it; that alone must end the value tween.
  Scene::Destroy(owner);
  Frames(1);  // the frame of the destruction still updates them
  const int setsBefore = sets;
  EXPECT_FALSE(alive);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  move.Kill(true);  // the target is gone: no jump, no completion
  // The shake has already ended with its target; configuring it through the old handle must not
  // revive it.
  shake.SetLoops(3);
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(scene.tweens().Count(), 0);
}

TEST_F(Tweening, AFailingSetterIsReportedAndEndsOnlyItsTween) {
  LogCapture log;
  float v = 0;
  int done = 0;
  Tweens::To<float>(
      nullptr, [] { return 0.0f; }, [](float) { throw NullRefError("empty reference"); }, 1.0f, 0.2f)
      .OnComplete([&] { ++done; });
  // Added after the failing tween, so it is updated later in the same pass and reaches 10 only if
  // the exception is caught per tween.
  Value(v, 10, 0.2f);
  Frames(3);
  EXPECT_TRUE(log.Contains(LogChannel::Error, "empty reference"));
  EXPECT_EQ(done, 0);
  EXPECT_EQ(v, 10);
}

TEST_F(Tweening, StartOnTheTargetsSceneOrTheActiveOne) {
  Transform* here = NewObject();
  Scene other;  // constructed last: now the active scene
  EXPECT_EQ(Scene::Active(), &other);
  Tweens::MoveX(here, 5, 0.1f);
  float v = 0;
  Value(v, 1, 0.1f);
  // No scene holds this object, so the local pointer keeps it alive and its tween goes to the
  // active scene. Together with the value tween that makes two there.
  std::shared_ptr<SceneObject> loose = SceneObject::Create("loose");
  Tweens::MoveX(loose->transform(), 3, 0.1f);
  EXPECT_EQ(scene.tweens().Count(), 1);
  EXPECT_EQ(other.tweens().Count(), 2);
  // Only the other scene is ticked, so the tween on `here`, which belongs to the first scene, must
  // not move.
  other.Tick(0.1f);
  EXPECT_EQ(loose->transform()->position().x, 3);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(here->position().x, 0);
}

TEST(TweenHandle, OutlivesItsScene) {
  TweenHandle h;
  {
    Scene scene;
    float v = 0;
    h = Tweens::To<float>(
        nullptr, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_TRUE(h.IsActive());
  }
  EXPECT_FALSE(h.IsActive());
  // The captured `v` died with the block, so a jump to the end would write to a dead variable. The
  // handle has to notice that its tween is gone before it calls anything.
  h.Kill(true);
  h.SetEase(Ease::Linear);
  EXPECT_FALSE(Tweens::To<float>(
      nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f))
      << "no scene to run on: an empty handle";
}

}  // namespace
