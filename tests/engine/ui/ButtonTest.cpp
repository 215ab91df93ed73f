/*
 * Sends pointer presses through a small UI scene and checks what a Button does with them: when a
 * press counts, how the image is tinted, and how listeners and content calls run. Positions are
 * given in canvas units, and UiTestScene's Down, Move, Up and Click pass them on as pointer input.
 * The first test is a table in which each row replays its steps on two fresh buttons. The rest
 * follow one button through failing listeners, its own destruction and calls made by method name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/Log.h"

using namespace pincut;
using pincut::test::UiTestScene;

namespace {
constexpr int kMouse = EventSystem::kMousePointerId;
// The first two are the centres of buttons A and B; the third lies on neither.
const vec2 kOnA(300, 500), kOnB(700, 500), kNowhere(540, 1500);

struct Step {
  char kind;  // 'D'own, 'M'ove, 'U'p, or 'X' to run the row's change
  vec2 at;
  // Fingers use ids from 0 upwards here. Steps with different ids are separate presses that may
  // overlap in time.
  int pointer = kMouse;
};
}  // namespace

TEST(Button, PressCountsOnlyWhenDownAndUpLandOnTheSameButton) {
  struct Row {
    const char* name;
    std::vector<Step> steps;
    // Must be set in a row that has an 'X' step, since calling an empty std::function throws. Rows
    // without 'X' leave it null.
    std::function<void(Button*)> change;  // applied to A at 'X'
    int pressesA, pressesB;
  } rows[] = {
      {"down and up on A", {{'D', kOnA}, {'U', kOnA}}, nullptr, 1, 0},
      {"down on A, up on B", {{'D', kOnA}, {'U', kOnB}}, nullptr, 0, 0},
      {"down on B, up on A", {{'D', kOnB}, {'U', kOnA}}, nullptr, 0, 0},
      {"down beside the buttons, up on A", {{'D', kNowhere}, {'U', kOnA}}, nullptr, 0, 0},
      {"down on A, up beside", {{'D', kOnA}, {'U', kNowhere}}, nullptr, 0, 0},
      {"slides off A and back", {{'D', kOnA}, {'M', kOnB}, {'M', kOnA}, {'U', kOnA}}, nullptr, 1, 0},
      {"up on A's very edge", {{'D', kOnA}, {'U', vec2(399, 549)}}, nullptr, 1, 0},
      {"two fingers, one per button", {{'D', kOnA, 0}, {'D', kOnB, 1}, {'U', kOnA, 0}, {'U', kOnB, 1}}, nullptr, 1, 1},
      {"fingers swap buttons", {{'D', kOnA, 0}, {'D', kOnB, 1}, {'U', kOnB, 0}, {'U', kOnA, 1}}, nullptr, 0, 0},
      {"A stops accepting presses while held",
       {{'D', kOnA}, {'X', {}}, {'U', kOnA}},
       [](Button* a) { a->interactable = false; },
       0,
       0},
      {"A is hidden while held",
       {{'D', kOnA}, {'X', {}}, {'U', kOnA}},
       [](Button* a) { a->gameObject()->SetActive(false); },
       0,
       0},
      {"A is disabled while held",
       {{'D', kOnA}, {'X', {}}, {'U', kOnA}},
       [](Button* a) { a->SetEnabled(false); },
       0,
       0},
      {"A never accepts presses",
       {{'X', {}}, {'D', kOnA}, {'U', kOnA}},
       [](Button* a) { a->interactable = false; },
       0,
       0},
  };
  for (const Row& row : rows) {
    // A new scene for each row, because a change made at 'X' or a pointer still held would carry
    // over into the next one.
    UiTestScene ui;
    // A covers x 200 to 400 and y 450 to 550, so the edge row's release at (399, 549) is one unit
    // inside the corner.
    Button* a = ui.ButtonAt("A", vec2(300, 500), vec2(200, 100));
    Button* b = ui.ButtonAt("B", vec2(700, 500), vec2(200, 100));
    int pressesA = 0, pressesB = 0;
    a->onClick.AddListener([&] { ++pressesA; });
    b->onClick.AddListener([&] { ++pressesB; });
    for (const Step& s : row.steps) {
      if (s.kind == 'D') ui.Down(s.at, s.pointer);
      if (s.kind == 'M') ui.Move(s.at, s.pointer);
      if (s.kind == 'U') ui.Up(s.at, s.pointer);
      // The step's position is not used for 'X'; only the row's change runs.
      if (s.kind == 'X') row.change(a);
    }
    EXPECT_EQ(pressesA, row.pressesA) << row.name;
    EXPECT_EQ(pressesB, row.pressesB) << row.name;
  }
}

TEST(Button, PressFeedbackTintsOverTheGamesColour) {
  UiTestScene ui;
  Button* button = ui.ButtonAt("Switch", kOnA, vec2(200, 100));
  auto* image = button->gameObject()->GetComponent<Image>();
  image->color = Color(0, 1, 0, 1);  // painted "on"
  ui.Down(kOnA);
  EXPECT_TRUE(button->isPressed());
  // The pressed tint multiplies the colour: green goes from 1 to 0.78 and the zeros stay 0. Only
  // the drawn colour changes, so `color` still holds what the game painted.
  EXPECT_EQ(image->drawColor(), Color(0, 0.78f, 0, 1));
  EXPECT_EQ(image->color, Color(0, 1, 0, 1));
  ui.Up(kOnA);
  EXPECT_EQ(image->drawColor(), Color(0, 1, 0, 1));

  button->interactable = false;
  ui.Frame();
  // The tint for a button that takes no presses also halves alpha, unlike the pressed one.
  EXPECT_EQ(image->drawColor(), Color(0, 0.78f, 0, 0.5f));
}

TEST(Button, ABrokenListenerCostsOnlyItself) {
  UiTestScene ui;
  Button* button = ui.ButtonAt("Next", kOnA, vec2(200, 100));
  std::vector<int> ran;
  button->onClick.AddListener([&] { ran.push_back(1); });
  button->onClick.AddListener([&] {
    ran.push_back(2);
    throw NullRefError("empty reference");
  });
  button->onClick.AddListener([&] { ran.push_back(3); });
  LogCapture log;
  ui.Click(kOnA);
  // The third listener runs although the second threw, and in the order of adding; the exception
  // ends up as one log entry.
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
}

TEST(Button, ListenersThatDestroyTheButtonOrAddListenersAreSafe) {
  UiTestScene ui;
  Button* button = ui.ButtonAt("Close", kOnA, vec2(200, 100));
  int later = 0;
  button->onClick.AddListener([&] {
    button->onClick.AddListener([&] { ++later; });  // waits for the next press
    // Destruction waits for the frame, so the button and its listener list still exist while this
    // press finishes.
    Scene::Destroy(button->gameObject());
  });
  ui.Click(kOnA);
  EXPECT_EQ(later, 0);
  // The frame carries out the destruction, after which neither a click nor a hit test may find the
  // button.
  ui.Frame();
  ui.Click(kOnA);  // nothing there any more
  EXPECT_FALSE(ui.events->IsPointOverControl(ui.ToScreen(kOnA)));
}

namespace {
struct StoreScreen : Component {
  int opened = 0;
  bool OnMessage(std::string_view method, const std::string&) override {
    // Names are compared as strings, so this spelling must match the one stored in the button's
    // call exactly. Returning false reports the method as unknown.
    if (method != "OnClikStoreBtn") return false;
    ++opened;
    return true;
  }
};
}  // namespace

TEST(Button, ContentCallsReachOnlyTheMethodsAComponentDeclares) {
  UiTestScene ui;
  auto* store = ui.scene.CreateObject("StoreUI")->AddComponent<StoreScreen>();
  Button* button = ui.ButtonAt("storeBtn", kOnA, vec2(200, 100));
  // Each entry names the target object, the method and a string argument. The unknown method comes
  // second and must leave an error with its name in the log, without undoing the first call.
  button->calls.push_back({store->gameObject(), "OnClikStoreBtn", ""});
  button->calls.push_back({store->gameObject(), "DeleteEverything", ""});
  LogCapture log;
  ui.Click(kOnA);
  EXPECT_EQ(store->opened, 1);
  ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("DeleteEverything"), std::string::npos);
}
