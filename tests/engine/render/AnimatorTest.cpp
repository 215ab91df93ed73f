/*
 * Steps small scenes at 60 frames a second and checks what an Animator does with keyframes, events
 * and states. PuncherRig plays one looping clip that moves a child and raises an event, which is
 * offered to the object's components in the order they were added until one returns true.
 * SpringRig has three states joined by transitions that depend on a bool parameter or on the
 * clip's end. Both rigs fill in the animator before its object becomes active in the scene, so it
 * starts with its clips in place.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"

using namespace pincut;

namespace {
constexpr float kFrame = 1.0f / 60;

// Answers the one function its class declares, and counts when.
struct Fist : Component {
  int hits = 0;
  // Stays -1 until the first hit, so a missed event cannot pass for a frame number.
  int64_t firstFrame = -1;
  bool OnAnimationEvent(std::string_view function) override {
    if (function != "OutHit") return false;
    if (hits++ == 0) firstFrame = Time::frameCount();
    return true;
  }
};

// Declares nothing: must be passed over.
struct Bystander : Component {
  int offered = 0;
  bool OnAnimationEvent(std::string_view) override {
    ++offered;
    return false;
  }
};

AnimationClip PunchClip() {
  AnimationClip clip;
  clip.name = "Punch";
  clip.length = 1;
  clip.loop = true;
  // The track finds its target by name: "punch" has to match the child that PuncherRig creates.
  // The fist goes out to x = 1 at 0.5 s and is back at 0 when the loop restarts.
  clip.tracks = {{"punch", AnimatedProperty::LocalPosition, {{0, vec3(0)}, {0.5f, vec3(1, 0, 0)}, {1, vec3(0)}}}};
  // At speed 1 the time 0.51 lies between frame 30 (0.5 s) and frame 31 (0.5167 s), so rounding in
  // the summed time does not change the frame it fires on.
  clip.events = {{0.51f, "OutHit"}};
  return clip;
}

struct PuncherRig {
  Scene scene;
  SceneObject* root = nullptr;
  Transform* fist = nullptr;
  Animator* animator = nullptr;

  explicit PuncherRig(float speed) {
    auto owner = SceneObject::Create("Puncher");
    root = owner.get();
    auto child = SceneObject::Create("punch");
    child->transform()->SetParent(root->transform(), false);
    fist = child->transform();
    animator = root->AddComponent<Animator>();
    animator->speed = speed;
    animator->clips = {PunchClip()};
    // Adopted last, when the child, speed and clip are all set.
    scene.Adopt(owner);
  }
};

}  // namespace

TEST(Animator, EventCallsItsFunctionOnTheFrameItsTimeIsPassed) {
  struct Case {
    float speed;
    int64_t frame;  // 0.51 s of clip time at 1/60 s per frame
    int hitsIn180Frames;
  };
  // Speed 1 needs 30.6 frames to reach 0.51 s, hence frame 31, and passes it three times in 3 s.
  // Speed 2 needs 15.3 and covers six loops. Speed 0.5 needs 61.2 and ends at 1.5 s, just short of
  // a second hit at 1.51.
  for (const Case& c : {Case{1, 31, 3}, Case{2, 16, 6}, Case{0.5f, 62, 1}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    PuncherRig rig(c.speed);
    auto* bystander = rig.root->AddComponent<Bystander>();
    auto* fist = rig.root->AddComponent<Fist>();
    for (int i = 0; i < 180; ++i) rig.scene.Tick(kFrame);
    EXPECT_EQ(fist->firstFrame, c.frame);
    EXPECT_EQ(fist->hits, c.hitsIn180Frames);
    EXPECT_EQ(bystander->offered, c.hitsIn180Frames);  // asked first, declined
  }
}

TEST(Animator, PlaybackSpeedCanChangeWhilePlaying) {
  PuncherRig rig(1);
  auto* fist = rig.root->AddComponent<Fist>();
  for (int i = 0; i < 15; ++i) rig.scene.Tick(kFrame);  // 0.25 s in
  rig.animator->speed = 2;
  // Seven of these frames reach only 0.4833 s, so the event falls on the eighth, frame 15 + 8 =
  // 23.
  for (int i = 0; i < 8; ++i) rig.scene.Tick(kFrame);  // 0.25 + 8/30 = 0.5167
  EXPECT_EQ(fist->firstFrame, 23);
  rig.animator->speed = 0;
  const float held = rig.animator->stateTime();
  for (int i = 0; i < 30; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(rig.animator->stateTime(), held);
}

TEST(Animator, KeyframesMoveTheChildAtThePath) {
  PuncherRig rig(1);
  // Handles the clip's event, which would otherwise be logged as an error.
  rig.root->AddComponent<Fist>();
  EXPECT_EQ(rig.fist->localPosition(), vec3(0));
  // 15 frames are 0.25 s, halfway to the key at 0.5 s, so x is 0.5; 15 more reach that key.
  for (int i = 0; i < 15; ++i) rig.scene.Tick(kFrame);
  EXPECT_NEAR(rig.fist->localPosition().x, 0.5f, 1e-3f);
  for (int i = 0; i < 15; ++i) rig.scene.Tick(kFrame);
  EXPECT_NEAR(rig.fist->localPosition().x, 1.0f, 1e-3f);
  for (int i = 0; i < 45; ++i) rig.scene.Tick(kFrame);  // 1.25 s: looped round
  EXPECT_NEAR(rig.fist->localPosition().x, 0.5f, 1e-3f);
}

TEST(Animator, AnEventNobodyHandlesIsReportedOnce) {
  LogCapture log;
  PuncherRig rig(1);
  auto* bystander = rig.root->AddComponent<Bystander>();
  // One second passes 0.51 s once, so there is one offer and one report, which must name both the
  // event and the object.
  for (int i = 0; i < 60; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(bystander->offered, 1);
  const auto errors = log.Texts(LogChannel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("OutHit"), std::string::npos);
  EXPECT_NE(errors[0].find("Puncher"), std::string::npos);
}

TEST(Animator, OnlyTheFirstComponentThatHandlesItIsCalled) {
  PuncherRig rig(1);
  auto* first = rig.root->AddComponent<Fist>();
  auto* second = rig.root->AddComponent<Fist>();
  for (int i = 0; i < 60; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 0);
}

TEST(Animator, EventsAtTheStartFireAsTheStateBegins) {
  PuncherRig rig(1);
  rig.animator->clips[0].events = {{0, "OutHit"}};
  rig.root->SetActive(false);
  rig.root->SetActive(true);  // restarts the animator with the edited clip
  // Added after the restart, yet it still gets the event at time 0, so that event fires in the
  // first Tick and not during SetActive.
  auto* fist = rig.root->AddComponent<Fist>();
  rig.scene.Tick(kFrame);
  EXPECT_EQ(fist->hits, 1);
  // 61 ticks in all come to 1.0167 s, which passes the start of one further loop.
  for (int i = 0; i < 60; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(fist->hits, 2);  // and again at the start of the next loop
}

TEST(Animator, HandlerThatHidesItsObjectStopsThePlayback) {
  struct Hider : Component {
    int calls = 0;
    bool OnAnimationEvent(std::string_view) override {
      ++calls;
      gameObject()->SetActive(false);
      return true;
    }
  };
  PuncherRig rig(4);
  rig.animator->clips[0].events = {{0.2f, "A"}, {0.3f, "B"}};
  auto* hider = rig.root->AddComponent<Hider>();
  // At speed 4 these frames would cover two loops, with A and B in each. One call shows that
  // nothing fires once A's handler has hidden the object.
  for (int i = 0; i < 30; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(hider->calls, 1);
  EXPECT_FALSE(rig.root->activeSelf());
}

namespace {
// A spring: squashes while "isSpring" is on, stands again when it goes off.
struct SpringRig {
  Scene scene;
  SceneObject* spring = nullptr;
  Animator* animator = nullptr;

  SpringRig() {
    spring = scene.CreateObject("Spring");
    // Kept inactive while the animator is filled in; the SetActive(true) at the end starts it in
    // Idle, the first state.
    spring->SetActive(false);
    animator = spring->AddComponent<Animator>();
    animator->parameters = {{"isSpring", false}};
    // A single key still sets the scale, so entering Idle brings the spring back to 1 from any
    // other state.
    AnimationClip idle{"Idle", 1, true, {{"", AnimatedProperty::LocalScale, {{0, vec3(1)}}}}, {}};
    AnimationClip squash{
        "Squash", 0.1f, false, {{"", AnimatedProperty::LocalScale, {{0, vec3(1)}, {0.1f, vec3(1, 0.5f, 1)}}}}, {}};
    AnimationClip pop{"Pop", 0.25f, false, {{"", AnimatedProperty::LocalScale, {{0, vec3(1, 1.5f, 1)}}}}, {}};
    animator->clips = {idle, squash, pop};
    animator->states = {{"Idle", "Idle", 1}, {"Spring", "Squash", 1}, {"Pop", "Pop", 1}};
    // The last flag makes a transition wait for its clip's end, as for Pop; the two with
    // "isSpring" fire as soon as the parameter has the given value.
    animator->transitions = {{"Idle", "Spring", "isSpring", true, false},
                             {"Spring", "Idle", "isSpring", false, false},
                             {"Pop", "Idle", "", true, true}};
    spring->SetActive(true);
  }
};
}  // namespace

TEST(Animator, BoolParametersDriveTheStates) {
  SpringRig rig;
  EXPECT_EQ(rig.animator->currentState(), "Idle");
  EXPECT_FALSE(rig.animator->GetBool("isSpring"));
  rig.scene.Tick(kFrame);

  rig.animator->SetBool("isSpring", true);
  EXPECT_TRUE(rig.animator->GetBool("isSpring"));
  // 12 frames are 0.2 s, twice the squash clip's length, so a clip that looped or reset would not
  // read 0.5.
  for (int i = 0; i < 12; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(rig.animator->currentState(), "Spring");
  EXPECT_NEAR(rig.spring->transform()->localScale().y, 0.5f, 1e-4f);  // held at the clip's end

  rig.animator->SetBool("isSpring", false);
  // One tick is enough both to change state and to apply Idle's pose.
  rig.scene.Tick(kFrame);
  EXPECT_EQ(rig.animator->currentState(), "Idle");
  EXPECT_NEAR(rig.spring->transform()->localScale().y, 1.0f, 1e-4f);
}

TEST(Animator, AtEndTransitionWaitsForTheClip) {
  SpringRig rig;
  rig.animator->Play("Pop");
  // Play applies the new state's pose at once, before a Tick.
  EXPECT_NEAR(rig.spring->transform()->localScale().y, 1.5f, 1e-4f);
  // Pop lasts 0.25 s, or 15 frames. 14 frames are short of it and 17 are past it, which leaves a
  // frame either side for rounding.
  for (int i = 0; i < 14; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(rig.animator->currentState(), "Pop");
  for (int i = 0; i < 3; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(rig.animator->currentState(), "Idle");
}

TEST(Animator, UnknownNamesAreReportedAndChangeNothing) {
  SpringRig rig;
  // Two errors are expected, one from SetBool and one from Play, so GetBool on an unknown name
  // returns false without a report.
  LogCapture log;
  rig.animator->SetBool("isSprung", true);
  EXPECT_FALSE(rig.animator->GetBool("isSprung"));
  rig.animator->Play("Jump");
  EXPECT_EQ(rig.animator->currentState(), "Idle");
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 2u);
}

TEST(Animator, ReactivationStartsOverFromTheDefaults) {
  SpringRig rig;
  rig.animator->SetBool("isSpring", true);
  for (int i = 0; i < 3; ++i) rig.scene.Tick(kFrame);
  EXPECT_EQ(rig.animator->currentState(), "Spring");
  // Three frames are 0.05 s, so the squash is cut off midway. Reactivation must reset state,
  // parameter and scale with no Tick in between.
  rig.spring->SetActive(false);
  rig.spring->SetActive(true);
  EXPECT_EQ(rig.animator->currentState(), "Idle");
  EXPECT_FALSE(rig.animator->GetBool("isSpring"));
  EXPECT_NEAR(rig.spring->transform()->localScale().y, 1.0f, 1e-4f);
}
