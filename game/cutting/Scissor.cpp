/*
 * Shows one swipe as a pair of blades: a press places and reveals them, a drag turns and opens
 * them towards the pointer, and a release sends them to the end point while they close and shrink.
 * Update does this only while the game is not paused, isActiveScissor is set and isPressing is
 * clear. Lock and UnLock switch those flags around a level change, and GameManager::Update
 * finishes an unlock that happened with the button held.
 */
#include "game/cutting/Scissor.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/flow/GameManager.h"
#include "game/store/StoreUI.h"
#include "game/ui/UIManager.h"

namespace pincut {

void Scissor::Fields(FieldVisitor& v) {
  Field(v, "line", line);
  Field(v, "zValue", zValue);
}

void Scissor::Awake() {
  Instance = this;
  // The blades are taken by child order, 0 for up and 1 for down, so reordering the children swaps
  // the way they open.
  transform()->SetLocalScale(vec3(0));
  up = transform()->GetChild(0);
  down = transform()->GetChild(1);
}

vec3 Scissor::PointerToWorld(vec2 screen) const {
  Camera* cam = Camera::main();
  if (!cam) return vec3(screen, zValue);
  const float depth = cam->WorldToScreenPoint(transform()->position()).z;
  vec3 w = cam->ScreenToWorldPoint(vec3(screen, depth));
  w.z = zValue;
  return w;
}

void Scissor::Start() {
  const vec3 pointer = Input::mousePosition();
  transform()->SetPosition(PointerToWorld(vec2(pointer)));
  if (LineRenderer* l = line) {
    l->SetPosition(0, vec3(0));
    l->SetPosition(1, vec3(0));
  }
}

void Scissor::Update() {
  GameManager* gm = GameManager::Instance;
  if ((gm && gm->isPause) || isPressing || !isActiveScissor) return;

  const bool down0 = Input::GetMouseButtonDown(0);
  const bool touchBegan = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  // The UI test runs only when a press begins and its answer holds for the whole gesture, so a
  // drag that started on a button never moves the scissor.
  if (down0 || touchBegan) {
    if (Application::IsPhone())
      IsTouchInUI = Input::touchCount() > 0 && EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    else
      IsTouchInUI = EventSystem::IsPointerOverGameObject();
  }
  if (IsTouchInUI) return;

  // With two fingers down the scissor follows the second.
  const vec2 pointer = Input::touchCount() >= 2 ? Input::GetTouch(1).position : vec2(Input::mousePosition());
  MouseWorldPosition = PointerToWorld(pointer);

  if (down0) {
    // The previous release may still be moving and shrinking the scissor; left running, those
    // tweens would pull it away from the new press and hide it.
    t0.Kill(false);
    t1.Kill(false);
    if (UIManager* ui = UIManager::Instance; ui && ui->storeUI) ui->storeUI->SetState(StoreState::CloseAll);
    transform()->SetLocalScale(vec3(1));
    if (UIManager::Instance) UIManager::Instance->CloseTutorial();
    transform()->SetPosition(MouseWorldPosition);
    pressScreenPoint = pointer;
    isPressSeen_ = true;
  }
  if (!isPressSeen_) return;
  if (Input::GetMouseButton(0)) {
    transform()->SetLocalScale(vec3(1));
    const vec3 to = MouseWorldPosition - transform()->position();
    // On the press frame the scissor stands on the pointer, so the direction has no length and
    // normalizing it would give NaN.
    if (glm::length(to) > 1e-6f) transform()->SetRight(glm::normalize(to));
    // Each blade opens 1.5 degrees per unit of distance, up to 30: at 10 units it is 15 degrees,
    // and from 20 units on it stays at 30.
    const float e = std::clamp(1.5f * glm::distance(transform()->position(), MouseWorldPosition), 0.0f, 30.0f);
    if (Transform* u = up) u->SetLocalEulerAngles(vec3(0, 0, e));
    if (Transform* d = down) d->SetLocalEulerAngles(vec3(0, 0, -e));
    if (LineRenderer* l = line) {
      l->SetPosition(0, transform()->position());
      l->SetPosition(1, MouseWorldPosition);
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    isPressSeen_ = false;
    if (LineRenderer* l = line) {
      l->SetPosition(0, vec3(0));
      l->SetPosition(1, vec3(0));
    }
    Ref<Transform> self(transform());
    t0 = Tweens::Move(transform(), MouseWorldPosition, 0.3f).SetEase(Ease::Linear).OnComplete([self] {
      if (self) self->SetLocalScale(vec3(0));
    });
    t1 = Tweens::Scale(transform(), vec3(0), 0.4f).SetEase(Ease::Linear);
    if (Transform* u = up) Tweens::LocalRotate(u, vec3(0), 0.3f, RotateMode::Fast).SetEase(Ease::Linear);
    if (Transform* d = down) Tweens::LocalRotate(d, vec3(0), 0.3f, RotateMode::Fast).SetEase(Ease::Linear);
  }
}

void Scissor::Lock() {
  transform()->SetLocalScale(vec3(0));
  isActiveScissor = false;
  isPressSeen_ = false;
  if (LineRenderer* l = line) {
    l->SetPosition(0, vec3(0));
    l->SetPosition(1, vec3(0));
  }
  if (GameManager::Instance) GameManager::Instance->isPause = true;
}

void Scissor::UnLock() {
  // With the button still down, isActiveScissor is left as Lock set it and isPressing also holds
  // the ropes back, so the coming release cuts nothing. GameManager::Update clears this 0.1 s
  // after that release.
  if (Input::GetMouseButton(0))
    isPressing = true;
  else
    isActiveScissor = true;
  if (GameManager::Instance) GameManager::Instance->isPause = false;
}

}  // namespace pincut
