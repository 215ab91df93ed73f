/*
 * Queues raw mouse and touch events, steps the game a frame at a time and checks how the scissor
 * answers: where it stands, how wide its blades open, the line it draws and whether it is shown.
 * The fixture builds a game before each test body; Mouse turns one event into one frame, and At
 * turns a world point into the screen point that the event carries. Scale tells visibility, 1 for
 * shown and 0 for hidden. Pause, lock and the wait for a release all block input, so several tests
 * change them between events.
 */
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

class ScissorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeGame();
    Frame();
  }
  // Where the scissor sees world (x, y): at its own depth, then at its z.
  vec2 At(vec2 xy) const { return ScreenAt(xy, scissor->transform()->position()); }
  void Mouse(RawInputEvent e) {
    // One frame per event keeps a press, a move and a release from being handled together, so the
    // state between them can be checked.
    input().Queue(e);
    Frame();
  }
  float Blade(const Ref<Transform>& blade) const {
    // An angle above 180 is folded to its negative twin: the lower blade at 345 reads as -15 and
    // compares directly with the expected value.
    float z = blade->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  vec3 Scale() const { return scissor->transform()->localScale(); }
  std::vector<vec3> Line() const { return scissor->line->positions; }
};

TEST_F(ScissorTest, APressShowsTheScissorWhichOpensWithTheSwipe) {
  // The store button and the tutorial are put up first, or the checks that the press hides them
  // could pass without the press doing anything.
  store->SetState(StoreState::ShowStoreBtn);
  ui->Tutorial->SetActive(true);
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  EXPECT_EQ(Scale(), vec3(1));
  EXPECT_NEAR(glm::distance(scissor->transform()->position(), vec3(0, 6, 0)), 0, 1e-3);
  EXPECT_FALSE(Shown(store->storeBtn)) << "the store closes at the first touch of a swipe";
  EXPECT_FALSE(Shown(ui->CoinPanel));
  EXPECT_FALSE(Shown(ui->Tutorial));
  const vec3 press = scissor->transform()->position();

  struct Row {
    vec2 to;
    float degrees;
  };
  // The blades open 1.5 degrees per unit of swipe and stop at 30: 10 units give 15, 20 give 30,
  // and 25 would give 37.5 but stay at 30. The last row is 3 across and 4 down, so 5 units and 7.5
  // degrees; coming after wider ones, it shows the blades closing again.
  for (Row row : {Row{{10, 6}, 15}, Row{{0, -14}, 30}, Row{{-25, 6}, 30}, Row{{3, 2}, 7.5f}}) {
    SCOPED_TRACE(row.degrees);
    Mouse(RawInputEvent::MouseMove(At(row.to)));
    EXPECT_EQ(scissor->transform()->position(), press) << "it stays at the press point";
    EXPECT_NEAR(Blade(scissor->up), row.degrees, 1e-2);
    EXPECT_NEAR(Blade(scissor->down), -row.degrees, 1e-2);
    const vec3 toward = glm::normalize(scissor->MouseWorldPosition - press);
    EXPECT_NEAR(glm::dot(scissor->transform()->right(), toward), 1, 1e-4);
    EXPECT_EQ(Line(), (std::vector<vec3>{press, scissor->MouseWorldPosition}));
    EXPECT_EQ(scissor->MouseWorldPosition.z, scissor->zValue);
  }
}

TEST_F(ScissorTest, AReleaseFliesOutShrinksAndCloses) {
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  Mouse(RawInputEvent::MouseMove(At({8, 6})));
  const vec3 release = scissor->MouseWorldPosition;
  Mouse(RawInputEvent::MouseUp(At({8, 6})));
  // An idle line keeps its two points, both at zero, instead of having an empty list.
  EXPECT_EQ(Line(), (std::vector<vec3>{vec3(0), vec3(0)}));
  RunFor(0.3);
  EXPECT_NEAR(glm::distance(scissor->transform()->position(), release), 0, 1e-3);
  EXPECT_NEAR(Blade(scissor->up), 0, 1e-3);
  EXPECT_NEAR(Blade(scissor->down), 0, 1e-3);
  EXPECT_LT(Scale().x, 0.3f);
  RunFor(0.1);
  EXPECT_EQ(Scale(), vec3(0)) << "shrunk away by 0.4 s";
}

TEST_F(ScissorTest, ANewPressCancelsTheFlyOut) {
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  Mouse(RawInputEvent::MouseMove(At({8, 6})));
  Mouse(RawInputEvent::MouseUp(At({8, 6})));
  Frames(6);
  Mouse(RawInputEvent::MouseDown(At({-4, 3})));
  const vec3 press = scissor->transform()->position();
  EXPECT_NEAR(glm::distance(press, vec3(-4, 3, 0)), 0, 1e-3);
  // Half a second outlasts the 0.4 s fly-out, so a tween left running from the old release would
  // have moved or shrunk the scissor by now.
  RunFor(0.5);
  EXPECT_EQ(Scale(), vec3(1));
  EXPECT_EQ(scissor->transform()->position(), press);
}

TEST_F(ScissorTest, APressOverAButtonShowsNothingUntilTheNextPress) {
  const vec3 before = scissor->transform()->position();
  Mouse(RawInputEvent::MouseDown(ui->resetBtn->GetComponent<RectTransform>()->screenCenter()));
  EXPECT_TRUE(scissor->IsTouchInUI);
  Mouse(RawInputEvent::MouseMove(At({6, 6})));
  Mouse(RawInputEvent::MouseUp(At({6, 6})));
  RunFor(0.5);
  EXPECT_EQ(Scale(), vec3(0));
  EXPECT_EQ(Line(), (std::vector<vec3>{vec3(0), vec3(0)}));
  EXPECT_EQ(scissor->transform()->position(), before) << "no fly-out";
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  EXPECT_FALSE(scissor->IsTouchInUI);
  EXPECT_EQ(Scale(), vec3(1));
}

TEST_F(ScissorTest, PausedPressingOrLockedItTakesNoInput) {
  struct Row {
    const char* what;
    std::function<void()> make;
  };
  const Row kRows[] = {{"paused", [&] { gm->isPause = true; }},
                       {"waiting for a release", [&] { scissor->isPressing = true; }},
                       {"locked", [&] { scissor->Lock(); }}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    // The framework has already run SetUp once and runs TearDown again after the loop, so both
    // must bear being repeated. Setting up here gives each row a game without the previous row's
    // block.
    SetUp();
    row.make();
    Mouse(RawInputEvent::MouseDown(At({0, 6})));
    Mouse(RawInputEvent::MouseMove(At({8, 6})));
    EXPECT_EQ(Scale(), vec3(0));
    EXPECT_EQ(Line(), (std::vector<vec3>{vec3(0), vec3(0)}));
    Mouse(RawInputEvent::MouseUp(At({8, 6})));
    TearDown();
  }
}

// The Next button's press comes while the game is paused and its release
// after the pause has ended: the scissor saw no press and shows nothing.
TEST_F(ScissorTest, AReleaseWhosePressItDidNotTakeShowsNothing) {
  // A complete swipe comes first, so any press or position remembered from it would show in the
  // checks below.
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  Mouse(RawInputEvent::MouseUp(At({4, 6})));
  RunFor(0.5);
  ASSERT_EQ(Scale(), vec3(0));
  const vec3 before = scissor->transform()->position();
  gm->isPause = true;
  Mouse(RawInputEvent::MouseDown(At({-6, 2})));
  gm->isPause = false;
  Mouse(RawInputEvent::MouseMove(At({6, 2})));
  EXPECT_EQ(Scale(), vec3(0)) << "no drag of a press it never took";
  EXPECT_EQ(Line(), (std::vector<vec3>{vec3(0), vec3(0)}));
  Mouse(RawInputEvent::MouseUp(At({6, 2})));
  RunFor(0.5);
  EXPECT_EQ(Scale(), vec3(0));
  EXPECT_EQ(scissor->transform()->position(), before) << "no fly-out";
}

TEST_F(ScissorTest, WithTwoFingersItFollowsTheSecond) {
  Application::platform = RuntimePlatform::Android;
  input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Began, At({0, 6})));
  Frame();
  const vec3 press = scissor->transform()->position();
  input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Stationary, At({0, 6})));
  input().Queue(RawInputEvent::TouchEvent(1, TouchPhase::Began, At({10, 6})));
  Frame();
  EXPECT_NEAR(Blade(scissor->up), 15, 1e-2);
  EXPECT_EQ(scissor->transform()->position(), press);
  input().Queue(RawInputEvent::TouchEvent(1, TouchPhase::Moved, At({-20, 6})));
  Frame();
  EXPECT_NEAR(Blade(scissor->up), 30, 1e-2);
  EXPECT_LT(scissor->MouseWorldPosition.x, -19);
  // The second finger lifts: back to the first.
  input().Queue(RawInputEvent::TouchEvent(1, TouchPhase::Ended, At({-20, 6})));
  // After these frames the swipe is measured to the first finger again. That finger still rests on
  // the press point, so the length and the opening are both 0.
  Frame();
  Frame();
  EXPECT_NEAR(Blade(scissor->up), 0, 1e-2);
}

TEST_F(ScissorTest, UnlockedWhileHeldItWaitsForTheReleaseAndATenthOfASecond) {
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  scissor->Lock();
  EXPECT_EQ(Scale(), vec3(0));
  EXPECT_FALSE(scissor->isActiveScissor);
  EXPECT_TRUE(gm->isPause);
  EXPECT_EQ(Line(), (std::vector<vec3>{vec3(0), vec3(0)}));
  // Unlocking ends the pause at once, but the pointer is still down, so the scissor stays inactive
  // with isPressing set until the release.
  scissor->UnLock();
  EXPECT_FALSE(gm->isPause);
  EXPECT_TRUE(scissor->isPressing);
  EXPECT_FALSE(scissor->isActiveScissor);
  Mouse(RawInputEvent::MouseMove(At({8, 6})));
  EXPECT_EQ(Scale(), vec3(0));
  Mouse(RawInputEvent::MouseUp(At({8, 6})));
  // The two runs bracket the delay: 0.05 s is short of a tenth of a second, and 0.05 + 0.07 = 0.12
  // s is past it.
  RunFor(0.05);
  EXPECT_TRUE(scissor->isPressing);
  RunFor(0.07);
  EXPECT_FALSE(scissor->isPressing);
  EXPECT_TRUE(scissor->isActiveScissor);
  Mouse(RawInputEvent::MouseDown(At({0, 6})));
  EXPECT_EQ(Scale(), vec3(1));

  // Unlocked with the pointer up it is ready at once.
  Mouse(RawInputEvent::MouseUp(At({0, 6})));
  scissor->Lock();
  scissor->UnLock();
  EXPECT_TRUE(scissor->isActiveScissor);
  EXPECT_FALSE(scissor->isPressing);
}

}  // namespace
}  // namespace pincut::gametest
