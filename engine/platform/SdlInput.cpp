#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/Screen.h"

namespace pincut {

void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // At least 1, so FromWindow never divides by zero, even for a window reported with no size.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

vec2 SdlInput::FromWindow(float x, float y) const {
  const float sx = float(drawableWidth_) / float(windowWidth_);
  const float sy = float(drawableHeight_) / float(windowHeight_);
  // SDL counts from the top; the engine from the bottom, and from the play
  // area's corner: the game never sees the window around it.
  return vec2(Screen::ToPlayX(x * sx), Screen::ToPlayY(float(drawableHeight_) - y * sy));
}

std::optional<RawInputEvent> SdlInput::Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button;
      switch (e.button.button) {
        case SDL_BUTTON_LEFT:
          button = 0;
          break;
        case SDL_BUTTON_RIGHT:
          button = 1;
          break;
        case SDL_BUTTON_MIDDLE:
          button = 2;
          break;
        default:
          return std::nullopt;
      }
      const vec2 p = FromWindow(float(e.button.x), float(e.button.y));
      return e.type == SDL_MOUSEBUTTONDOWN ? RawInputEvent::MouseDown(p, button) : RawInputEvent::MouseUp(p, button);
    }
    case SDL_MOUSEMOTION:
      return RawInputEvent::MouseMove(FromWindow(float(e.motion.x), float(e.motion.y)));
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      const vec2 p(Screen::ToPlayX(e.tfinger.x * float(drawableWidth_)),
                   Screen::ToPlayY((1.0f - e.tfinger.y) * float(drawableHeight_)));
      const TouchPhase phase = e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                               : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                            : TouchPhase::Ended;
      const int finger = fingers_.Of(int64_t(e.tfinger.fingerId), e.type == SDL_FINGERUP);
      return RawInputEvent::TouchEvent(finger, phase, p);
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return std::nullopt;
      KeyCode key;
      switch (e.key.keysym.sym) {
        // Escape is the desktop's way out of full screen (the window's business)
        // and nothing else: a phone's back key quits through the host, which a
        // desktop player reaching for Escape never means. F10 stands for it.
        case SDLK_AC_BACK:
        case SDLK_F10:
          key = KeyCode::Escape;
          break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          key = KeyCode::Return;
          break;
        case SDLK_BACKSPACE:
          key = KeyCode::Backspace;
          break;
        default:
          return std::nullopt;
      }
      return e.type == SDL_KEYDOWN ? RawInputEvent::KeyDown(key) : RawInputEvent::KeyUp(key);
    }
    case SDL_TEXTINPUT:
      if (e.text.text[0] == '\0') return std::nullopt;
      return RawInputEvent::TextInput(e.text.text);
    default:
      return std::nullopt;
  }
}

}  // namespace pincut
