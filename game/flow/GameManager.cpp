#include "game/flow/GameManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"  // defines the type lookups of our Ref fields
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/GameTemplates.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Scissor.h"
#include "game/data/UserData.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSlot.h"
#include "game/flow/PassRecord.h"
#include "game/ui/UIManager.h"

namespace pincut {

void TestData::Fields(FieldVisitor& v) {
  Field(v, "isTest", isTest);
  Field(v, "ly", ly);
  Field(v, "targetNum", targetNum);
}

void GameManager::Fields(FieldVisitor& v) {
  Field(v, "testData", testData);
  Field(v, "levelManager", levelManager);
  Field(v, "sizeArrays", sizeArrays);
  Field(v, "posArrays", posArrays);
  Field(v, "durtionShake", durtionShake);
  Field(v, "strthenShake", strthenShake);
  Field(v, "vibroShake", vibroShake);
  Field(v, "radmessShake", radmessShake);
}

void GameManager::Awake() {
  Application::qualityLevel = 5;
  Application::targetFrameRate = 60;
  Instance = this;
  isMayInput = true;
  passLevelType = PassLevelType::Normal;
}

void GameManager::Start() {
  // Play instantiates these by path. Read on first use, each made its frame
  // (the first cut's, the first hit's, the pass's) the slowest of a level;
  // read with the scene, they come from the template cache from then on.
  playTemplates_.clear();
  for (const char* path : templates::kPlayed)
    if (auto t = Resources::Load(path)) playTemplates_.push_back(std::move(t));
  // A pass that the last session accepted but did not finish counts: the
  // level it stopped on is not played again.
  PassRecord::Settle(nowLevelData);
  levelManager->LoadLevel(nowLevelData);
  if (Camera* cam = Camera::main()) {
    vec3 p = cam->transform()->position();
    p.x = LevelSlot::SceneX(nowLevelData.TotalCount());
    cam->transform()->SetPosition(p);
  }
}

void GameManager::Update() {
  // Second half of Scissor::UnLock for a button that was still held. The delay keeps the release
  // itself from counting as a swipe, since the scissor and the ropes both ignore input while
  // isPressing is set.
  if (Input::GetMouseButtonUp(0) && Scissor::Instance && Scissor::Instance->isPressing) {
    // A scale tween to where the object already stands is our 0.1 s timer.
    Tweens::Scale(transform(), vec3(1, 1, 1), 0.1f).SetEase(Ease::Linear).OnComplete([] {
      if (!Scissor::Instance) return;
      Scissor::Instance->isPressing = false;
      Scissor::Instance->isActiveScissor = true;
    });
  }
}

void GameManager::PassLevel() {
  if (Scissor::Instance) Scissor::Instance->Lock();
  if (passLevelType == PassLevelType::Doing) return;
  const bool isBoss = nowLevelData.NowLevelType() == LevelType::Boss;
  if (isBoss && UIManager::Instance) UIManager::Instance->isGetKey = levelManager->nowLevelGetKeyTemp > 0;
  // The pass, its keys, its lucky boxes and the coins its screen will fly in
  // are one commit (see PassRecord); a level that ends without a screen pays no coins.
  levelManager->SumCOIN();
  PassRecord::Accept(isBoss ? levelManager->nowLevelGetKeyTemp : 0, levelManager->nowLevelGetLuckyBoxTemp,
                     EndsOnScreen() ? PassLevelRewardCOIN : 0);
  levelManager->nowLevelGetLuckyBoxTemp = 0;
  levelManager->cutLastRopeThenFaillLevelCount = 0;
  levelManager->BreakFailLevel();
  passLevelType = PassLevelType::Doing;
  ++passCount;
  PassLevelEffect();
  StartRoutine(IE_PassLevel());
  if (UIManager::Instance) UIManager::Instance->HideResetBtn();
  if (levelManager->cor) levelManager->StopRoutine(levelManager->cor);
  if (UIManager::Instance) UIManager::Instance->SetSkipLevelBtnState(false);
}

Routine GameManager::IE_PassLevel() {
  isMayInput = false;
  // The coins were summed when the pass was accepted, in this same frame.
  if (!EndsOnScreen()) {
    co_await Wait::Seconds(0.8);
    // A shake still running would put the camera back at a rest that the
    // load's origin move has since left behind: it ends now, at its rest.
    tweer.Kill(true);
    PassRecord::Advance(nowLevelData);
    levelManager->LoadLevel(nowLevelData);
    isMoveCameraing = true;
    if (Camera* cam = Camera::main()) {
      cameraSlide_ =
          Tweens::Move(cam->transform(), cam->transform()->position() + vec3(50, 0, 0), 0.8f)
              .SetEase(Ease::Linear)
              .OnComplete([this] {
                isMoveCameraing = false;
                isMayInput = true;
                levelManager->UnLoadLevel();
                if (Camera* c = Camera::main()) {
                  c->transform()->SetPosition(vec3(LevelSlot::SceneX(nowLevelData.TotalCount()), 11.2f, -33.31f));
                  c->transform()->SetLocalEulerAngles(vec3(12.138f, 0, 0));
                }
                if (Scissor::Instance) Scissor::Instance->UnLock();
              });
    }
  } else if (UIManager::Instance) {
    if (UIManager::Instance->isGetLuckBox)
      UIManager::Instance->ShowLuckBoxDone();
    else
      UIManager::Instance->ShowLevelDone();
  }
  co_await Wait::NextFrame();
  passLevelType = PassLevelType::Normal;
}

void GameManager::PassBossLevel() {
  // A shake still running would carry on around the old level's view and put
  // the camera back there when it ends: let it end now, at its rest.
  tweer.Kill(true);
  if (Camera* cam = Camera::main()) cam->transform()->SetPosition(cam->transform()->position() + vec3(50, 0, 0));
  isMayInput = true;
  PassRecord::Advance(nowLevelData);
  levelManager->LoadLevel(nowLevelData);
  levelManager->UnLoadLevel();
}

bool GameManager::EndsOnScreen() const {
  const Level* level = levelManager ? levelManager->nowLevel.get() : nullptr;
  return (level && level->isBossLevel) || nowLevelData.NowLevelType() == LevelType::Reward;
}

void GameManager::StartOver() {
  // Routines stop first, or a pending IE_PassLevel could wake after its wait and load one more
  // level over the fresh one.
  StopAllRoutines();
  tweer.Kill(true);
  cameraSlide_.Kill();
  // The stopped routine and slide would have reset these flags at their end, so they are reset by
  // hand.
  passLevelType = PassLevelType::Normal;
  isMayInput = true;
  isPause = false;
  isMoveCameraing = false;
  nowLevelData = LevelStruct();
  levelManager->StartOver();
  levelManager->LoadLevel(nowLevelData);
  if (Camera* cam = Camera::main()) {
    cam->transform()->SetPosition(vec3(LevelSlot::SceneX(nowLevelData.TotalCount()), 11.2f, -33.31f));
    cam->transform()->SetLocalEulerAngles(vec3(12.138f, 0, 0));
  }
  if (Scissor::Instance) Scissor::Instance->UnLock();
}

void GameManager::PassLevelEffect() {
  auto tpl = Resources::Load(templates::kWinEffect);
  Camera* cam = Camera::main();
  // The effect takes the camera's x, so it appears at the slot now in view, and rises 20 units in
  // 0.1 s.
  const float x = cam ? cam->transform()->position().x : 0.0f;
  if (SceneObject* effect = Resources::Instantiate(tpl, vec3(x, 0, 0))) {
    Tweens::MoveY(effect->transform(), effect->transform()->position().y + 20, 0.1f);
    Scene::Destroy(effect, 1.5f);
  }
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(5);
}

void GameManager::ShakeCamera() {
  if (isMoveCameraing || !isShake) return;
  Application::Vibrate();
  tweer.Kill(false);
  Camera* cam = Camera::main();
  if (!cam) return;
  Transform* t = cam->transform();
  const vec3 rest = t->position();
  Ref<Transform> target(t);
  tweer =
      Tweens::ShakePosition(t, durtionShake, strthenShake, vibroShake, radmessShake, false).OnComplete([target, rest] {
        if (target) target->SetPosition(rest);
      });
}

void GameManager::TestLockAll() {
  // Sets the unlock flag for ids 0 to 41, which covers both skin ranges in UserData: balls 0 to 26
  // and pins 27 to 41.
  for (int id = 0; id <= 41; ++id) UserData::SetUnLocked(id);
}

}  // namespace pincut
