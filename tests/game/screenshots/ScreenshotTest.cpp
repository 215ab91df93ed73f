#include <SDL.h>
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>

#include "engine/platform/Desktop.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cutting/Scissor.h"
#include "tests/engine/platform/FrameProbe.h"
#include "tests/play/PlayFixture.h"

namespace pincut::play {
namespace {

using test::CountIn;
using test::Near;
using test::PixelAt;
using test::Rgb;
using test::ToRgb;

// The first level as a new player sees it: the shipped scene and content,
// drawn into SDL's offscreen driver at the window's size.
class Screenshot : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    DesktopDef def;
    def.window.hidden = true;
    def.window.allowOffscreen = true;
    def.audio = false;
    desktop = Desktop::Open(def);
    ASSERT_TRUE(desktop) << "no GL under the offscreen driver";
    desktop->Attach(*scene);
    StartGameScene();
  }
  void TearDown() override {
    desktop.reset();
    PlayTest::TearDown();
  }
  // Ticks up to frame `n` drawing each one and returns the last as the player sees it.
  FramePixels DrawUntil(int64_t n) {
    FramePixels f;
    while (frame() < n) {
      EXPECT_EQ(desktop->Frame(*scene, kFrame), Desktop::FrameResult::Drawn);
      if (frame() == n) f = desktop->Capture();
      desktop->Present();
    }
    test::KeepShot(f, std::string("game-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    return f;
  }
  vec2 Project(vec3 world) const { return vec2(Camera::main()->WorldToScreenPoint(world)); }
  // What the sky behind the level is painted with: the camera's background
  // picture when one of its children shows one, else its clear colour.
  Color Background() const {
    Camera* cam = Camera::main();
    Transform* t = cam->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      SceneObject* child = t->GetChild(i)->gameObject();
      if (!child->activeSelf()) continue;
      if (auto* r = child->GetComponent<MeshRenderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color;
    }
    return cam->backgroundColor;
  }
  static int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

  std::unique_ptr<Desktop> desktop;
};

TEST_F(Screenshot, FirstLevelShowsItsBackgroundPinsBallsAndTitle) {
  const FramePixels f = DrawUntil(30);
  ASSERT_EQ(f.width, Screen::width());
  ASSERT_TRUE(level()) << "Level/Small/1 is loaded";
  const vec3 centre = level()->transform()->position();
  const Rgb sky = ToRgb(Background());

  // High up beside the level nothing stands in front of the background.
  EXPECT_TRUE(Near(PixelAt(f, Project(centre + vec3(7, 13, 0))), sky, 3))
      << PixelAt(f, Project(centre + vec3(7, 13, 0))).ToString() << " vs " << sky.ToString();

  // Each pin is drawn white where the camera projects its belly.
  const auto pins = Pins(level());
  ASSERT_FALSE(pins.empty());
  for (Bowling* pin : pins) {
    const vec3 p = pin->transform()->position() + pin->transform()->up() * 0.35f;
    const Rgb c = PixelAt(f, Project(p));
    EXPECT_GT(std::min({c.r, c.g, c.b}), 110) << pin->gameObject()->name << " " << c.ToString();
    EXPECT_GT(Distance(c, sky), 60) << pin->gameObject()->name << " is not the sky";
  }
  // Each ball is drawn at its centre, in its skin's colour rather than the sky's.
  const auto balls = BallsOf(level());
  ASSERT_FALSE(balls.empty());
  for (Ball* ball : balls) {
    const Rgb c = PixelAt(f, Project(ball->transform()->position()));
    EXPECT_GT(Distance(c, sky), 100) << ball->gameObject()->name << " " << c.ToString();
  }
  // The title: pixels of its colour inside its rect.
  ASSERT_TRUE(ui() && ui()->levelText);
  Text* title = ui()->levelText;
  EXPECT_EQ(title->text, "关卡1");
  const ScreenRect rect = title->rectTransform()->screenRect();
  const Rgb ink = ToRgb(title->drawColor());
  EXPECT_GT(CountIn(f, rect.min(), rect.max(), [&](Rgb c) { return Near(c, ink, 16); }), 150)
      << "title colour " << ink.ToString();
}

TEST_F(Screenshot, AMidSwipeFrameShowsTheScissorAndItsLine) {
  // A press left of the rope, dragged right across it, still held at frame 40.
  PlayScript(
      "30 down 60 610\n"
      "32 move 120 610\n"
      "34 move 180 610\n"
      "36 move 240 610\n"
      "38 move 300 610\n");
  const FramePixels f = DrawUntil(40);
  ASSERT_TRUE(Scissor::Instance);
  Scissor* scissor = Scissor::Instance;
  EXPECT_EQ(scissor->transform()->localScale(), vec3(1)) << "shown while the finger is down";
  const Rgb sky = ToRgb(Background());
  // The swipe line, half way along, in its own colour.
  LineRenderer* line = scissor->line;
  ASSERT_TRUE(line);
  const std::vector<vec3> points = line->WorldPositions();
  ASSERT_EQ(points.size(), 2u);
  const vec2 mid = Project((points[0] + points[1]) * 0.5f);
  const Rgb lineColour = PixelAt(f, mid);
  EXPECT_GT(Distance(lineColour, sky), 40) << "line at " << mid.x << "," << mid.y << ": " << lineColour.ToString();
  // The scissor's blades around the press point are drawn over the sky.
  const vec2 at = Project(scissor->transform()->position());
  const int drawn = CountIn(f, at - vec2(30), at + vec2(30), [&](Rgb c) { return Distance(c, sky) > 60; });
  EXPECT_GT(drawn, 60) << "scissor at " << at.x << "," << at.y;
}

// A window of any shape shows the whole 9 : 16 play area, as large as fits
// and centred, with the level's background beside it; the UI scales with the
// play area, and right after a resize a press lands where the new layout put
// the control, in that same frame.
TEST_F(Screenshot, AnyWindowShapeShowsTheWholePlayAreaCentredAndPressesFollowAResize) {
  struct Shape {
    int w, h;
    ScreenArea play;
  } shapes[] = {
      {1920, 1080, {656, 0, 608, 1080}},  // full screen on a desktop
      {700, 500, {209, 0, 281, 500}},     // a small landscape window
      {540, 1170, {0, 105, 540, 960}},    // a tall phone
      {540, 960, {0, 0, 540, 960}},
  };
  DrawUntil(30);
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
    SDL_SetWindowSize(desktop->window().handle(), shape.w, shape.h);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = shape.w;
    resized.window.data2 = shape.h;
    ASSERT_EQ(SDL_PushEvent(&resized), 1);
    // The gear where the new layout puts it: its place in the 540 x 960
    // layout, scaled to the play area and moved to where it sits in the window.
    ASSERT_TRUE(ui() && ui()->optionBtn);
    RectTransform* gear = ui()->optionBtn->GetComponent<RectTransform>();
    const ScreenArea before = Screen::playArea();
    const vec2 inLayout = gear->screenRect().center() * (540.0f / float(before.width));
    const float scale = float(shape.play.width) / 540.0f;
    const vec2 inWindow = vec2(shape.play.x, shape.play.y) + inLayout * scale;
    const auto press = [&](Uint32 type) {
      SDL_Event click{};
      click.type = type;
      click.button.button = SDL_BUTTON_LEFT;
      click.button.x = int(inWindow.x);
      click.button.y = shape.h - 1 - int(inWindow.y);
      ASSERT_EQ(SDL_PushEvent(&click), 1);
    };
    const bool wasOpen = ui()->isOpenSeting;
    press(SDL_MOUSEBUTTONDOWN);
    const FramePixels f = DrawUntil(frame() + 1);
    press(SDL_MOUSEBUTTONUP);
    DrawUntil(frame() + 1);
    EXPECT_EQ(Screen::playArea(), shape.play);
    ASSERT_EQ(f.width, shape.w);
    ASSERT_EQ(f.height, shape.h);
    EXPECT_NE(ui()->isOpenSeting, wasOpen) << "the press in the frame of the resize reached the gear";
    const vec2 laidOut = gear->screenRect().center();
    EXPECT_NEAR(laidOut.x, inLayout.x * scale, 1.5f);
    EXPECT_NEAR(laidOut.y, inLayout.y * scale, 1.5f);
    // Beside the play area, the level's background. (SDL's offscreen driver
    // keeps the surface it opened with, so only the corner that the first
    // 540 x 960 covers is read.)
    const Rgb sky = ToRgb(Background());
    if (shape.play.x > 2) {
      EXPECT_TRUE(Near(PixelAt(f, vec2(1, shape.h / 2)), sky, 3)) << PixelAt(f, vec2(1, shape.h / 2)).ToString();
    }
    if (shape.play.y > 2) EXPECT_TRUE(Near(PixelAt(f, vec2(shape.w / 2, 1)), sky, 3));
    // The level stands in the middle of the play area, not of the window's width alone.
    const vec2 centre = vec2(Camera::main()->WorldToScreenPoint(level()->transform()->position()));
    EXPECT_GT(centre.x, 0.25f * float(shape.play.width));
    EXPECT_LT(centre.x, 0.75f * float(shape.play.width));
  }
}

// The settings panel's erase button reads: its label's ink stands out from
// the light grey button (it was white on white).
TEST_F(Screenshot, TheEraseButtonsLabelReadsOnItsButton) {
  DrawUntil(30);
  ASSERT_TRUE(ui() && ui()->deleteAllBtn);
  ui()->OnClikOptionBtn();
  const FramePixels f = DrawUntil(frame() + 40);
  Transform* label = ui()->deleteAllBtn->transform()->Find("Text");
  ASSERT_TRUE(label);
  const ScreenRect r = label->gameObject()->GetComponent<RectTransform>()->screenRect();
  const auto luminance = [](Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };
  // The button is what most of the box shows: its median; the ink is the label's own colour.
  std::vector<int> seen;
  CountIn(f, r.min(), r.max(), [&](Rgb c) {
    seen.push_back(luminance(c));
    return true;
  });
  ASSERT_FALSE(seen.empty());
  std::nth_element(seen.begin(), seen.begin() + seen.size() / 2, seen.end());
  const int button = seen[seen.size() / 2];
  const int ink = luminance(ToRgb(label->gameObject()->GetComponent<Text>()->drawColor()));
  EXPECT_GT(std::abs(button - ink), 100) << "ink " << ink << " on a button of " << button;
}

}  // namespace
}  // namespace pincut::play
