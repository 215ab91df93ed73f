#include "game/cutting/Rope3D.h"

#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Scissor.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSlot.h"
#include "game/flow/Qt.h"
#include "game/pieces/Ball.h"
#include "game/ui/UIManager.h"

namespace pincut {

void CircleData::Fields(FieldVisitor& v) {
  Field(v, "isCircleLevel", isCircleLevel);
  Field(v, "openRope", openRope);
}

void Rope3D::Fields(FieldVisitor& v) {
  LevelItem::Fields(v);
  Field(v, "rope", rope);
  Field(v, "circleData", circleData);
  Field(v, "isDispared", isDispared);
  Field(v, "cutDealy", cutDealy);
  Field(v, "isStaicRope", isStaicRope);
  Field(v, "connctBalls", connctBalls);
  Field(v, "twoRopeForReward", twoRopeForReward);
}

void Rope3D::OnReset() {
  LevelItem::OnReset();
  if (Transform* hook = transform()->Find("HookModel")) hook->gameObject()->SetActive(true);
  if (circleData.isCircleLevel) SetCircle(false);
}

void Rope3D::SetCircle(bool isOpen) {
  if (SceneObject* open = circleData.openRope) open->SetActive(isOpen);
}

vec3 Rope3D::PointerToWorld() const { return ScreenToWorld(vec2(Input::mousePosition())); }

vec3 Rope3D::ScreenToWorld(vec2 screen) const {
  Camera* cam = Camera::main();
  if (!cam) return vec3(screen, 0);
  const float depth = cam->WorldToScreenPoint(transform()->position()).z;
  return cam->ScreenToWorldPoint(vec3(screen, depth));
}

void Rope3D::Update() {
  const bool pressDown = Input::GetMouseButtonDown(0);
  const bool release = Input::GetMouseButtonUp(0);
  if (!isActiveScissor) {
    // Cooling down: releases are ignored, but a press is still the next start.
    if (pressDown) {
      cutData.stratPoint = PointerToWorld();
      isPressSeen_ = true;
    }
    if (release) isPressSeen_ = false;
    return;
  }
  if (Scissor::Instance && Scissor::Instance->isPressing) return;
  const bool touchBegan = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  if (pressDown || touchBegan) {
    if (Application::IsPhone())
      IsTouchInUI = Input::touchCount() > 0 && EventSystem::IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    else
      IsTouchInUI = EventSystem::IsPointerOverGameObject();
  }
  if (IsTouchInUI) return;
  const vec3 w = PointerToWorld();
  if (pressDown) {
    cutData.stratPoint = w;
    isPressSeen_ = true;
  }
  if (release) {
    const bool seen = std::exchange(isPressSeen_, false);
    if (!seen) return;
    isActiveScissor = false;
    cutData.endPoint = w;
    // The swipe starts where the scissor was pressed, seen at the rope's depth
    // like the release: the scissor's own position is at another depth, and a
    // tap would make a segment of the two that can tear the rope.
    if (Scissor* s = Scissor::Instance; s && s->transform()->localScale().x > 0)
      cutData.stratPoint = ScreenToWorld(s->pressScreenPoint);
    Cut();
    // A scale tween to the unit scale the item already has is our 0.39 s cool-down.
    Tweens::Scale(transform(), vec3(1), 0.39f).SetEase(Ease::Linear).OnComplete([this] { isActiveScissor = true; });
  }
}

void Rope3D::Cut() {
  auto attempt = std::make_shared<CutAttempt>();
  attempt->rope3D = this;
  const vec2 s(cutData.stratPoint.x, cutData.stratPoint.y);
  const vec2 e(cutData.endPoint.x, cutData.endPoint.y);
  // A rope that has vanished hangs nowhere: its frozen particles are not a
  // rope to cut again.
  if (Rope* r = rope; r && r->gameObject()->activeInHierarchy()) {
    const RopeSolver* solver = r->solver();
    const int total = GameManager::Instance ? GameManager::Instance->nowLevelData.TotalCount() : 1;
    // The slot as the scene holds it (near its origin): the swipe points are scene points.
    const float offset = LevelSlot::SceneX(total);
    const auto& elements = r->elements();
    for (int i = 0; solver && i < int(elements.size()); ++i) {
      const vec4 p1 = solver->positions()[elements[i].particle1];
      const vec4 p2 = solver->positions()[elements[i].particle2];
      const vec2 c(p1.x + offset, p1.y);
      const vec2 d(p2.x + offset, p2.y);
      if (Qt::IsIntersect2D(s, e, c, d, attempt->zero)) {
        attempt->isCutDone = true;
        attempt->index = i;
      }
    }
  }
  // The delay runs even when nothing was crossed.
  Tweens::Scale(transform(), vec3(1), cutDealy).OnComplete([this, attempt] { TearStep(attempt); });
}

void Rope3D::TearStep(std::shared_ptr<CutAttempt> attempt) {
  if (attempt->isCutDone) {
    if (SceneObject* fx =
            Resources::Instantiate(Resources::Load(templates::kCutEffect), vec3(attempt->zero.x, attempt->zero.y, 0)))
      Scene::Destroy(fx, 2);
    attempt->flag = true;
    if (Rope* r = rope) r->Tear(attempt->index);
    attempt->cutIndex = attempt->index;
    CutOff();
  }
  if (attempt->flag) {
    if (Rope* r = rope) {
      if (!isStaicRope) {
        const int count = int(r->elements().size());
        if (attempt->cutIndex < count) r->RemoveElements(attempt->cutIndex, count - attempt->cutIndex);
      }
      r->RebuildConstraintsFromElements();
    }
  }
}

void Rope3D::CutOff() {
  Level* level = baseLevel;
  GameManager* gm = GameManager::Instance;
  LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
  if (level) level->RopeCount--;
  if (isDispared)
    if (Rope* r = rope) r->gameObject()->SetActive(false);
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(0);
  const bool reward = gm && gm->nowLevelData.NowLevelType() == LevelType::Reward;
  if (reward) StartRoutine(WaitRewardBall());
  // Ropes take swipes whatever the scissor does, so the ropes of a level that
  // is already passed can still be cut (before the next level comes, while it
  // slides out of view, under its level-complete screen): that is no lost try.
  const bool inPlay = lm && level && lm->nowLevel.get() == level && gm->isMayInput;
  if (inPlay && level->RopeCount <= 0 && !reward) {
    lm->cutLastRopeThenFaillLevelCount++;
    if (lm->cutLastRopeThenFaillLevelCount >= 2)
      lm->cor = lm->StartRoutine(lm->IE_ShowSkipBtn());
    else
      lm->FailLevel();
  }
  if (level && level->isLevel49)
    if (RigidBody* car = level->Level49Car) car->SetKinematic(false);
}

Routine Rope3D::WaitRewardBall() {
  if (!isRefushTime) co_await Wait::Seconds(3);
  while (isRefushTime) co_await Wait::Seconds(1);
  Level* level = baseLevel;
  if (level && level->isPassed) co_return;
  GameManager* gm = GameManager::Instance;
  LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
  if (!gm || !lm) co_return;
  if (lm->isRewardPassOnece) {
    gm->nowLevelData.RewardCount(2);
    if (UIManager::Instance) UIManager::Instance->UpdateLevelUI(gm->nowLevelData);
    gm->PassLevel();
    gm->nowLevelData.RewardCount(0);
    lm->isRewardPassOnece = false;
  } else {
    lm->isRewardPassOnece = true;
    ResetRope();
    gm->nowLevelData.RewardCount(1);
    if (UIManager::Instance) UIManager::Instance->UpdateLevelUI(gm->nowLevelData);
  }
}

void Rope3D::RefushTime() {
  if (cor) StopRoutine(cor);
  cor = StartRoutine(wait());
}

Routine Rope3D::wait() {
  isRefushTime = true;
  co_await Wait::Seconds(1.5);
  isRefushTime = false;
}

void Rope3D::ResetRope() {
  for (auto& ref : connctBalls)
    if (Ball* b = ref) b->ResetBall();
  if (Rope* r = rope) r->gameObject()->SetActive(false);
  if (SceneObject* two = twoRopeForReward) {
    Transform* first = two->transform()->GetChild(0);
    rope = first ? first->gameObject()->GetComponent<Rope>() : nullptr;
    two->SetActive(true);
  }
}

}  // namespace pincut
