// What the ropes cost in the shipped levels, collisions included: every rope
// solver of a level is timed on its own while the level's walkthrough plays it
// in the real game scene, with Bullet and the game around it untimed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "bench/ShippedLevels.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSolver.h"
#include "game/flow/Level.h"

namespace pincut {
namespace {
using namespace bench;
using Clock = std::chrono::steady_clock;

// Stands in the physics world's listeners for the level's rope solvers and
// times what they do.
struct TimedRopes : PhysicsStepListener {
  std::vector<RopeSolver*> solvers;
  double seconds = 0;
  int64_t steps = 0;

  template <class F>
  void Timed(const F& call) {
    const auto t0 = Clock::now();
    for (RopeSolver* s : solvers) call(s);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  void BeginStep(float stepSeconds, int ticks) override {
    ++steps;
    Timed([&](RopeSolver* s) { s->BeginStep(stepSeconds, ticks); });
  }
  void PreTick(float tick) override {
    Timed([&](RopeSolver* s) { s->PreTick(tick); });
  }
  void PostTick(float tick) override {
    Timed([&](RopeSolver* s) { s->PostTick(tick); });
  }
};

template <class T>
std::vector<T*> Everything(Scene& scene) {
  std::vector<T*> out;
  std::function<void(Transform*)> walk = [&](Transform* t) {
    for (const auto& c : t->gameObject()->components())
      if (auto* x = dynamic_cast<T*>(c.get()); x && x->isActiveAndEnabled()) out.push_back(x);
    for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
  };
  for (auto& root : scene.roots()) walk(root->transform());
  return out;
}

// One run plays the level's walkthrough to its pass, over and over, for 600
// frames; the figure is the rope solvers' time per rope and fixed step.
void BM_RopeCollide(benchmark::State& state, ShippedLevel level) {
  const ScriptParseResult script = ScriptedInput::LoadFile(level.script());
  if (!script.ok()) {
    state.SkipWithError(script.error.c_str());
    return;
  }
  const GameStart start = level.start();
  std::unique_ptr<Scene> scene;
  TimedRopes timed;
  double ropeSteps = 0;  // fixed steps times the ropes live in them
  int ropes = 0;
  auto begin = [&] {
    if (scene) scene->System<PhysicsWorld>().RemoveListener(&timed);
    scene.reset();
    Preferences::OpenInMemory();
    scene = StartedGame(start);
    if (!scene) return false;
    ScriptedInput::Attach(*scene, script.script);
    PhysicsWorld& world = scene->System<PhysicsWorld>();
    timed.solvers = Everything<RopeSolver>(*scene);
    for (RopeSolver* s : timed.solvers) world.RemoveListener(s);
    world.AddListener(&timed);
    ropes = int(Everything<Rope>(*scene).size());
    return true;
  };
  bool ok = begin();
  for (auto _ : state) {
    if (!ok) break;
    const double before = timed.seconds;
    const int64_t stepsBefore = timed.steps;
    scene->Tick(kFrame);
    state.SetIterationTime(timed.seconds - before);
    ropeSteps += double(timed.steps - stepsBefore) * ropes;
    if (GameManager::Instance->passCount > 0) ok = begin();
  }
  if (!ok) state.SkipWithError("the game scene did not start");
  state.counters["us_per_rope_step"] = ropeSteps > 0 ? timed.seconds * 1e6 / ropeSteps : 0;
  state.counters["ropes"] = ropes;
  if (scene) scene->System<PhysicsWorld>().RemoveListener(&timed);
  scene.reset();
  Preferences::Close();
  Log::SetGameEnabled(true);
}

const bool kRegistered = [] {
  for (const ShippedLevel& level : ShippedLevels())
    benchmark::RegisterBenchmark(("BM_RopeCollide/" + level.path()).c_str(), BM_RopeCollide, level)
        ->UseManualTime()
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond)
        ->DisplayAggregatesOnly(true);
  return true;
}();

}  // namespace
}  // namespace pincut
