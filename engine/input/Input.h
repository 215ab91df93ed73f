#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace pincut {

// This frame's input of the active scene, as the game reads it. A scene takes
// input once its InputSystem exists (the program makes it, a test, or an
// attached script); until then every query reads as no input.
class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left, y up; z = 0. On a phone: the first finger.
  static vec3 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Text typed this frame (UTF-8).
  static std::string inputString();
};

// Input has no component types; the function exists so that every engine area
// is registered the same way.
void RegisterInputTypes();

}  // namespace pincut
