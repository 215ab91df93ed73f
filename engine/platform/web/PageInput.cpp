#include "engine/platform/web/PageInput.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/platform/web/BrowserCanvas.h"
#include "engine/render/Screen.h"

namespace pincut {
namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto& input = *static_cast<PageInput*>(user);
  // A browser lets sound start from a touch's end only (its start and moves
  // are no user activation): asking sooner just earns a warning.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) input.Gesture();
  TouchPhase phase = TouchPhase::Moved;
  bool release = false;
  switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      phase = TouchPhase::Began;
      break;
    case EMSCRIPTEN_EVENT_TOUCHEND:
      phase = TouchPhase::Ended;
      release = true;
      break;
    case EMSCRIPTEN_EVENT_TOUCHCANCEL:
      phase = TouchPhase::Canceled;
      release = true;
      break;
    default:
      break;
  }
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const int finger = input.Finger(t.identifier, release);
    const vec2 p = input.FromCss(double(t.targetX), double(t.targetY));
    input.Push(RawInputEvent::TouchEvent(finger, phase, p));
    // The first finger is also the mouse, as SDL makes it on a desktop's touch
    // screen: the game reads a touch the same way in both.
    if (finger == 0) {
      if (phase == TouchPhase::Began)
        input.Push(RawInputEvent::MouseDown(p));
      else if (phase == TouchPhase::Moved)
        input.Push(RawInputEvent::MouseMove(p));
      else
        input.Push(RawInputEvent::MouseUp(p));
    }
  }
  // Taken: the page neither scrolls nor sends the emulated mouse events.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto& input = *static_cast<PageInput*>(user);
  const vec2 p = input.FromCss(double(e->targetX), double(e->targetY));
  // Moves arrive with or without a button held, and they do not count as a gesture.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    input.Push(RawInputEvent::MouseMove(p));
    return EM_FALSE;
  }
  // The page counts buttons left, middle, right; the engine left, right, middle.
  int button;
  // The right button, 2 on the page, becomes 1 here. Further buttons, such as back and forward,
  // are left to the browser.
  switch (e->button) {
    case 0:
      button = 0;
      break;
    case 1:
      button = 2;
      break;
    case 2:
      button = 1;
      break;
    default:
      return EM_FALSE;
  }
  input.Gesture();
  input.Push(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? RawInputEvent::MouseDown(p, button)
                                                : RawInputEvent::MouseUp(p, button));
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
  auto& input = *static_cast<PageInput*>(user);
  input.Gesture();
  // The browser repeats keydown while a key is held; dropping the repeats gives one KeyDown, or
  // one typed character, for each press.
  if (e->repeat) return EM_FALSE;
  KeyCode key = KeyCode::None;
  if (!std::strcmp(e->key, "Escape") || !std::strcmp(e->key, "GoBack"))
    key = KeyCode::Escape;
  else if (!std::strcmp(e->key, "Enter"))
    key = KeyCode::Return;
  else if (!std::strcmp(e->key, "Backspace"))
    key = KeyCode::Backspace;
  if (key != KeyCode::None) {
    input.Push(type == EMSCRIPTEN_EVENT_KEYDOWN ? RawInputEvent::KeyDown(key) : RawInputEvent::KeyUp(key));
    return EM_TRUE;
  }
  // One printable character is typed text (a key's name, "Shift", is longer than one code point).
  const bool printable = e->key[0] && std::strlen(e->key) <= 4 && (unsigned char)e->key[0] >= 0x20 &&
                         (std::strlen(e->key) == 1 || (unsigned char)e->key[0] >= 0xc0);
  // The key is UTF-8: "a" is one byte and passes, "é" is two bytes starting with 0xc3 and passes,
  // "Tab" is three bytes starting with a plain letter and does not. With Ctrl, Meta or Alt held
  // the key is a shortcut and stays with the browser.
  if (type == EMSCRIPTEN_EVENT_KEYDOWN && printable && !e->ctrlKey && !e->metaKey && !e->altKey) {
    input.Push(RawInputEvent::TextInput(e->key));
    return EM_TRUE;
  }
  return EM_FALSE;
}

}  // namespace

PageInput::PageInput(const BrowserCanvas& canvas) : canvas_(canvas) {
  const char* target = canvas.selector().c_str();
  emscripten_set_touchstart_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(target, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(target, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(target, this, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(target, this, EM_TRUE, OnMouse);
  // Keys are taken from the window, because a canvas gets key events only while it has the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

PageInput::~PageInput() {
  const char* target = canvas_.selector().c_str();
  // A null callback removes the handler; one left behind would be called with the address of a
  // destroyed object.
  emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(target, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

std::vector<RawInputEvent> PageInput::Take() {
  std::vector<RawInputEvent> taken;
  // The swap empties the queue without copying events; what arrives later waits for the next call.
  taken.swap(pending_);
  return taken;
}

vec2 PageInput::FromCss(double x, double y) const {
  const double sx = canvas_.width() / canvas_.cssWidth();
  const double sy = canvas_.height() / canvas_.cssHeight();
  // The page counts from the top; the engine from the bottom, and from the
  // play area's corner.
  return vec2(Screen::ToPlayX(float(x * sx)), Screen::ToPlayY(float(canvas_.height() - y * sy)));
}

void PageInput::Gesture() {
  // Runs directly inside the browser's handler, since a call put off until the frame loop would no
  // longer count as part of the gesture.
  if (onGesture_) onGesture_();
}

}  // namespace pincut
