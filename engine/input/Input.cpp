/*
 * Answers the game's input queries by forwarding each one to the InputSystem of the active scene,
 * which is looked up afresh on every call, so the answers follow a change of scene. Without an
 * active scene, or while that scene has no such system, a query returns a neutral value instead of
 * failing.
 */
#include "engine/input/Input.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

namespace pincut {
namespace {
// Never makes the system: a query from inside another system's frame step must
// not add a system while the scene walks its list.
const InputSystem* Current() {
  const Scene* s = Scene::Active();
  return s ? s->FindSystem<InputSystem>() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
  const InputSystem* i = Current();
  return i && i->GetMouseButtonDown(button);
}
bool Input::GetMouseButton(int button) {
  const InputSystem* i = Current();
  return i && i->GetMouseButton(button);
}
bool Input::GetMouseButtonUp(int button) {
  const InputSystem* i = Current();
  return i && i->GetMouseButtonUp(button);
}
vec3 Input::mousePosition() {
  const InputSystem* i = Current();
  // The fallback equals a pointer in the bottom-left corner, so the position alone does not tell
  // whether the scene takes input.
  return i ? i->mousePosition() : vec3(0);
}
int Input::touchCount() {
  const InputSystem* i = Current();
  return i ? i->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
  const InputSystem* i = Current();
  return i ? i->GetTouch(index) : Touch{};
}
bool Input::GetKeyDown(KeyCode key) {
  const InputSystem* i = Current();
  return i && i->GetKeyDown(key);
}
bool Input::GetKey(KeyCode key) {
  const InputSystem* i = Current();
  return i && i->GetKey(key);
}
bool Input::GetKeyUp(KeyCode key) {
  const InputSystem* i = Current();
  return i && i->GetKeyUp(key);
}
std::string Input::inputString() {
  const InputSystem* i = Current();
  return i ? i->inputString() : std::string();
}

void RegisterInputTypes() {}

}  // namespace pincut
