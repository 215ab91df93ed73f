/*
 * Drives a real Desktop through SDL's event queue and checks what arrives at the other end: the
 * scene's input, its clock, the window state and the global Screen size. The fixture opens a
 * hidden window without audio and attaches a scene; a test then pushes synthetic events, calls
 * Frame, which takes them up, and reads the outcome. Frame's result is checked too: Drawn, Waiting
 * while minimised, or Quit. The last test skips the fixture, because it opens the Window first and
 * hands it to the Desktop afterwards.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Desktop.h"
#include "engine/render/Screen.h"

using namespace pincut;

namespace {

class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopDef def;
    def.window.hidden = true;
    def.window.allowOffscreen = true;
    def.audio = false;
    desktop = Desktop::Open(def);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use desktop
    // without checking it.
    ASSERT_TRUE(desktop);
    desktop->Attach(scene);
  }
  // SDL_PushEvent returns 0 for an event dropped by a filter and a negative value on error, so
  // comparing with 1 catches both. The assertion leaves this helper, not the calling test.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  // Declared before desktop, so it is destroyed after it: the desktop never outlives the scene
  // attached to it.
  Scene scene;
  std::unique_ptr<Desktop> desktop;
};

TEST_F(DesktopTest, MouseEventsReachTheScenesInputFlippedToPixelsFromTheBottom) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 200;
  Push(down);
  ASSERT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
  desktop->Present();
  const InputSystem& input = scene.System<InputSystem>();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  int ww = 0, wh = 0;
  SDL_GetWindowSize(desktop->window().handle(), &ww, &wh);
  // Mouse events come in window coordinates and Screen counts drawable pixels; the two differ on a
  // high-density display. With a scale of 1 and a height of 960, y = 200 from the top becomes 760
  // from the bottom.
  const float sx = float(Screen::width()) / float(ww), sy = float(Screen::height()) / float(wh);
  EXPECT_FLOAT_EQ(input.mousePosition().x, 100 * sx);
  EXPECT_FLOAT_EQ(input.mousePosition().y, float(Screen::height()) - 200 * sy);
}

TEST_F(DesktopTest, AMinimisedWindowStopsTickingAndResumesWithoutAJump) {
  ASSERT_EQ(desktop->Frame(scene), Desktop::FrameResult::Drawn);  // wall clock from here
  desktop->Present();
  const int64_t frames = scene.clock().frameCount;
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(desktop->Frame(scene), Desktop::FrameResult::Waiting);
  // Much longer than the 0.1 s allowed below, so a clock that ran on through the pause would be
  // caught.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(desktop->Frame(scene), Desktop::FrameResult::Waiting);
  EXPECT_EQ(scene.clock().frameCount, frames) << "nothing ticks while minimised";

  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  ASSERT_EQ(desktop->Frame(scene), Desktop::FrameResult::Drawn);
  desktop->Present();
  EXPECT_EQ(scene.clock().frameCount, frames + 1);
  // The time spent minimised is not played out in one frame.
  EXPECT_LT(scene.clock().unscaledDeltaTime, 0.1f);
}

TEST_F(DesktopTest, F11TogglesFullScreenAndTheScreenFollowsTheDrawable) {
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  Push(f11);
  ASSERT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
  desktop->Present();
  EXPECT_TRUE(desktop->window().isFullscreen());
  EXPECT_EQ(Screen::width(), desktop->window().drawableWidth());
  EXPECT_EQ(Screen::height(), desktop->window().drawableHeight());
  f11.key.repeat = 1;  // held down: not a second toggle
  Push(f11);
  ASSERT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
  EXPECT_TRUE(desktop->window().isFullscreen());
  // No key-up was pushed in between, so the repeat flag alone tells this new press from a held
  // key.
  f11.key.repeat = 0;
  Push(f11);
  ASSERT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
  EXPECT_FALSE(desktop->window().isFullscreen());
}

// Escape leaves full screen and nothing else: windowed it stays windowed, and
// the game never gets it as its back key (which quits through the host); F10 is that key.
TEST_F(DesktopTest, EscapeLeavesFullScreen) {
  const auto key = [&](SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    Push(e);
    // Press and release go into the same Frame, and GetKeyDown must still report the press after
    // it.
    e.type = SDL_KEYUP;
    Push(e);
    EXPECT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Drawn);
    desktop->Present();
  };
  key(SDLK_ESCAPE);
  EXPECT_FALSE(desktop->window().isFullscreen()) << "windowed, Escape is no toggle";
  key(SDLK_F11);
  ASSERT_TRUE(desktop->window().isFullscreen());
  key(SDLK_ESCAPE);
  EXPECT_FALSE(desktop->window().isFullscreen());
  EXPECT_FALSE(scene.System<InputSystem>().GetKeyDown(KeyCode::Escape)) << "Escape is not the back key";
  key(SDLK_F10);
  EXPECT_FALSE(desktop->window().isFullscreen());
  EXPECT_TRUE(scene.System<InputSystem>().GetKeyDown(KeyCode::Escape)) << "F10 is";
  EXPECT_EQ(Screen::width(), desktop->window().drawableWidth());
  EXPECT_EQ(Screen::height(), desktop->window().drawableHeight());
}

TEST_F(DesktopTest, ClosingTheWindowEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(desktop->Frame(scene, 1.0f / 60), Desktop::FrameResult::Quit);
  // The frame that meets the quit event does not tick the scene.
  EXPECT_EQ(scene.clock().frameCount, 0);
}

// A window opened while the scene is built on another thread touches neither
// Screen (the scene reads it) nor the screen until the desktop takes it.
TEST(WindowBesideScene, StaysOutOfSightAndLeavesScreenUntilTheDesktopTakesIt) {
  // A marker size: if opening the window wrote to Screen, it would be lost.
  Screen::SetSize(123, 456);
  DesktopDef def;
  def.window.allowOffscreen = true;
  def.window.opensBesideScene = true;
  def.audio = false;
  std::unique_ptr<Window> window = Window::Open(def.window);
  ASSERT_TRUE(window);
  EXPECT_EQ(Screen::width(), 123);
  EXPECT_EQ(Screen::height(), 456);
  // Kept as a raw handle because the Window itself is moved into the desktop below.
  SDL_Window* handle = window->handle();
  EXPECT_FALSE(SDL_GetWindowFlags(handle) & SDL_WINDOW_SHOWN);
  const int width = window->drawableWidth(), height = window->drawableHeight();
  EXPECT_GT(width, 0);

  std::unique_ptr<Desktop> desktop = Desktop::Open(def, std::move(window));
  ASSERT_TRUE(desktop);
  EXPECT_TRUE(SDL_GetWindowFlags(handle) & SDL_WINDOW_SHOWN);
  EXPECT_EQ(Screen::width(), width);
  EXPECT_EQ(Screen::height(), height);
  EXPECT_EQ(Desktop::Open(def, nullptr), nullptr) << "no window, no desktop";
}

}  // namespace
