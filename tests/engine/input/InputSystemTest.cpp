/*
 * Tests the way from raw input events to what the game reads. Events are queued directly or by a
 * script, a tick of the scene takes them in, and the static Input calls, the buttons and the text
 * field are checked after that frame. The main rule under test is that a press and its release
 * show in separate frames, each with its own position, even when both were queued before one tick.
 * Further cases cover phones, where the first finger acts as the mouse, and a scene that has no
 * input system.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

using namespace pincut;

namespace {

// The platform and the press resolver are static and outlive a test, so both are put back here;
// otherwise a phone test would change how the next one reads its mouse.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::platform = RuntimePlatform::Desktop; }
  void TearDown() override {
    Application::platform = RuntimePlatform::Desktop;
    ScriptedInput::SetPressResolver(nullptr);
  }
  void Frame() { scene.Tick(1.0f / 60); }
  // A script's lines start with the frame they play in, counted from 1. A failed ASSERT returns
  // from Play alone, so the test body goes on without a script attached.
  void Play(const char* script) {
    const ScriptParseResult r = ScriptedInput::Parse(script, "test.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    ScriptedInput::Attach(scene, r.script);
  }
  // A 200 x 100 button in the middle of a canvas on the 540 x 960 screen: its
  // screen rect is 220..320 x 455..505.
  Button* PlayButton() {
    SceneObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = scene.CreateObject("Play", canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    // These 200 x 100 units cover 100 x 50 pixels, so the canvas is drawn at half size here. Its
    // centre, 270 480, is the point the scripts below press.
    rt->size = vec2(200, 100);
    rt->SetAnchoredPosition(vec2(0));
    o->AddComponent<Image>();
    return o->AddComponent<Button>();
  }

  Scene scene;
  // Asking for the system is what puts it in the scene. It must stay declared after `scene`, since
  // members are initialized in the order of their declaration.
  InputSystem& input = scene.System<InputSystem>();
};

struct PrimaryPointer {
  bool down, held, up;
  vec2 position;
};
// Reads the state that the last tick left behind, so call it after the frame to be checked. The
// position's z is dropped.
PrimaryPointer Read() {
  return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
          vec2(Input::mousePosition())};
}
void ExpectPointer(PrimaryPointer actual, PrimaryPointer expected, const std::string& when) {
  EXPECT_EQ(actual.down, expected.down) << when;
  EXPECT_EQ(actual.held, expected.held) << when;
  EXPECT_EQ(actual.up, expected.up) << when;
  EXPECT_EQ(actual.position, expected.position) << when;
}

}  // namespace

TEST_F(InputTest, MouseButtonGoesDownIsHeldAndComesUpInItsOwnFrames) {
  input.Queue(RawInputEvent::MouseDown(vec2(10, 20)));
  Frame();
  ExpectPointer(Read(), {true, true, false, {10, 20}}, "pressed");
  Frame();
  ExpectPointer(Read(), {false, true, false, {10, 20}}, "held");
  // Nothing separates two moves of a held button, so one frame takes both and shows only the last
  // position.
  input.Queue(RawInputEvent::MouseMove(vec2(30, 40)));
  input.Queue(RawInputEvent::MouseMove(vec2(50, 60)));
  Frame();
  ExpectPointer(Read(), {false, true, false, {50, 60}}, "dragged");
  input.Queue(RawInputEvent::MouseUp(vec2(70, 80)));
  Frame();
  ExpectPointer(Read(), {false, false, true, {70, 80}}, "released");
  Frame();
  ExpectPointer(Read(), {false, false, false, {70, 80}}, "after");
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(7));  // no such button: no input, no crash
}

TEST_F(InputTest, AQuickTapStillShowsItsDownAndItsUp) {
  // Down, up and a move queued between two frames: one change per frame.
  input.Queue(RawInputEvent::MouseDown(vec2(1, 1)));
  input.Queue(RawInputEvent::MouseUp(vec2(2, 2)));
  input.Queue(RawInputEvent::MouseMove(vec2(3, 3)));
  Frame();
  ExpectPointer(Read(), {true, true, false, {1, 1}}, "first frame");
  Frame();
  ExpectPointer(Read(), {false, false, true, {2, 2}}, "second frame: the release where it was");
  Frame();
  ExpectPointer(Read(), {false, false, false, {3, 3}}, "third frame: the move after it");

  // Touches spread over frames in the same way. The lifted finger stays in the list for its Ended
  // frame and is gone in the next, where the count falls to 0.
  input.Queue(RawInputEvent::TouchEvent(4, TouchPhase::Began, vec2(5, 5)));
  input.Queue(RawInputEvent::TouchEvent(4, TouchPhase::Ended, vec2(6, 6)));
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, vec2(6, 6));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A flick: the press, the drag and the release all between two frames (a
// mouse does it in 5 ms, a finger often). The press frame must say where the
// press was and the release frame where the release was, or the swipe is a
// point.
TEST_F(InputTest, AFlickInsideOneFrameKeepsItsPressAndReleasePositions) {
  using E = RawInputEvent;
  // Each case needs as many `queued` lists as `frames`, because one index walks both. An empty
  // list queues nothing and lets the events still waiting play out. In the second case the move
  // waits behind the press, then frame 2 takes it together with the release, so the pointer goes
  // from 50 straight to 490.
  const struct {
    const char* name;
    std::vector<std::vector<E>> queued;  // the events queued before each frame
    std::vector<PrimaryPointer> frames;
  } cases[] = {
      {"down, move and up in one frame",
       {{E::MouseDown({50, 479}), E::MouseMove({270, 479}), E::MouseMove({490, 479}), E::MouseUp({490, 479})}, {}, {}},
       {{true, true, false, {50, 479}}, {false, false, true, {490, 479}}, {false, false, false, {490, 479}}}},
      {"down and move in one frame, up in the next",
       {{E::MouseDown({50, 479}), E::MouseMove({490, 479})}, {E::MouseUp({490, 479})}, {}},
       {{true, true, false, {50, 479}}, {false, false, true, {490, 479}}, {false, false, false, {490, 479}}}},
      {"moves after a release wait too",
       {{E::MouseDown({1, 1})}, {E::MouseUp({2, 2}), E::MouseMove({3, 3})}, {}},
       {{true, true, false, {1, 1}}, {false, false, true, {2, 2}}, {false, false, false, {3, 3}}}},
      {"moves of a held button go on at once",
       {{E::MouseDown({1, 1})}, {E::MouseMove({2, 2}), E::MouseMove({3, 3})}, {E::MouseUp({4, 4})}},
       {{true, true, false, {1, 1}}, {false, true, false, {3, 3}}, {false, false, true, {4, 4}}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so no event left waiting and no pointer position carries over
    // from the one before.
    Scene fresh;
    InputSystem& in = fresh.System<InputSystem>();
    for (size_t f = 0; f < c.frames.size(); ++f) {
      for (const E& e : c.queued[f]) in.Queue(e);
      fresh.Tick(1.0f / 60);
      ExpectPointer(Read(), c.frames[f], "frame " + std::to_string(f + 1));
    }
  }
}

TEST_F(InputTest, AFingerFlickInsideOneFrameKeepsItsPositionsToo) {
  // The touches must read the same on both platforms; only on the phone does the mouse position
  // have to follow them.
  for (const bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "on a phone" : "on the desktop");
    Application::platform = phone ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    Scene fresh;
    InputSystem& in = fresh.System<InputSystem>();
    in.Queue(RawInputEvent::TouchEvent(2, TouchPhase::Began, {50, 479}));
    in.Queue(RawInputEvent::TouchEvent(2, TouchPhase::Moved, {490, 479}));
    in.Queue(RawInputEvent::TouchEvent(2, TouchPhase::Ended, {490, 479}));
    // The move gets no frame of its own: Began still shows 50, and the next frame is already Ended
    // at 490.
    const struct {
      TouchPhase phase;
      vec2 position;
    } frames[] = {{TouchPhase::Began, {50, 479}}, {TouchPhase::Ended, {490, 479}}};
    for (auto& x : frames) {
      fresh.Tick(1.0f / 60);
      ASSERT_EQ(Input::touchCount(), 1);
      EXPECT_EQ(Input::GetTouch(0).phase, x.phase);
      EXPECT_EQ(Input::GetTouch(0).position, x.position);
      if (phone) {
        EXPECT_EQ(vec2(Input::mousePosition()), x.position) << "the primary pointer follows";
      }
    }
  }
}

TEST_F(InputTest, TouchesKeepTheirOrderAndPhases) {
  Play(
      "1 touch 7 began 100 100\n"
      "2 touch 3 began 200 200\n"
      "3 touch 7 moved 110 90\n"
      "4 touch 7 ended 110 90\n");
  // Describes the touch at index 0 after each frame. Finger 7 holds that place while it is down
  // and during its Ended frame; in frame 5 it is gone and finger 3 moves up from index 1. The
  // delta counts from the frame before, so the move from (100, 100) to (110, 90) gives (10, -10),
  // and lifting at the same point gives (0, 0).
  struct Expected {
    int count;
    int finger0;
    TouchPhase phase0;
    vec2 delta0;
  } frames[] = {
      {1, 7, TouchPhase::Began, {0, 0}}, {2, 7, TouchPhase::Stationary, {0, 0}}, {2, 7, TouchPhase::Moved, {10, -10}},
      {2, 7, TouchPhase::Ended, {0, 0}}, {1, 3, TouchPhase::Stationary, {0, 0}},
  };
  for (int f = 0; f < 5; ++f) {
    Frame();
    const Expected& x = frames[f];
    ASSERT_EQ(Input::touchCount(), x.count) << "frame " << f + 1;
    EXPECT_EQ(Input::GetTouch(0).fingerId, x.finger0) << "frame " << f + 1;
    EXPECT_EQ(Input::GetTouch(0).phase, x.phase0) << "frame " << f + 1;
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, x.delta0) << "frame " << f + 1;
  }
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);  // out of range: an empty touch
  EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
  // On the desktop, touches are not the mouse.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, OnAPhoneThePrimaryPointerIsTheFirstFinger) {
  Application::platform = RuntimePlatform::Android;
  // The system's own mouse copy of a touch: ignored on a phone.
  input.Queue(RawInputEvent::MouseDown(vec2(1, 1)));
  Play(
      "2 touch 0 began 100 200\n"
      "3 touch 1 began 400 800\n"  // a second finger neither presses nor takes the pointer
      "4 touch 0 moved 120 210\n"
      "4 touch 1 moved 420 820\n"
      "5 touch 0 ended 130 220\n"  // the first finger lifts while the second stays
      "7 touch 1 ended 420 820\n"
      "8 touch 2 began 50 60\n");
  // One row per frame. Frame 1 stays at the origin because the mouse event is ignored. From frame
  // 5 on the pointer rests where finger 0 lifted, although finger 1 is still down until frame 7,
  // and only the new finger in frame 8 presses again.
  const PrimaryPointer expected[] = {
      {false, false, false, {0, 0}},
      {true, true, false, {100, 200}},
      {false, true, false, {100, 200}},
      {false, true, false, {120, 210}},
      {false, false, true, {130, 220}},
      {false, false, false, {130, 220}},  // the second finger is still down: no press of its own
      {false, false, false, {130, 220}},
      {true, true, false, {50, 60}},
  };
  for (int f = 0; f < 8; ++f) {
    Frame();
    ExpectPointer(Read(), expected[f], "frame " + std::to_string(f + 1));
  }
  // Finger 2 began in the last frame and was never lifted, so it is the one touch left.
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, PhoneButtonsArePressedByFingersAndAskedByFingerId) {
  Application::platform = RuntimePlatform::IPhonePlayer;
  Button* button = PlayButton();
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  Play(
      "1 touch 5 began 270 480\n"
      "2 touch 5 ended 270 480\n"
      "3 press Canvas/Play\n");  // a scripted press is finger 0 on a phone
  Frame();
  // The question is asked with the finger's own id, 5, and not with its index in the list, so
  // asking for finger 0 below says no.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId));
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());  // the primary pointer is that finger
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
  Frame();
  // The press began in frame 1, but the click counts only now that the finger has lifted over the
  // button.
  EXPECT_EQ(presses, 1);
  Frame();
  Frame();
  // The scripted press takes two frames, down in frame 3 and up in frame 4, which brings the
  // second click.
  EXPECT_EQ(presses, 2);
}

TEST_F(InputTest, ScriptedPressesFindTheButtonByName) {
  Button* button = PlayButton();
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  Play(
      "1 down 270 480\n"
      "2 up 270 480\n"
      "3 press Canvas/Play\n"
      "5 press Canvas/Nothing Here\n"
      "7 press Custom\n");
  // Set after the script was attached and still used by it, so names are looked up when a press
  // plays and not when the script is parsed. "Custom" gives (300, 500), which lies inside the
  // button's 220..320 x 455..505 and therefore clicks it too.
  ScriptedInput::SetPressResolver([](const std::string& name) -> std::optional<vec2> {
    if (name == "Custom") return vec2(300, 500);
    return EventSystem::ScreenCenterOf(*Scene::Active(), name);
  });
  Frame();
  EXPECT_EQ(presses, 0);  // a press counts on the release
  Frame();
  EXPECT_EQ(presses, 1);
  Frame();
  // Frame 3 is the down half of the named press, placed at the button's centre; its click comes
  // with the release in frame 4.
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), vec3(270, 480, 0));
  Frame();
  EXPECT_EQ(presses, 2);

  // Opened just before frame 5, so it sees the error of the press whose name matches no object.
  LogCapture log;
  Frame();
  Frame();
  EXPECT_EQ(presses, 2);
  EXPECT_FALSE(Input::GetMouseButton(0));  // nothing left held down
  ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  // The error names the script's line, which is the fourth, and not the frame, which is 5.
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("test.txt:4"), std::string::npos);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("Canvas/Nothing Here"), std::string::npos);

  Frame();
  Frame();
  // Frames 7 and 8 play the "Custom" press, which also shows that the failed one before it did not
  // stop the script.
  EXPECT_EQ(presses, 3);
  EXPECT_TRUE(input.isScriptDone());
}

TEST_F(InputTest, EscapeAndTypingReachTheGameAndTheFocusedField) {
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* o = scene.CreateObject("Field", canvas->transform());
  o->AddComponent<RectTransform>()->size = vec2(400, 100);
  o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });

  // One script line gives both halves of the key: down in frame 1 and up in frame 2.
  Play("1 key escape\n");
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  // A click gives the field its focus, and it needs two frames because the down and the up do not
  // share one. Text queued before that would find no focused field.
  input.Queue(RawInputEvent::MouseDown(vec2(270, 480)));
  input.Queue(RawInputEvent::MouseUp(vec2(270, 480)));
  Frame();
  Frame();
  ASSERT_TRUE(field->isFocused());
  // Both pieces of text arrive in the same frame, so inputString joins them in the order they were
  // queued.
  input.Queue(RawInputEvent::TextInput("1"));
  input.Queue(RawInputEvent::TextInput("0"));
  Frame();
  EXPECT_EQ(Input::inputString(), "10");
  // Order matters within the queue: Backspace takes the 0 off "10", the 5 then makes "15", and
  // Return ends the edit, which reports the text and drops the focus.
  input.Queue(RawInputEvent::KeyDown(KeyCode::Backspace));
  input.Queue(RawInputEvent::TextInput("5"));
  input.Queue(RawInputEvent::KeyUp(KeyCode::Backspace));
  input.Queue(RawInputEvent::KeyDown(KeyCode::Return));
  Frame();
  Frame();
  EXPECT_EQ(field->text, "15");
  EXPECT_EQ(ended, "15");
  EXPECT_FALSE(field->isFocused());
}

// This scene never asks for an InputSystem, so the static calls have nothing to read and must
// answer with plain defaults instead of failing.
TEST(InputWithoutSystem, ReadsAsNoInput) {
  Scene scene;
  scene.Tick(1.0f / 60);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), vec3(0));
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}
