#include "game/GameSession.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/data/SaveConflicts.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelType.h"
#include "game/flow/TestUI.h"
#include "game/pieces/TNT.h"
#include "game/store/StoreUI.h"
#include "game/ui/ScreenControls.h"
#include "game/ui/UIManager.h"

namespace pincut {
namespace {

constexpr const char* kGameScene = "scenes/Game";
constexpr const char* kDebugPanel = "UI/DebugPanel";

// The panel goes on the first canvas of the scene, on top of the screens.
bool ShowDebugPanel(Scene& scene) {
  const std::vector<Canvas*> canvases = scene.FindAll<Canvas>();
  if (canvases.empty()) {
    Log::Error("the debug panel needs a Canvas in the game scene");
    return false;
  }
  auto panel = Resources::Load(kDebugPanel);
  if (!panel || !Resources::Instantiate(panel, canvases.front()->transform())) {
    Log::Error(std::string("the debug panel \"") + kDebugPanel + "\" could not be loaded");
    return false;
  }
  return true;
}

// Writes the vector as it stands, which suits angles; positions go through WorldVec.
nlohmann::json Vec(vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The world x of a scene point: the report speaks world coordinates (the
// level of TotalCount n at x = 50·n − 50, in doubles, as a float cannot hold
// every slot), whatever the scene's origin.
double WorldX(vec3 scenePoint) {
  const Scene* scene = Scene::Active();
  // The origin is added in double precision. Scene x 0 with origin 49950 reports 49950, the slot
  // of level 1000; without an active scene the origin counts as 0.
  return double(scenePoint.x) + (scene ? scene->origin().x : 0.0);
}

nlohmann::json WorldVec(vec3 scenePoint) {
  return nlohmann::json::array({WorldX(scenePoint), scenePoint.y, scenePoint.z});
}

std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string(); }

}  // namespace

// Button fields are tried before scene paths, so a field name hides an object of the same name.
std::optional<glm::vec2> FindPressTarget(const std::string& name) {
  for (auto& [field, button] : NamedScreenButtons()) {
    if (name != field) continue;
    Button* b = button;
    // A known field without a button ends the search here; the name is not tried as a scene path.
    if (!b) return std::nullopt;
    auto* rect = b->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenCenter();
  }
  Scene* scene = Scene::Active();
  return scene ? EventSystem::ScreenCenterOf(*scene, name) : std::nullopt;
}

bool StartGame(Scene& scene, const GameStart& start) {
  RegisterGameTypes();
  Preferences::SetConflictRule(SettleSaveConflicts);
  scene.MakeActive();
  if (!Resources::LoadScene(kGameScene)) {
    Log::Error(std::string("the game scene \"") + kGameScene + "\" could not be loaded");
    return false;
  }
  // The scene's components are awake; the first level loads in the game
  // manager's Start, at the first frame, so the test level can still be set.
  if (!start.testTemplate.empty()) {
    // Said once, here, rather than as a fallback level that hides the typo.
    auto tpl = Resources::Load(start.testTemplate);
    if (!tpl) {
      Log::Error("the template \"" + start.testTemplate + "\" could not be loaded");
      return false;
    }
  } else if (start.testKind) {
    // The same for a level asked for by number: Small/999 is not Small/1.
    const std::string level =
        std::string("Level/") + LevelTypeName(*start.testKind) + "/" + std::to_string(start.testNumber);
    if (!Resources::Load(level)) {
      Log::Error("there is no level " + level.substr(6) + " (the content has no \"" + level + "\")");
      return false;
    }
  }
  if (start.testKind && GameManager::Instance) {
    TestData& test = GameManager::Instance->testData;
    test.isTest = true;
    test.ly = *start.testKind;
    test.targetNum = start.testNumber;
    test.levelTemplate = start.testTemplate;
  }
  // A missing panel is reported but leaves the game playable.
  if (start.debug) ShowDebugPanel(scene);
  ScriptedInput::SetPressResolver(FindPressTarget);
  return true;
}

void AddGameReport(nlohmann::ordered_json& r) {
  GameManager* gm = GameManager::Instance;
  UIManager* ui = UIManager::Instance;
  const LevelStruct record = gm ? gm->nowLevelData : LevelStruct();
  LevelManager* lm = gm ? gm->levelManager.get() : nullptr;
  Level* level = lm ? lm->nowLevel.get() : nullptr;
  Camera* cam = Camera::main();

  r["TotalCount"] = record.TotalCount();
  r["NowLevelType"] = LevelTypeName(record.NowLevelType());
  r["SmallId"] = record.SmallId();
  r["BossId"] = record.BossId();
  r["RewardId"] = record.RewardId();
  r["LevelTxtNum"] = UserData::LevelTxtNum();
  r["CoinNum"] = UserData::CoinNum();
  r["NowKeyNumber"] = UserData::NowKeyNumber();
  r["keysInLevel"] = lm ? lm->nowLevelGetKeyTemp : 0;
  r["LuckyBoxNumber"] = UserData::LuckyBoxNumber();
  int blasts = 0;
  if (level)
    for (TNT* tnt : level->GetItems<TNT>()) blasts += tnt->hasExploded() ? 1 : 0;
  r["blasts"] = blasts;
  r["level"] = level && lm ? nlohmann::json(lm->nowLevelPath) : nlohmann::json();
  r["levelX"] = level ? WorldX(level->transform()->position()) : 0.0;
  r["camera"] = cam ? WorldVec(cam->transform()->position()) : nlohmann::json();
  r["cameraEuler"] = cam ? Vec(cam->transform()->localEulerAngles()) : nlohmann::json();
  r["pins"] =
      level ? nlohmann::json::array({level->NowPassLevelNum, level->PassLevelNum}) : nlohmann::json::array({0, 0});
  r["isPassed"] = level ? level->isPassed : false;
  r["RopeCount"] = level ? level->RopeCount : 0;
  r["resetBtnShown"] = ui && ui->resetBtn_Center && ui->resetBtn_Center->transform()->localScale().x >= 0.5f;
  r["skipBtnShown"] = ui && ui->skipBtn_InGame && ui->skipBtn_InGame->gameObject()->activeInHierarchy();
  r["levelDone"] = ui && ui->LevelDonePANEL && ui->LevelDonePANEL->activeSelf();
  r["passUI"] = ui && ui->hasPassUI ? nlohmann::json(PassUITypeName(ui->lastPassUI)) : nlohmann::json();
  r["coinText"] = ui ? TextOf(ui->upCoinText) : std::string();
  r["levelText"] = ui ? TextOf(ui->levelText) : std::string();
  r["passes"] = gm ? gm->passCount : 0;
  Scene* scene = Scene::Active();
  r["debugPanel"] = scene && !scene->FindAll<TestUI>().empty();
  // What the player can press now, [name, x, y, w, h, reachable] in the
  // 540 x 960 layout's pixels (the play area's, scaled).
  nlohmann::json controls = nlohmann::json::array();
  if (scene)
    for (const ScreenControl& c : VisibleControls(*scene)) {
      const vec2 lo = c.rect.min(), size = c.rect.max() - c.rect.min();
      const float toLayout = LayoutPixelsPerScreenPixel();
      auto px = [toLayout](float v) { return std::round(v * toLayout * 10) / 10; };
      controls.push_back({c.name, px(lo.x), px(lo.y), px(size.x), px(size.y), c.reachable});
    }
  r["controls"] = controls;
  StoreUI* store = ui ? ui->storeUI.get() : nullptr;
  const bool storeOpen = store && store->storeUI && store->storeUI->gameObject()->activeInHierarchy();
  r["storePage"] = storeOpen ? nlohmann::json(store->nowPageId) : nlohmann::json();
  r["coinPanelShown"] = ui && ui->CoinPanel && ui->CoinPanel->activeInHierarchy();
}

}  // namespace pincut
