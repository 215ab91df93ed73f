#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace pincut {

// What a backend (SDL, a script) reports, one event at a time, in order.
// Positions are screen pixels with the origin at the bottom-left, y up (a
// backend with y down flips it before queueing).
struct RawInputEvent {
  enum class Type { MouseDown, MouseUp, MouseMove, Touch, KeyDown, KeyUp, Text };

  Type type = Type::MouseMove;
  int button = 0;  // mouse: 0 primary, 1 secondary, 2 middle
  vec2 position{0};
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  KeyCode key = KeyCode::None;
  std::string text;  // typed text, UTF-8

  static RawInputEvent Mouse(Type type, vec2 p, int button = 0) {
    RawInputEvent e;
    e.type = type;
    e.position = p;
    e.button = button;
    return e;
  }
  static RawInputEvent MouseDown(vec2 p, int button = 0) { return Mouse(Type::MouseDown, p, button); }
  static RawInputEvent MouseUp(vec2 p, int button = 0) { return Mouse(Type::MouseUp, p, button); }
  static RawInputEvent MouseMove(vec2 p) { return Mouse(Type::MouseMove, p); }
  static RawInputEvent TouchEvent(int finger, TouchPhase phase, vec2 p) {
    RawInputEvent e = Mouse(Type::Touch, p);
    e.fingerId = finger;
    e.phase = phase;
    return e;
  }
  static RawInputEvent KeyDown(KeyCode k) {
    RawInputEvent e;
    e.type = Type::KeyDown;
    e.key = k;
    return e;
  }
  static RawInputEvent KeyUp(KeyCode k) {
    RawInputEvent e;
    e.type = Type::KeyUp;
    e.key = k;
    return e;
  }
  static RawInputEvent TextInput(std::string utf8) {
    RawInputEvent e;
    e.type = Type::Text;
    e.text = std::move(utf8);
    return e;
  }
};

}  // namespace pincut
