#pragma once
// The game's scene, built in code for the component tests: the main camera in
// front of level slot 1, the game manager with its loader, and on request the
// screens, the sound player, the scissor, the store and the host bridge. Level
// templates, skins, effects and the coin come from a small content folder of
// the tests' own (written once per test program), never from assets/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/java/HostMessages.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/audio/AudioManager.h"
#include "game/cutting/Scissor.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/platform/ADHelper.h"
#include "game/platform/SDKManager.h"
#include "game/store/Goods.h"
#include "game/store/GoodsData.h"
#include "game/store/StoreUI.h"
#include "game/ui/UIManager.h"
#include "tests/game/HostDouble.h"

namespace pincut::gametest {

constexpr float kFrame = 1.0f / 60;
const vec3 kCameraHome(0, 11.2f, -33.31f);
const vec3 kCameraEuler(12.138f, 0, 0);

// ---------------------------------------------------------------------------
// Content of the tests: level templates and everything a level pulls in.

struct PinSpec {
  vec3 position{0};
  bool frozen = true;  // isKinematicUntil: stands still until the test moves it
};

struct LevelSpec {
  int pins = 3;
  bool isBossLevel = false;
  bool frozenPins = true;
  int balls = 1;
  std::string extraLevelFields;  // appended to the Level component's JSON
  std::string extraComponents;   // appended (with a leading comma) to the root's components
  std::string extraChildren;     // appended (with a leading comma) to the root's children
};

inline std::string Vec(vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// A level after the tree the game expects: a Level root, "TargetParent" with
// pins (tag "Target", child 0 "Model" with the default renderer, the collider
// on a direct child), balls (tag "Ball", child 0 the skin model) and a floor.
inline std::string LevelJson(const LevelSpec& s) {
  std::string pins;
  for (int i = 0; i < s.pins; ++i) {
    if (i) pins += ",";
    const vec3 at(-3.0f + 1.5f * float(i), 1, 0);
    pins += R"J({"name": "Target ()J" + std::to_string(i + 1) + R"J()", "tag": "Target", "position": )J" + Vec(at) +
            R"J(, "components": [{"type": "RigidBody", "mass": 1}, {"type": "Bowling", "isKinematicUntil": )J" +
            (s.frozenPins ? "true" : "false") +
            R"J(}], "children": [
                {"name": "Model", "components": [{"type": "MeshRenderer"}], "children": [{"name": "Default"}]},
                {"name": "Body", "components": [{"type": "BoxCollider", "size": [0.6, 2, 0.6]}]}]})J";
  }
  std::string balls;
  for (int i = 0; i < s.balls; ++i) {
    balls += R"J(, {"name": "Ball", "tag": "Ball", "position": )J" + Vec(vec3(-4.0f + 4.0f * float(i), 9, 0)) +
             R"J(, "components": [{"type": "RigidBody", "mass": 2, "isKinematic": true},
                                 {"type": "SphereCollider", "radius": 0.5}, {"type": "Ball"}],
                 "children": [{"name": "Skin", "position": [0, 0.25, 0]}]})J";
  }
  return R"J({"components": [{"type": "Level", "isBossLevel": )J" + std::string(s.isBossLevel ? "true" : "false") +
         s.extraLevelFields + "}" + s.extraComponents + R"J(],
    "children": [
      {"name": "TargetParent", "children": [)J" +
         pins + R"J(]},
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 10]}]})J" +
         balls + s.extraChildren + "]}";
}

inline LevelSpec Spec(int pins, bool isBossLevel = false) {
  LevelSpec s;
  s.pins = pins;
  s.isBossLevel = isBossLevel;
  return s;
}

// One folder per test program, written on first use and removed at exit.
class Content {
 public:
  static Content& Get() {
    static Content content;
    return content;
  }
  const std::filesystem::path& root() const { return root_; }

  void Write(const std::string& path, const std::string& json) {
    const auto file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << json;
  }
  void Remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(root_ / (path + ".json"), ec);
  }

 private:
  Content() {
    const auto tmp = std::filesystem::temp_directory_path();
    RemoveLeftovers(tmp);
    root_ = tmp / ("pincut-gametest-" + std::to_string(getpid()));
    std::filesystem::create_directories(root_);
    for (int n = 1; n <= 4; ++n) Write("Level/Small/" + std::to_string(n), LevelJson(Spec(3)));
    Write("Level/Small/5", LevelJson(Spec(5)));
    Write("Level/Boss/1", LevelJson(Spec(4, true)));
    Write("Level/Boss/2", LevelJson(Spec(4, true)));
    // A Reward level whose template does not mark it a boss level: its kind alone
    // sends it to the level-complete screen.
    Write("Level/Reward/1", LevelJson(Spec(7)));
    for (int id = 0; id <= 26; ++id) {
      const std::string n = std::to_string(id);
      Write("Materials/Skin/" + n, R"({"color": [0.5, 0.5, 0.5, 1]})");
      Write("Balls/" + n, R"({"name": "Balls/)" + n + R"(", "components": [
        {"type": "MeshFilter", "mesh": {"asset": "builtin/Sphere?segments=8&rings=4"}},
        {"type": "MeshRenderer", "materials": [{"asset": "Materials/Skin/)" +
                              n + R"("}]}]})");
    }
    for (int skin = 0; skin <= 14; ++skin)
      for (int v = 0; v <= 2; ++v) {
        const std::string p = "Target/" + std::to_string(skin) + "/" + std::to_string(v);
        Write(p, R"({"name": ")" + p + R"("})");
      }
    for (const char* fx : {"Effect/WinEffest", "Effect/collisionEffect", "Effect/NormalCollisionEffect",
                           "Effect/CutEffect", "Effect/ExplosionEffect"})
      Write(fx, std::string(R"({"name": ")") + fx + R"("})");
    Write("COIN", R"({"name": "COIN"})");
  }
  ~Content() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Folders of test programs that died before they could clean up.
  static void RemoveLeftovers(const std::filesystem::path& tmp) {
    const std::string prefix = "pincut-gametest-";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(tmp, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      std::error_code ignored;
      if (pid > 0 && kill(pid_t(pid), 0) == -1 && errno == ESRCH) std::filesystem::remove_all(it->path(), ignored);
    }
  }
  std::filesystem::path root_;
};

// ---------------------------------------------------------------------------
// The scene.

// Handles of the screen layout that the tests look at.
struct Hud {
  SceneObject* canvas = nullptr;
  std::vector<SceneObject*> smallMarkers;   // the lit child of each slot of levelInfoPoint
  std::vector<SceneObject*> rewardMarkers;  // the lit child of each slot under levelInfo_RewardPoint/Root
  std::vector<SceneObject*> keyGet, keyNotGet;
  std::vector<std::shared_ptr<Sprite>> audioSprites, shakeSprites;
};

struct StoreParts {
  std::vector<Goods*> cells;
  Text* label = nullptr;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    host = HostDouble::Install();
    Application::platform = RuntimePlatform::Desktop;
    Application::vibrateCount = 0;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Preferences::Close();
    Preferences::DeleteAll();
    Random::InitState(7);
    HostMessages::Clear();
    SDKManager::Instance = nullptr;
    Resources::SetRoot(Content::Get().root().string());
    // Tests that run a table of whole games call SetUp and TearDown per row.
    Restart();
  }

  // A new run of the game over the same save: a fresh scene and no references into the old one.
  void Restart() {
    scene.reset();
    cameraObject = nullptr;
    camera = nullptr;
    backgroundSound = nullptr;
    gm = nullptr;
    lm = nullptr;
    ui = nullptr;
    audio = nullptr;
    scissor = nullptr;
    store = nullptr;
    bridge = nullptr;
    hud = Hud();
    storeParts = StoreParts();
    scene = std::make_unique<Scene>();
  }

  void TearDown() override {
    scene.reset();
    SDKManager::Instance = nullptr;
    HostMessages::Clear();
    Preferences::DeleteAll();
    Log::SetGameEnabled(true);
    HostDouble::Uninstall();
    ADHelper::onNoVideo = nullptr;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }

  // --- building -------------------------------------------------------------

  // An object that wakes only when `configure` has filled its fields.
  template <class T>
  T* Configured(const std::string& name, std::function<void(T&)> configure, Transform* parent = nullptr) {
    SceneObject* o = scene->CreateObject(name, parent);
    o->SetActive(false);
    T* c = o->AddComponent<T>();
    if (configure) configure(*c);
    o->SetActive(true);
    return c;
  }

  SceneObject* Object(const std::string& name, Transform* parent = nullptr, vec3 local = vec3(0)) {
    SceneObject* o = scene->CreateObject(name, parent);
    o->transform()->SetLocalPosition(local);
    return o;
  }

  void MakeCamera() {
    cameraObject = scene->CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition(kCameraHome);
    cameraObject->transform()->SetLocalEulerAngles(kCameraEuler);
    camera = cameraObject->AddComponent<Camera>();
    backgroundSound = cameraObject->AddComponent<AudioSource>();
    backgroundSound->playOnAwake = false;
    for (const char* colour : {"Yellow", "Blue", "Green", "Purple", "Red"}) Object(colour, cameraObject->transform());
  }

  // The game manager and its loader; the level is loaded at the first frame.
  void MakeManagers(std::function<void(GameManager&)> configure = nullptr) {
    lm = Configured<LevelManager>("LevelManager", nullptr);
    gm = Configured<GameManager>("GameManager", [&](GameManager& g) {
      g.levelManager = lm;
      for (int id = 0; id < 42; ++id) {
        g.sizeArrays.push_back(vec3(1 + 0.01f * float(id)));
        g.posArrays.push_back(vec3(0, 0.001f * float(id), 0));
      }
      g.durtionShake = 0.3f;
      g.strthenShake = 0.5f;
      g.vibroShake = 10;
      g.radmessShake = 90;
      if (configure) configure(g);
    });
  }

  // Pooled sources, all free; six short clips.
  void MakeAudio(int sources = 24) {
    audio = Configured<AudioManager>("AudioManager", [&](AudioManager& a) {
      for (int i = 0; i < 6; ++i) a.clips.push_back(AudioClip::Create("clip" + std::to_string(i), 441, 1, 44100));
      for (int i = 0; i < sources; ++i) {
        SceneObject* s = scene->CreateObject("Source " + std::to_string(i), a.transform());
        s->SetActive(false);
        s->AddComponent<AudioSource>()->playOnAwake = false;
        s->AddComponent<ClipTimer>();
      }
    });
  }

  void MakeScissor(float zValue = 0) {
    scissor = Configured<Scissor>("Scissor", [&](Scissor& s) {
      Object("up", s.transform());
      Object("down", s.transform());
      LineRenderer* line = s.gameObject()->AddComponent<LineRenderer>();
      line->SetPositionCount(2);
      s.line = line;
      s.zValue = zValue;
    });
  }

  // The bridge of a phone, whose host is the double: the screens' ad requests
  // reach it, and video handlers stay registered until the test posts the
  // host's answer.
  void MakeBridge() {
    Application::platform = RuntimePlatform::Android;
    bridge = scene->CreateObject("SDKManager")->AddComponent<SDKManager>();
  }

  RectTransform* Rect(const std::string& name, Transform* parent, vec2 at, vec2 size = vec2(100, 100)) {
    SceneObject* o = scene->CreateObject(name, parent ? parent : hud.canvas->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = vec2(0);
    rt->size = size;
    rt->SetAnchoredPosition(at);
    return rt;
  }
  Button* ButtonAt(const std::string& name, vec2 at, vec2 size = vec2(100, 100), Transform* parent = nullptr) {
    RectTransform* rt = Rect(name, parent, at, size);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<Button>();
  }
  Text* TextAt(const std::string& name, vec2 at, Transform* parent = nullptr) {
    return Rect(name, parent, at)->gameObject()->AddComponent<Text>();
  }

  void MakeCanvas() {
    if (hud.canvas) return;
    hud.canvas = scene->CreateObject("Canvas");
    hud.canvas->AddComponent<Canvas>();
    scene->System<EventSystem>();
  }

  // The catalogue of 42 rows: ids 0-26 balls, 27-41 pins; `owned` start unlocked.
  static std::shared_ptr<GoodsData> Catalogue(std::vector<int> owned = {0, 27}) {
    auto data = std::make_shared<GoodsData>();
    for (int id = 0; id < 42; ++id) {
      GoodsElement e;
      e.goodsId = id;
      e.goodsType = id <= 26 ? GoodsType::Ball : GoodsType::Bowling;
      e.ICON = Sprite::Create("icons", vec2(64), vec4(id, 0, 1, 1));
      e.isDefaultUnlocked = std::find(owned.begin(), owned.end(), id) != owned.end();
      data->goodsElements.push_back(e);
    }
    return data;
  }

  // The store with its button, panel, five page markers, the scroll view of
  // the pages with its bar, and `cells` goods cells.
  void MakeStore(std::shared_ptr<GoodsData> data = Catalogue(), int cells = 42) {
    MakeCanvas();
    store = Configured<StoreUI>(
        "Store",
        [&](StoreUI& s) {
          s.goodsData = data;
          s.storeBtn = ButtonAt("StoreBtn", vec2(900, 1700));
          storeParts.label = TextAt("Text", vec2(50, 50), s.storeBtn->transform());
          s.closeBtn = ButtonAt("CloseBtn", vec2(900, 1500));
          SceneObject* panel = Rect("StorePanel", nullptr, vec2(540, 900), vec2(1000, 1400))->gameObject();
          panel->SetActive(false);
          s.storeUI = panel->transform();
          Transform* dots = Object("Pages", panel->transform())->transform();
          for (int k = 0; k < 5; ++k) Object("Dot", Object("Page " + std::to_string(k), dots)->transform());
          s.pagePoinrPanel = dots;
          // The pages slide inside a view one page wide, moved by a scrollbar
          // under them, as in the shipped layout.
          RectTransform* view = Rect("ScrollView", panel->transform(), vec2(500, 760), vec2(800, 500));
          view->gameObject()->AddComponent<Image>();
          RectTransform* content = Rect("Goods", view->transform(), vec2(0, 250), vec2(5 * 800, 500));
          content->pivot = vec2(0, 0.5f);
          content->SetAnchoredPosition(vec2(0, 250));  // its left edge at the view's
          Transform* parent = content->transform();
          s.goodsParent = parent;
          RectTransform* barRect = Rect("Scrollbar", panel->transform(), vec2(500, 480), vec2(800, 20));
          barRect->gameObject()->AddComponent<Image>();
          auto* bar = barRect->gameObject()->AddComponent<Scrollbar>();
          bar->handleRect = Rect("Handle", barRect->transform(), vec2(0, 10), vec2(160, 20));
          auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
          scroll->content = content;
          scroll->horizontal = true;
          scroll->vertical = false;
          scroll->horizontalScrollbar = bar;
          s.bar = bar;
          s.scrollRect = scroll;
          for (int i = 0; i < cells; ++i) {
            SceneObject* cell = Object("Cell " + std::to_string(i), parent);
            cell->SetActive(false);
            cell->AddComponent<Button>();
            Object("ICON", Object("UnLocked", cell->transform())->transform())->AddComponent<Image>();
            Object("ICON", Object("Locked", cell->transform())->transform())->AddComponent<Image>();
            Object("Highlighting", cell->transform());
            storeParts.cells.push_back(cell->AddComponent<Goods>());
            cell->SetActive(true);
          }
          s.coinUnlockBtn = ButtonAt("CoinUnlock", vec2(300, 300), vec2(100, 100), panel->transform());
          s.videoUnlockBtn = ButtonAt("VideoUnlock", vec2(700, 300), vec2(100, 100), panel->transform());
          s.coinUnlockNeedCoinText = TextAt("Price", vec2(300, 200), panel->transform());
          s.InBox = Object("InBox", panel->transform());
          s.Gift = Object("Gift", panel->transform());
          s.CoinMode = Object("CoinMode", panel->transform());
          s.targetPageValues = {0, 0.25f, 0.5f, 0.75f, 1};
        },
        hud.canvas->transform());
  }

  // The whole screen layout of the HUD and the level-complete screens.
  void MakeUI() {
    MakeCanvas();
    if (!store) MakeStore();
    ui = Configured<UIManager>(
        "UIManager",
        [&](UIManager& u) {
          Transform* c = hud.canvas->transform();
          u.Tutorial = Object("Tutorial", c);
          u.resetBtn = ButtonAt("ResetBtn", vec2(100, 1800));
          u.optionBtn = ButtonAt("OptionBtn", vec2(100, 1650));
          Transform* markers = Object("LevelInfo", c)->transform();
          for (int i = 0; i < 3; ++i)
            hud.smallMarkers.push_back(Object("Lit", Object("Slot " + std::to_string(i), markers)->transform()));
          u.levelInfoPoint = markers;
          Transform* reward = Object("RewardInfo", c)->transform();
          Transform* root = Object("Root", reward)->transform();
          for (int i = 0; i < 2; ++i)
            hud.rewardMarkers.push_back(Object("Lit", Object("Slot " + std::to_string(i), root)->transform()));
          u.levelInfo_RewardPoint = reward;
          u.levelText = TextAt("LevelText", vec2(540, 1800));
          u.point_0 = Object("Point0", c, vec3(100, 1500, 0))->transform();
          u.point_1 = Object("Point1", c, vec3(100, 1300, 0))->transform();
          SceneObject* option = Object("OptionRoot", c, vec3(100, 1500, 0));
          option->transform()->SetLocalScale(vec3(0));
          u.optionRoot = option->transform();
          u.audioBtn = ButtonAt("AudioBtn", vec2(50, 50), vec2(80, 80), option->transform());
          u.shakeBtn = ButtonAt("ShakeBtn", vec2(150, 50), vec2(80, 80), option->transform());
          for (int i = 0; i < 2; ++i) {
            hud.audioSprites.push_back(Sprite::Create("ui", vec2(64), vec4(i, 0, 1, 1)));
            hud.shakeSprites.push_back(Sprite::Create("ui", vec2(64), vec4(i, 1, 1, 1)));
          }
          u.audio_Sp_ON_off = hud.audioSprites;
          u.shake_Sp_ON_off = hud.shakeSprites;
          SceneObject* done = Object("LevelDone", c);
          done->SetActive(false);
          u.LevelDonePANEL = done;
          u.nextLevelBtn = ButtonAt("NextBtn", vec2(540, 400));
          u.upCoinIcon = Rect("CoinIcon", nullptr, vec2(800, 1800))->gameObject()->AddComponent<Image>();
          u.upCoinText = TextAt("CoinText", vec2(900, 1800));
          u.coinGroups = Object("CoinGroups", c)->transform();
          u.coinStartPos_PassLevel = Object("CoinStartLevel", c, vec3(540, 900, 0))->transform();
          u.coinStartPos_Store_Video = Object("CoinStartVideo", c, vec3(540, 600, 0))->transform();
          u.storeUI = store;
          u.CoinPanel = Object("CoinPanel", c);
          Button* centre = ButtonAt("ResetCenter", vec2(540, 960), vec2(300, 300));
          centre->transform()->SetLocalScale(vec3(0));
          u.resetBtn_Center = centre;
          u.NextCOINText = TextAt("NextCoinText", vec2(540, 1000));
          u.vedioBtn = ButtonAt("VideoBtn", vec2(300, 500));
          u.noThanksBtn = ButtonAt("NoThanksBtn", vec2(700, 500));
          u.newBallToStoreBtn = ButtonAt("NewBallBtn", vec2(540, 700));
          SceneObject* offer = Object("LuckBoxOffer", c);
          offer->SetActive(false);
          u.PassLevelByLuckBoxUI = offer->transform();
          SceneObject* keys = Object("KeyPanel", c);
          keys->SetActive(false);
          for (int i = 0; i < 3; ++i) {
            Transform* slot = Object("Key " + std::to_string(i), keys->transform())->transform();
            hud.keyGet.push_back(Object("Get", slot));
            hud.keyNotGet.push_back(Object("NotGet", slot));
          }
          u.keyPanel = keys->transform();
          u.OpenByVedioBtn = ButtonAt("OpenByVideoBtn", vec2(300, 800), vec2(100, 100), offer->transform());
          u.NothanksBtn = ButtonAt("NothanksBtn", vec2(700, 800), vec2(100, 100), offer->transform());
          u.luckBoxICON = Rect("LuckBoxIcon", nullptr, vec2(100, 1400))->gameObject()->AddComponent<Image>();
          u.luckBoxICON->gameObject()->SetActive(false);
          Button* skip = ButtonAt("SkipBtn", vec2(900, 1400));
          skip->gameObject()->SetActive(false);
          u.skipBtn_InGame = skip;
          u.deleteAllBtn = ButtonAt("DeleteAllBtn", vec2(1000, 100));
          SceneObject* confirm = Object("DeleteAllPanel", c);
          confirm->SetActive(false);
          u.deleteAllPanel = confirm;
          u.deleteAllOkBtn = ButtonAt("DeleteAllOkBtn", vec2(400, 900), vec2(100, 100), confirm->transform());
          u.deleteAllCancelBtn = ButtonAt("DeleteAllCancelBtn", vec2(700, 900), vec2(100, 100), confirm->transform());
          u.failSkipBtn = ButtonAt("FailSkipBtn", vec2(1000, 250));
        },
        hud.canvas->transform());
  }

  // Camera, managers, screens, sound and scissor: the game scene without the bridge.
  void MakeGame(std::function<void(GameManager&)> configure = nullptr) {
    MakeCamera();
    MakeAudio();
    MakeScissor();
    MakeUI();
    MakeManagers(std::move(configure));
  }

  // --- running ------------------------------------------------------------

  void Frame(float seconds = kFrame) { scene->Tick(seconds); }
  void Frames(int n, float seconds = kFrame) {
    for (int i = 0; i < n; ++i) scene->Tick(seconds);
  }
  // Frames of 1/60 s until `seconds` of game time have passed.
  void RunFor(double seconds) {
    const double end = scene->clock().time + seconds - 1e-6;
    while (scene->clock().time < end) scene->Tick(kFrame);
  }
  // Frames until `done` holds (at most `limit` seconds); false if it never did.
  bool RunUntil(const std::function<bool()>& done, double limit = 10) {
    const double end = scene->clock().time + limit;
    while (!done()) {
      if (scene->clock().time > end) return false;
      scene->Tick(kFrame);
    }
    return true;
  }
  double Now() const { return scene->clock().time; }

  InputSystem& input() { return scene->System<InputSystem>(); }
  vec2 ScreenOf(vec3 world) const { return vec2(camera->WorldToScreenPoint(world)); }
  // The screen point that converts back to world (x, y) at the depth of `ref`:
  // a pointer turned into the world at an object's depth lands on the plane
  // facing the camera through that object, not on z = 0.
  vec2 ScreenAt(vec2 xy, vec3 ref) const {
    const vec3 c = cameraObject->transform()->position();
    const vec3 f = cameraObject->transform()->forward();
    const float depth = glm::dot(ref - c, f);
    const float z = c.z + (depth - (xy.x - c.x) * f.x - (xy.y - c.y) * f.y) / f.z;
    return ScreenOf(vec3(xy, z));
  }

  // A press as the player makes it, through the event system: a finger on a
  // phone, the mouse on a desktop; down in one frame, up in the next.
  void TapAt(vec2 p) {
    if (Application::IsPhone()) {
      input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Began, p));
      Frame();
      input().Queue(RawInputEvent::TouchEvent(0, TouchPhase::Ended, p));
    } else {
      input().Queue(RawInputEvent::MouseDown(p));
      Frame();
      input().Queue(RawInputEvent::MouseUp(p));
    }
    Frame();
  }

  // The host's answer to the pending rewarded video, delivered in the next frame.
  void AnswerVideo(bool watched) {
    HostMessages::Post("SDKManager", watched ? "OnShowVideoSuccessed" : "OnShowVideoFailed", "1");
    Frame();
  }

  // --- reading ------------------------------------------------------------

  Level* level() const { return lm ? lm->nowLevel.get() : nullptr; }
  // A scene point where the world has it (the scene's origin added): the
  // record and the report place the level of TotalCount n at x = 50·n − 50,
  // the scene keeps the level in play at its own zero.
  vec3 World(vec3 scenePoint) const { return vec3(glm::dvec3(scenePoint) + scene->origin()); }
  vec2 SceneOf(vec2 worldPoint) const { return vec2(glm::dvec2(worldPoint) - glm::dvec2(scene->origin())); }
  // In the world's coordinates, as the record places the levels.
  vec3 CameraPosition() const { return World(cameraObject->transform()->position()); }
  static bool Shown(SceneObject* o) { return o && o->activeSelf(); }
  template <class T>
  static bool Shown(const Ref<T>& r) {
    return r && r->gameObject()->activeSelf();
  }
  static bool Shown(const Ref<SceneObject>& r) { return r && r->activeSelf(); }
  std::vector<bool> Lit(const std::vector<SceneObject*>& markers) const {
    std::vector<bool> out;
    for (SceneObject* m : markers) out.push_back(m->activeSelf());
    return out;
  }
  int Count(const std::string& name) const {
    int n = 0;
    std::function<void(Transform*)> walk = [&](Transform* t) {
      if (t->gameObject()->name == name && !t->gameObject()->IsDestroyed()) ++n;
      for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (auto& root : scene->roots()) walk(root->transform());
    return n;
  }
  // The first live object of that name anywhere (names may hold '/').
  SceneObject* Named(const std::string& name) const {
    SceneObject* found = nullptr;
    std::function<void(Transform*)> walk = [&](Transform* t) {
      if (!found && t->gameObject()->name == name && !t->gameObject()->IsDestroyed()) found = t->gameObject();
      for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (auto& root : scene->roots()) walk(root->transform());
    return found;
  }
  // The clip numbers on the busy pooled sources, in pool order (the order they
  // were taken while none went free).
  std::vector<int> Played() const {
    std::vector<int> out;
    for (int i = 0; audio && i < audio->transform()->childCount(); ++i) {
      SceneObject* s = audio->transform()->GetChild(i)->gameObject();
      if (!s->activeSelf()) continue;
      const auto& clip = s->GetComponent<AudioSource>()->clip;
      int n = -1;
      for (size_t k = 0; k < audio->clips.size(); ++k)
        if (audio->clips[k] == clip) n = int(k);
      out.push_back(n);
    }
    return out;
  }
  int LevelCount() const { return int(scene->FindAll<Level>(true).size()); }

  std::unique_ptr<Scene> scene;
  SceneObject* cameraObject = nullptr;
  Camera* camera = nullptr;
  AudioSource* backgroundSound = nullptr;
  GameManager* gm = nullptr;
  LevelManager* lm = nullptr;
  UIManager* ui = nullptr;
  AudioManager* audio = nullptr;
  Scissor* scissor = nullptr;
  StoreUI* store = nullptr;
  SDKManager* bridge = nullptr;
  std::shared_ptr<HostDouble> host;
  Hud hud;
  StoreParts storeParts;
};

}  // namespace pincut::gametest
