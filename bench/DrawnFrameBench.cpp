// A drawn frame of a shipped level: the game's tick and the GL renderer's
// frame, finished, in a window of SDL's offscreen driver, as the CPU time of
// the whole process (a software driver draws on threads of its own), every
// frame drawn. BM_DrawnFrame/<Kind>/<N>; the level stands at rest after a
// second of settling, so every iteration draws the same picture.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <string>

#include "bench/ShippedLevels.h"
#include "engine/core/Log.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Gl.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "game/flow/Level.h"

namespace pincut {
namespace {
using namespace bench;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_DrawnFrame(benchmark::State& state, ShippedLevel level) {
  DesktopDef def;
  def.window.hidden = true;
  def.window.allowOffscreen = true;
  def.window.forceOffscreen = true;
  def.window.vsync = false;
  def.audio = false;
  std::unique_ptr<Desktop> desktop = Desktop::Open(def);
  if (!desktop) {
    state.SkipWithError("no window or GL context under the offscreen driver");
    return;
  }
  Preferences::OpenInMemory();
  std::unique_ptr<Scene> scene = StartedGame(level.start());
  if (!scene) {
    state.SkipWithError("the game scene did not start");
    Preferences::Close();
    return;
  }
  desktop->Attach(*scene);
  auto frame = [&] {
    desktop->Frame(*scene, kFrame);
    desktop->Present();
    glFinish();
  };
  for (int i = 0; i < 60; ++i) frame();
  for (auto _ : state) {
    const double before = ProcessSeconds();
    frame();
    state.SetIterationTime(ProcessSeconds() - before);
  }
  state.counters["meshes"] = desktop->renderer().stats().meshes;
  state.counters["drawn"] = double(scene->System<RenderSystem>().framesDrawn());
  scene.reset();
  desktop.reset();
  Preferences::Close();
  Log::SetGameEnabled(true);
}

const bool kRegistered = [] {
  for (const ShippedLevel& level : ShippedLevels())
    benchmark::RegisterBenchmark(("BM_DrawnFrame/" + level.path()).c_str(), BM_DrawnFrame, level)
        ->UseManualTime()
        ->Iterations(120)
        ->Unit(benchmark::kMillisecond)
        ->DisplayAggregatesOnly(true);
  return true;
}();

}  // namespace
}  // namespace pincut
