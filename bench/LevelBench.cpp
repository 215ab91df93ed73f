// The game's own costs in the shipped scene: loading a level as a pass does,
// and one frame of play while a level's walkthrough plays it.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/ShippedLevels.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "game/GameSession.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"

namespace pincut {
namespace {
using namespace bench;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh preferences store in a directory of its own, removed with it.
class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "pincut-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~TempStore() {
    Preferences::Close();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  bool Open() const { return !dir_.empty() && Preferences::Open(dir_.string()); }

 private:
  fs::path dir_;
};

int LiveObjects(const Scene& scene) {
  int n = 0;
  std::function<void(Transform*)> walk = [&](Transform* t) {
    if (!t->gameObject()->IsDestroyed()) ++n;
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
  };
  for (auto& root : scene.roots()) walk(root->transform());
  return n;
}

// What a level leaves behind if it does not really go.
struct Residue {
  int objects = 0, bodies = 0, tweens = 0, routines = 0;
  static Residue Of(Scene& scene) {
    Residue r;
    r.objects = LiveObjects(scene);
    r.bodies = scene.System<PhysicsWorld>().bullet().getNumCollisionObjects();
    r.tweens = scene.tweens().Count();
    r.routines = int(scene.routines().Count());
    return r;
  }
};

// One load as a pass makes it: the level the record names is created, reset,
// placed, dressed in the selected skins; the previous level is unloaded, and
// the frame that follows destroys it and starts the new one. 1,000 loads, so
// that what is left at the end shows any level that did not go.
void BM_LoadLevel(benchmark::State& state) {
  // On a store file, as the program plays: each load asks it for a checkpoint.
  TempStore store;
  if (!store.Open()) {
    state.SkipWithError("no preferences store could be opened");
    return;
  }
  std::unique_ptr<Scene> scene = StartedGame(GameStart{});
  if (!scene) {
    state.SkipWithError("the game scene did not start");
    return;
  }
  LevelManager* lm = GameManager::Instance->levelManager;
  auto load = [&] {
    lm->LoadLevel(GameManager::Instance->nowLevelData);
    lm->UnLoadLevel();
    scene->Tick(kFrame);
  };
  // The short tweens and routines of a load (skins, buttons) run out within
  // a second, and the start-up banner routine after two.
  auto settle = [&] {
    for (int i = 0; i < 150; ++i) scene->Tick(kFrame);
  };
  load();  // the templates are cached from here on, as in play
  settle();
  const Residue before = Residue::Of(*scene);
  for (auto _ : state) load();
  settle();
  const Residue after = Residue::Of(*scene);
  if (lm->nowLevelPath != "Level/Small/1") state.SkipWithError(("loaded " + lm->nowLevelPath).c_str());
  state.counters["objects"] = after.objects;
  state.counters["objects_growth"] = after.objects - before.objects;
  state.counters["bodies_growth"] = after.bodies - before.bodies;
  state.counters["tweens_growth"] = after.tweens - before.tweens;
  state.counters["routines_growth"] = after.routines - before.routines;
  scene.reset();
  Log::SetGameEnabled(true);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->Iterations(1000)->DisplayAggregatesOnly(true);

// A frame of play: logic, fixed steps, ropes, physics, with the walkthrough's
// input, from the level's second frame (the first one loads it) to the frame
// that accepts its pass. A run plays the level as often as its time needs.
void BM_LevelFrame(benchmark::State& state, ShippedLevel level) {
  constexpr int kGiveUpFrames = 60 * 30;
  const ScriptParseResult script = ScriptedInput::LoadFile(level.script());
  if (!script.ok()) {
    state.SkipWithError(script.error.c_str());
    return;
  }
  const GameStart start = level.start();

  std::unique_ptr<Scene> scene;
  int episodeFrames = 0;
  auto begin = [&] {
    scene.reset();
    Preferences::OpenInMemory();  // a fresh store for each play
    scene = StartedGame(start);
    if (scene) ScriptedInput::Attach(*scene, script.script);
    episodeFrames = 0;
    return scene != nullptr;
  };
  std::vector<double> micros;
  micros.reserve(1 << 16);
  // Where in its episode the slowest frame fell: a frame that is slow in every
  // run is the game's own work, one that wanders is the machine.
  int slowestFrame = -1;
  double slowest = 0;
  int episodes = 0;
  bool ok = begin();
  for (auto _ : state) {
    if (!ok) break;
    const auto t0 = Clock::now();
    scene->Tick(kFrame);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    micros.push_back(seconds * 1e6);
    if (micros.back() > slowest) {
      slowest = micros.back();
      slowestFrame = episodeFrames + 1;
    }
    ++episodeFrames;
    if (GameManager::Instance->passCount > 0) {
      ++episodes;
      ok = begin();
    } else if (episodeFrames > kGiveUpFrames) {
      state.SkipWithError("the walkthrough did not pass the level");
      ok = false;
    }
  }
  if (!ok && micros.empty()) {
    state.SkipWithError("the game scene did not start");
  } else if (!micros.empty()) {
    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = sorted.back();
    state.counters["passes"] = episodes;
    state.counters["max_frame"] = slowestFrame;
  }
  scene.reset();
  Preferences::Close();
  Log::SetGameEnabled(true);
}

// Every level that ships with a walkthrough, as BM_LevelFrame/<Kind>/<N>.
const bool kRegistered = [] {
  for (const ShippedLevel& level : ShippedLevels())
    benchmark::RegisterBenchmark(("BM_LevelFrame/" + level.path()).c_str(), BM_LevelFrame, level)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->DisplayAggregatesOnly(true);
  return true;
}();

}  // namespace
}  // namespace pincut
