#pragma once
// The whole game as the program runs it: the shipped scene and levels from
// assets/, a fresh preferences store per test, scripted input through the
// real input system and buttons, frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/java/HostMessages.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/rope/Rope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameSession.h"
#include "game/cutting/Rope3D.h"
#include "game/data/UserData.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/pieces/Ball.h"
#include "game/pieces/Bowling.h"
#include "game/platform/SDKManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/HostDouble.h"

namespace pincut::play {

constexpr float kFrame = 1.0f / 60;
const vec3 kCameraEuler(12.138f, 0, 0);
inline vec3 CameraAt(float x) { return vec3(x, 11.2f, -33.31f); }

// A level of the shipped content, as `--level Kind/N` names it.
struct LevelName {
  LevelType kind = LevelType::Small;
  int number = 1;
  std::string path() const { return std::string(LevelTypeName(kind)) + "/" + std::to_string(number); }
};
inline void PrintTo(const LevelName& l, std::ostream* out) { *out << l.path(); }

inline std::string AssetsDir() { return std::string(PINCUT_SOURCE_DIR) + "/assets"; }
inline std::string WalkthroughFile(const LevelName& level) { return AssetsDir() + "/scripts/" + level.path() + ".txt"; }

// --- reading the game -------------------------------------------------------

inline GameManager* gm() { return GameManager::Instance; }
inline UIManager* ui() { return UIManager::Instance; }
inline LevelManager* lm() { return gm() ? gm()->levelManager.get() : nullptr; }
inline Level* level() { return lm() ? lm()->nowLevel.get() : nullptr; }
inline int passes() { return gm() ? gm()->passCount : 0; }
inline bool levelDone() { return ui() && ui()->LevelDonePANEL && ui()->LevelDonePANEL->activeSelf(); }
// In the world's coordinates (the scene's origin added), as the record places
// the level of TotalCount n at x = 50·n − 50; the scene keeps it at its zero.
inline vec3 World(vec3 scenePoint) {
  const Scene* scene = Scene::Active();
  return scene ? vec3(glm::dvec3(scenePoint) + scene->origin()) : scenePoint;
}
inline vec3 CameraPosition() { return World(Camera::main()->transform()->position()); }

inline std::vector<Bowling*> Pins(Level* l) { return l ? l->GetItems<Bowling>() : std::vector<Bowling*>(); }
inline std::vector<Rope3D*> Ropes(Level* l) { return l ? l->GetItems<Rope3D>() : std::vector<Rope3D*>(); }
inline std::vector<Ball*> BallsOf(Level* l) {
  return l ? l->gameObject()->GetComponentsInChildren<Ball>() : std::vector<Ball*>();
}

// Where the pieces are, for failure messages.
inline std::string Describe(Level* l) {
  std::ostringstream out;
  if (!l) return "no level";
  out << "pins " << l->NowPassLevelNum << "/" << l->PassLevelNum << ", ropes left " << l->RopeCount << ", passed "
      << l->isPassed;
  for (Bowling* pin : Pins(l)) {
    const vec3 p = pin->transform()->position();
    out << "\n  " << pin->gameObject()->name << (pin->knocked() ? " down" : " up") << " at " << p.x << ", " << p.y;
  }
  for (Ball* b : BallsOf(l)) {
    const vec3 p = b->transform()->position();
    out << "\n  " << b->gameObject()->name << " at " << p.x << ", " << p.y << ", " << p.z;
  }
  return out.str();
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::platform = RuntimePlatform::Desktop;
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Resources::SetRoot(AssetsDir());
    HostMessages::Clear();
    SDKManager::Instance = nullptr;
    Random::InitState(11);
    Preferences::OpenInMemory();
    errors_ = std::make_unique<LogCapture>();
    scene = std::make_unique<Scene>();
  }

  void TearDown() override {
    // Whatever went wrong inside a frame was caught and reported there, never
    // raised: the error channel is where a broken flow shows.
    if (errors_) {
      EXPECT_EQ(Errors(), std::vector<std::string>()) << "the engine's error channel";
    }
    scene.reset();
    errors_.reset();
    ScriptedInput::SetPressResolver(nullptr);
    HostMessages::Clear();
    SDKManager::Instance = nullptr;
    gametest::HostDouble::Uninstall();
    Preferences::Close();
    Log::SetGameEnabled(true);
  }

  // Plays as a phone whose host is the test's double (the presses become
  // touches): its videos wait for the answer the test posts.
  void OnPhone() { host = gametest::HostDouble::Install(); }
  std::shared_ptr<gametest::HostDouble> host;

  // --- starting -------------------------------------------------------------

  // The game scene, on the stored record or (test mode) on one level for every
  // load, after its first frame: the first level is live.
  // With `testTemplate`, that template stands in for the test level, as
  // `--template` plays it.
  void StartGameScene(std::optional<LevelName> testLevel = std::nullopt, const std::string& testTemplate = "") {
    GameStart start;
    if (testLevel) {
      start.testKind = testLevel->kind;
      start.testNumber = testLevel->number;
    }
    start.testTemplate = testTemplate;
    ASSERT_TRUE(StartGame(*scene, start));
    Frames(1);
    ASSERT_NE(level(), nullptr);
  }

  // Plays a script (text in the test); replaces the script being played.
  void PlayScript(const std::string& text) {
    ScriptParseResult parsed = ScriptedInput::Parse(text, "test");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptedInput::Attach(*scene, std::move(parsed.script));
  }
  void PlayWalkthrough(const LevelName& level) {
    ScriptParseResult parsed = ScriptedInput::LoadFile(WalkthroughFile(level));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptedInput::Attach(*scene, std::move(parsed.script));
  }
  // A press of a button (a UIManager/StoreUI field or a scene path) `after` frames from now.
  void PressLater(const std::string& button, int after) {
    PlayScript(std::to_string(frame() + after) + " press " + button);
  }

  // --- running --------------------------------------------------------------

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Tick(kFrame);
  }
  // Frames until `done` holds, at most `limitFrames`; false if it never did.
  bool RunUntil(const std::function<bool()>& done, int limitFrames) {
    for (int i = 0; i < limitFrames; ++i) {
      if (done()) return true;
      scene->Tick(kFrame);
    }
    return done();
  }
  int64_t frame() const { return scene->clock().frameCount; }

  // --- reading ------------------------------------------------------------

  // What `pincut --report` prints for this state.
  nlohmann::ordered_json Report() const {
    nlohmann::ordered_json r;
    r["frame"] = scene->clock().frameCount;
    AddGameReport(r);
    return r;
  }
  int LevelCount() const { return int(scene->FindAll<Level>(true).size()); }

  // What the engine's error channel has carried since the test began.
  std::vector<std::string> Errors() const {
    return errors_ ? errors_->Texts(LogChannel::Error) : std::vector<std::string>();
  }

  // For a test whose error lines are what it checks: they were expected.
  void ForgetErrors() {
    if (errors_) errors_->Clear();
  }

  std::unique_ptr<Scene> scene;

 private:
  std::unique_ptr<LogCapture> errors_;
};

}  // namespace pincut::play
