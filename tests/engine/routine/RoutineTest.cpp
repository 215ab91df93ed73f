/*
 * Checks when coroutine routines start, resume and end, by ticking a scene frame by frame and
 * recording what the bodies did. A component starts a routine with StartRoutine, the body runs at
 * once up to its first co_await, and later ticks resume it when its wait is over. The table covers
 * the wait kinds under different time scales; the other cases cover stopping, deactivation,
 * destruction, exceptions and nested starts. The expected frame numbers rely on the first tick of
 * a new scene being frame 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace pincut;

namespace {

// Stays silent until a test sets events, so most tests use it only as an owner for routines.
struct Host : Component {
  std::vector<std::string>* events = nullptr;
  void Update() override {
    if (events) events->push_back("update");
  }
};

// Frame numbers (Time::frameCount) at which the body passed each point.
Routine Waiting(WaitSpec wait, std::vector<int64_t>& at) {
  // Reached only through StartRoutine, as calling the coroutine does not yet run its body. One
  // entry therefore means started and still waiting, two mean resumed.
  at.push_back(Time::frameCount());
  co_await wait;
  at.push_back(Time::frameCount());
}

// Never ends by itself. The wait comes before the increment, so starting adds nothing and the
// count equals the number of frames in which it was resumed.
Routine Ticking(int& count) {
  for (;;) {
    co_await Wait::NextFrame();
    ++count;
  }
}

class Routines : public ::testing::Test {
 protected:
  Host* NewHost(const char* name = "host") { return scene.CreateObject(name)->AddComponent<Host>(); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) scene.Tick(dt);
  }
  Scene scene;
};

struct WaitCase {
  const char* name;
  WaitSpec wait;
  float timeScale;
  // The routine starts in frame 1, so 0.5 s at 0.1 s a frame resumes in frame 1 + 5 = 6. At half
  // speed each frame counts 0.05 s, which makes it 1 + 10 = 11.
  int64_t resumesAtFrame;  // -1: never (within 100 frames of 0.1 s)
};

class WaitTable : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTable, ResumesInTheFirstFrameItsTimeHasPassed) {
  const WaitCase& c = GetParam();
  Scene scene;
  Host* host = scene.CreateObject("host")->AddComponent<Host>();
  scene.Tick(0.1f);  // started in frame 1, between frames
  // Set before the routine starts, so that its whole wait runs at this scale.
  Time::SetTimeScale(c.timeScale);
  std::vector<int64_t> at;
  host->StartRoutine(Waiting(c.wait, at));
  ASSERT_EQ(at.size(), 1u) << "the body runs at once up to its first wait";
  // Stops at the resumption, or after 100 frames for a wait that must not end.
  for (int i = 0; i < 100 && at.size() < 2; ++i) scene.Tick(0.1f);
  if (c.resumesAtFrame < 0) {
    EXPECT_EQ(at.size(), 1u);
  } else {
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[1], c.resumesAtFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WaitTable,
                         ::testing::Values(WaitCase{"NextFrame", Wait::NextFrame(), 1, 2},
                                           WaitCase{"NextFrameAtScaleZero", Wait::NextFrame(), 0, 2},
                                           WaitCase{"Seconds", Wait::Seconds(0.5), 1, 6},
                                           WaitCase{"SecondsAtHalfSpeed", Wait::Seconds(0.5), 0.5f, 11},
                                           WaitCase{"SecondsAtScaleZeroNever", Wait::Seconds(0.5), 0, -1},
                                           WaitCase{"RealSecondsAtScaleZero", Wait::RealSeconds(0.5), 0, 6},
                                           WaitCase{"RealSecondsAtDoubleSpeed", Wait::RealSeconds(0.5), 2, 6},
                                           WaitCase{"ZeroSecondsStillYieldsAFrame", Wait::Seconds(0), 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, RealSecondsCountTheUnclampedFrameTime) {
  Host* host = NewHost();
  std::vector<int64_t> at;
  host->StartRoutine(Waiting(Wait::RealSeconds(0.9), at));
  host->StartRoutine(Waiting(Wait::Seconds(0.9), at));
  scene.Tick(1.0f);  // a hitch: game time advances by the clamped 1/3 s only
  // Both routines write to the same vector: two entries from the starts and one from the real-time
  // wait. The game-time wait has had only 1/3 of its 0.9 s.
  EXPECT_EQ(at.size(), 3u) << "only the real-time wait is over";
}

TEST_F(Routines, NextFrameStartedInUpdateResumesAfterTheNextUpdate) {
  std::vector<std::string> events;
  Host* host = NewHost();
  host->events = &events;
  // Starts its routine from inside Update, once. The host was created earlier and its "update"
  // entries mark where the updates of each frame fall.
  struct Starter : Component {
    std::vector<std::string>* events;
    bool started = false;
    Routine Body() {
      events->push_back("routine start");
      co_await Wait::NextFrame();
      events->push_back("routine resumed");
    }
    void Update() override {
      if (!started) StartRoutine(Body());
      started = true;
    }
  };
  auto* starter = scene.CreateObject("starter")->AddComponent<Starter>();
  starter->events = &events;
  Frames(1);
  events.push_back("|");
  Frames(1);
  // The wait does not end in the frame it began in, and in the next frame the routine comes after
  // the host's Update.
  EXPECT_EQ(events, (std::vector<std::string>{"update", "routine start", "|", "update", "routine resumed"}));
}

TEST_F(Routines, StoppingFinishedEmptyOrAlreadyStoppedHandlesIsHarmless) {
  Host* host = NewHost();
  int ticks = 0;
  RoutineHandle running = host->StartRoutine(Ticking(ticks));
  std::vector<int64_t> at;
  RoutineHandle finished = host->StartRoutine(Waiting(Wait::NextFrame(), at));
  Frames(2);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_TRUE(finished) << "a handle stays non-empty after its routine ends";
  EXPECT_FALSE(scene.routines().IsRunning(finished));

  host->StopRoutine(finished);
  host->StopRoutine(RoutineHandle{});
  // A handle made by hand from a number, which must not hit the ticking routine.
  host->StopRoutine(RoutineHandle{9999});
  Frames(1);
  // Two frames before the stops and one after them.
  EXPECT_EQ(ticks, 3) << "the other routine is untouched";

  host->StopRoutine(running);
  host->StopRoutine(running);
  Frames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(scene.routines().IsRunning(running));
}

TEST_F(Routines, ARoutineCanStopItself) {
  Host* host = NewHost();
  int after = 0;
  RoutineHandle self;
  // The handle is taken by reference because it is assigned only when StartRoutine returns, after
  // the body has run to its first wait. A copy would still be empty when StopRoutine is called.
  auto body = [](Host* h, RoutineHandle& me, int& after) -> Routine {
    co_await Wait::NextFrame();
    h->StopRoutine(me);
    // Stopping itself does not cut the body off in mid-run: it goes on to this wait and is not
    // resumed from it.
    co_await Wait::NextFrame();
    ++after;
  };
  self = host->StartRoutine(body(host, self, after));
  Frames(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(scene.routines().IsRunning(self));
}

TEST_F(Routines, DeactivationStopsThemForGoodButDisablingTheComponentDoesNot) {
  SceneObject* parent = scene.CreateObject("parent");
  Host* child = scene.CreateObject("child", parent->transform())->AddComponent<Host>();
  Host* disabled = NewHost("disabled");
  int childTicks = 0, disabledTicks = 0;
  child->StartRoutine(Ticking(childTicks));
  disabled->StartRoutine(Ticking(disabledTicks));
  disabled->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(childTicks, 2);
  EXPECT_EQ(disabledTicks, 2) << "a disabled component's routines keep running";

  parent->SetActive(false);  // the child goes inactive in the hierarchy
  Frames(1);
  parent->SetActive(true);
  Frames(2);
  EXPECT_EQ(childTicks, 2) << "stopped, and not resumed on reactivation";
  // 2 frames before, 1 while the parent was inactive and 2 after.
  EXPECT_EQ(disabledTicks, 5);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNotRunIt) {
  Host* host = NewHost();
  host->gameObject()->SetActive(false);
  LogCapture log;
  std::vector<int64_t> at;
  RoutineHandle h = host->StartRoutine(Waiting(Wait::NextFrame(), at));
  EXPECT_FALSE(h);
  // Not even the part before the first wait has run.
  EXPECT_TRUE(at.empty());
  EXPECT_TRUE(log.Contains(LogChannel::Error, "inactive"));
}

// The routine's frame holds a Ref to its owner; destroying the owner must end
// the routine without resuming it (under the sanitizers: without touching freed memory).
TEST_F(Routines, EndSilentlyWhenTheirOwnerDies) {
  Host* host = NewHost();
  bool resumed = false;
  auto body = [](Ref<Host> owner, bool& resumed) -> Routine {
    // With frames of 0.1 s this would be over in the second one, so the three frames below are
    // enough to show a wrong resumption.
    co_await Wait::Seconds(0.15);
    resumed = true;
    owner->events = nullptr;
  };
  RoutineHandle h = host->StartRoutine(body(host, resumed));
  Scene::Destroy(host->gameObject());
  Frames(3);
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(scene.routines().IsRunning(h));
  EXPECT_EQ(scene.routines().Count(), 0u);

  // Destroying only the component ends it the same way.
  Host* other = NewHost("other");
  int ticks = 0;
  other->StartRoutine(Ticking(ticks));
  Frames(1);
  Scene::Destroy(other);
  Frames(2);
  // One tick before the call and one in the frame after it; the last frame adds none.
  EXPECT_EQ(ticks, 2) << "it still ran in the frame of the Destroy call";
}

TEST_F(Routines, AFailingRoutineIsReportedAndEnds) {
  Host* host = NewHost();
  LogCapture log;
  auto body = []() -> Routine {
    // Waiting first makes the exception arise while the scene ticks, not inside StartRoutine.
    // Frames must still return normally.
    co_await Wait::NextFrame();
    throw NullRefError("empty reference");
  };
  RoutineHandle h = host->StartRoutine(body());
  Frames(2);
  EXPECT_FALSE(scene.routines().IsRunning(h));
  EXPECT_TRUE(log.Contains(LogChannel::Error, "empty reference"));
}

TEST_F(Routines, StartedWhileResumingRunAtOnceAndResumeNextFrame) {
  Host* host = NewHost();
  std::vector<std::string> events;
  auto inner = [](std::vector<std::string>& ev) -> Routine {
    ev.push_back("inner start " + std::to_string(Time::frameCount()));
    co_await Wait::NextFrame();
    ev.push_back("inner resumed " + std::to_string(Time::frameCount()));
  };
  // The closure holds inner by reference and the coroutine reads it after its wait, so both
  // lambdas must outlive the routine. As named locals they do.
  auto outer = [&inner](Host* h, std::vector<std::string>& ev) -> Routine {
    co_await Wait::NextFrame();
    h->StartRoutine(inner(ev));
  };
  host->StartRoutine(outer(host, events));
  Frames(3);
  // Outer resumes in frame 1 and starts inner there. Inner's wait must carry over to frame 2 and
  // not be served in the same pass.
  EXPECT_EQ(events, (std::vector<std::string>{"inner start 1", "inner resumed 2"}));
}

}  // namespace
