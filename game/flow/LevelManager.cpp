#include "game/flow/LevelManager.h"

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelSlot.h"
#include "game/store/StoreUI.h"
#include "game/ui/Language.h"
#include "game/ui/Tootip.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {
// The last resort when no template of a level's own kind loads.
constexpr const char* kFirstLevel = "Level/Small/1";

// Stands in for a level template that is missing (content still short, a
// debug jump to a number no template has): the lowest-numbered template of the
// same kind, so that a boss slot still ends on its screen and pays, and a
// reward level still counts its pins. The game expects a live level after
// every load.
std::string FallbackLevel(LevelType kind) {
  const char* name = LevelTypeName(kind);
  if (!name[0]) return kFirstLevel;
  const int templates = kind == LevelType::Boss     ? LevelStruct::kBossLevels
                        : kind == LevelType::Reward ? LevelStruct::kRewardLevels
                                                    : LevelStruct::kSmallLevels;
  for (int n = 1; n <= templates; ++n) {
    const std::string path = std::string("Level/") + name + "/" + std::to_string(n);
    const std::string file = Resources::FilePath(path, ".json");
    std::error_code ec;
    if (!file.empty() && std::filesystem::is_regular_file(file, ec)) return path;
  }
  return kFirstLevel;
}
}  // namespace

void LevelManager::Fields(FieldVisitor& v) {
  Field(v, "nowLevelGetKeyTemp", nowLevelGetKeyTemp);
  Field(v, "cutLastRopeThenFaillLevelCount", cutLastRopeThenFaillLevelCount);
}

void LevelManager::LoadLevel(LevelStruct data) {
  if (NowPropress) StopRoutine(NowPropress);
  lastLevel = nowLevel;
  GameManager* gm = GameManager::Instance;
  UIManager* ui = UIManager::Instance;

  std::string path;
  if (gm && gm->testData.isTest) {
    path = !gm->testData.levelTemplate.empty()
               ? gm->testData.levelTemplate
               : std::string("Level/") + LevelTypeName(gm->testData.ly) + "/" + std::to_string(gm->testData.targetNum);
    // The test kind is held in memory, by the game's record and by this load's
    // copy, before the level's pieces wake and ask for it; the store keeps the
    // player's own kind.
    gm->nowLevelData.heldLevelType = gm->testData.ly;
    data.heldLevelType = gm->testData.ly;
  } else {
    path = "Level/" + data.LoadTragetLevel();
  }
  // Before the new level exists: the origin move carries the old one (still
  // on show during the slide) and the camera, not the level about to play.
  LevelSlot::Center(data.TotalCount());
  auto tpl = Resources::Load(path);
  if (!tpl) {
    const LevelType kind = gm && gm->testData.isTest ? gm->testData.ly : data.NowLevelType();
    std::string fallback = FallbackLevel(kind);
    if (fallback == path || !(tpl = Resources::Load(fallback))) fallback = kFirstLevel;
    Log::Error("level template \"" + path + "\" is missing; loading \"" + fallback + "\" in its place");
    path = fallback;
    if (!tpl) tpl = Resources::Load(path);
  }
  SceneObject* instance = tpl ? Resources::Instantiate(tpl) : nullptr;
  nowLevel = instance ? instance->GetComponent<Level>() : nullptr;
  nowLevelPath = path;
  if (!nowLevel) {
    Log::Error("level template \"" + path + "\" has no Level at its root");
    return;
  }
  nowLevel->OnReset();
  if (gm && gm->testData.isTest) {
    if (ui) ui->ShowTutorial(2, 2, 2);
  } else if (ui) {
    ui->ShowTutorial(data);
  }
  if (ui) ui->UpdateLevelUI(data);
  nowLevel->OnUpdateBG();

  nowLevel->transform()->SetPosition(vec3(LevelSlot::SceneX(data.TotalCount()), 0, 0));
  if (ui && ui->storeUI) ui->storeUI->UpdateSKIN();
  if (ui) ui->HideResetBtn();
  // The camera slide hides a checkpoint's hitch; play never waits for one.
  Preferences::Checkpoint();
}

void LevelManager::UnLoadLevel() {
  if (Level* last = lastLevel) Scene::Destroy(last->gameObject());
}

void LevelManager::RestLevel() {
  BreakFailLevel();
  UIManager* ui = UIManager::Instance;
  if (nowLevel && nowLevel->isLuckBoxLevel && ui && ui->luckBoxICON) ui->luckBoxICON->gameObject()->SetActive(false);
  nowLevelGetKeyTemp = 0;
  nowLevelGetLuckyBoxTemp = 0;
  if (ui) ui->isGetKey = false;
  // Gone at once: the fresh copy must not meet the old one's pieces.
  if (Level* level = nowLevel) Scene::DestroyImmediate(level->gameObject());
  if (GameManager::Instance) LoadLevel(GameManager::Instance->nowLevelData);
  if (Camera* cam = Camera::main()) {
    const vec3 p = cam->transform()->position();
    cam->transform()->SetPosition(vec3(p.x, 11.2f, -33.31f));
  }
}

void LevelManager::SumCOIN() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (gm->nowLevelData.NowLevelType() == LevelType::Reward)
    gm->PassLevelRewardCOIN = nowLevel ? nowLevel->NowPassLevelNum * 2 : 0;
  else
    gm->PassLevelRewardCOIN = 30;
}

void LevelManager::FailLevel() {
  if (NowPropress) StopRoutine(NowPropress);
  NowPropress = StartRoutine(IE_FailLevel());
}

void LevelManager::BreakFailLevel() {
  if (NowPropress) StopRoutine(NowPropress);
  if (UIManager::Instance) UIManager::Instance->HideResetBtn();
}

void LevelManager::StartOver() {
  StopAllRoutines();
  NowPropress = {};
  cor = {};
  nowLevelGetKeyTemp = 0;
  nowLevelGetLuckyBoxTemp = 0;
  cutLastRopeThenFaillLevelCount = 0;
  for (Ref<Level>* level : {&lastLevel, &nowLevel}) {
    if (Level* l = *level) Scene::DestroyImmediate(l->gameObject());
    *level = nullptr;
  }
}

void LevelManager::ShowSkipBtn() { cor = StartRoutine(IE_ShowSkipBtn()); }

Routine LevelManager::IE_FailLevel() {
  co_await Wait::Seconds(3);
  UIManager* ui = UIManager::Instance;
  if (ui && ui->LevelDonePANEL && ui->LevelDonePANEL->activeSelf()) co_return;
  GameManager* gm = GameManager::Instance;
  if (nowLevel && !nowLevel->isPassed && gm && gm->nowLevelData.NowLevelType() != LevelType::Reward && ui) {
    ui->ShowResetBtn();
    // The ropes are gone and the pins stand: say so, beside the restart.
    if (Tootip* t = ui->tootip) t->ShowTootip(Languages::Pick("没过关，再试一次", "Not passed: try again"));
  }
  NowPropress = {};
}

Routine LevelManager::IE_ShowSkipBtn() {
  co_await Wait::Seconds(3);
  if (UIManager* ui = UIManager::Instance) {
    ui->SetSkipLevelBtnState(true);
    ui->ShowResetBtn();
  }
}

}  // namespace pincut
