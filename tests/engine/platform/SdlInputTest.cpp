/*
 * Builds SDL events by hand, passes them to SdlInput::Translate and checks the raw event that
 * comes back, or that none does. The builders fill in only the fields the tests need and leave the
 * rest zero. Each test creates its own SdlInput, because sizes and finger numbers last from one
 * call to the next. That makes the order of calls matter in the finger test, where a later event
 * is judged by which fingers went down or up before it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/SdlInput.h"

using namespace pincut;

namespace {

// Here x and y are window points counted from the top left, as SDL reports the mouse.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Unlike the mouse, a finger's x and y are fractions of the window, from 0 to 1, again from the
// top left.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(SdlInput, MousePositionsArePixelsFromTheBottomLeft) {
  SdlInput input;
  // A high-DPI window: 270 x 480 points over 540 x 960 pixels.
  input.SetSizes(270, 480, 540, 960);
  // Two pixels per point here, and y is flipped after scaling: (100, 100) becomes x = 200 and y =
  // 960 - 200 = 760.
  struct Case {
    SDL_Event event;
    RawInputEvent::Type type;
    int button;
    vec2 position;
  } cases[] = {
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0), RawInputEvent::Type::MouseDown, 0, {0, 960}},
      {Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 270, 480), RawInputEvent::Type::MouseUp, 1, {540, 0}},
      {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 100), RawInputEvent::Type::MouseDown, 2, {200, 760}},
  };
  for (const Case& c : cases) {
    auto raw = input.Translate(c.event);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, c.type);
    EXPECT_EQ(raw->button, c.button);
    EXPECT_EQ(raw->position, c.position);
  }
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  // 10 * 2 = 20 across, and 960 - 470 * 2 = 20 up from the bottom.
  move.motion.x = 10;
  move.motion.y = 470;
  auto raw = input.Translate(move);
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->position, vec2(20, 20));
  EXPECT_FALSE(input.Translate(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1))) << "buttons the game has no use for";
}

TEST(SdlInput, FingersAreNumberedFromZeroAndReuseFreedNumbers) {
  SdlInput input;
  // Both sizes are equal, so only the fractions scale: 0.5 * 540 = 270, and 960 - 0.25 * 960 =
  // 720.
  input.SetSizes(540, 960, 540, 960);
  auto down1 = input.Translate(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f));
  ASSERT_TRUE(down1);
  EXPECT_EQ(down1->type, RawInputEvent::Type::Touch);
  EXPECT_EQ(down1->fingerId, 0);
  EXPECT_EQ(down1->phase, TouchPhase::Began);
  EXPECT_EQ(down1->position, vec2(270, 720));
  EXPECT_EQ(input.Translate(Finger(SDL_FINGERDOWN, 9002, 0.1f, 0.1f))->fingerId, 1);
  EXPECT_EQ(input.Translate(Finger(SDL_FINGERMOTION, 9002, 0.2f, 0.1f))->phase, TouchPhase::Moved);
  // The lifting finger must still report its own number; that number is free only for the next
  // finger down.
  auto up = input.Translate(Finger(SDL_FINGERUP, 7001, 0.5f, 0.25f));
  EXPECT_EQ(up->fingerId, 0);
  EXPECT_EQ(up->phase, TouchPhase::Ended);
  // The first finger lifted: a new one takes its number, the second keeps its own.
  EXPECT_EQ(input.Translate(Finger(SDL_FINGERDOWN, 5003, 0.9f, 0.9f))->fingerId, 0);
  EXPECT_EQ(input.Translate(Finger(SDL_FINGERMOTION, 9002, 0.3f, 0.1f))->fingerId, 1);
}

TEST(SdlInput, KeysAndText) {
  SdlInput input;
  struct Case {
    SDL_Keycode sym;
    KeyCode key;
  } cases[] = {{SDLK_F10, KeyCode::Escape},
               {SDLK_AC_BACK, KeyCode::Escape},
               {SDLK_RETURN, KeyCode::Return},
               {SDLK_KP_ENTER, KeyCode::Return},
               {SDLK_BACKSPACE, KeyCode::Backspace}};
  for (const Case& c : cases) {
    auto down = input.Translate(Key(SDL_KEYDOWN, c.sym));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->type, RawInputEvent::Type::KeyDown);
    EXPECT_EQ(down->key, c.key);
    EXPECT_EQ(input.Translate(Key(SDL_KEYUP, c.sym))->type, RawInputEvent::Type::KeyUp);
  }
  EXPECT_FALSE(input.Translate(Key(SDL_KEYDOWN, SDLK_F10, true))) << "auto-repeat is not a new press";
  // Escape belongs to the window (out of full screen): were it the back key,
  // a player leaving full screen would quit the game through the host.
  EXPECT_FALSE(input.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE))) << "Escape is not the back key";
  EXPECT_FALSE(input.Translate(Key(SDL_KEYDOWN, SDLK_a))) << "letters arrive as text";

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL keeps typed text in a fixed array inside the event, so the copy is bounded by its size and
  // always terminated.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "关卡");
  auto typed = input.Translate(text);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->type, RawInputEvent::Type::Text);
  EXPECT_EQ(typed->text, "关卡");
}

}  // namespace
