// The soak: one process restarts the level 10,000 times and switches between
// the shipped levels 1,000 times, headless or drawn (--drawn: every frame
// drawn by the GL renderer into SDL's offscreen window, so that the drawing
// side's meshes, textures and programs take part), sampling its resident
// memory every second. Run by bench/soak. Goal: growth <= 1 MB from load 1,000
// on; the live objects, bodies, tweens and routines back to their start.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "bench/ShippedLevels.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Desktop.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "game/flow/Level.h"

namespace pincut::bench {
namespace {

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

struct Counts {
  int objects = 0, bodies = 0, tweens = 0, routines = 0;
  static Counts Of(Scene& scene) {
    Counts c;
    std::function<void(Transform*)> walk = [&](Transform* t) {
      if (!t->gameObject()->IsDestroyed()) ++c.objects;
      for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    for (auto& root : scene.roots()) walk(root->transform());
    c.bodies = scene.System<PhysicsWorld>().bullet().getNumCollisionObjects();
    c.tweens = scene.tweens().Count();
    c.routines = int(scene.routines().Count());
    return c;
  }
  std::string Text() const {
    return std::to_string(objects) + " objects, " + std::to_string(bodies) + " bodies, " + std::to_string(tweens) +
           " tweens, " + std::to_string(routines) + " routines";
  }
  bool operator==(const Counts&) const = default;
};

int Main(int restarts, int switches, bool drawn) {
  Preferences::OpenInMemory();
  std::unique_ptr<Scene> scene = StartedGame(GameStart{});
  if (!scene) {
    std::fprintf(stderr, "soak: the game scene did not start\n");
    return 1;
  }
  // As a screenshot run draws: offscreen, no vsync, no sound, no frame cap.
  std::unique_ptr<Desktop> desktop;
  if (drawn) {
    DesktopDef def;
    def.window.allowOffscreen = true;
    def.window.forceOffscreen = true;
    def.window.vsync = false;
    def.audio = false;
    desktop = Desktop::Open(def);
    if (!desktop) {
      std::fprintf(stderr, "soak: no offscreen GL window to draw in\n");
      return 1;
    }
    desktop->Attach(*scene);
  }
  auto frame = [&] {
    if (!desktop) {
      scene->Tick(kFrame);
      return;
    }
    desktop->Frame(*scene, kFrame);
    desktop->Present();
  };
  LevelManager* lm = GameManager::Instance->levelManager;
  const std::vector<ShippedLevel> levels = ShippedLevels();
  // The short tweens and routines of a load run out within a second, the
  // start-up banner's after two.
  auto settle = [&] {
    for (int i = 0; i < 150; ++i) frame();
  };
  settle();
  const Counts start = Counts::Of(*scene);
  const double startMb = ResidentMb();
  double at1000 = 0;
  auto lastSample = std::chrono::steady_clock::now();
  int loads = 0;
  auto step = [&](const std::function<void()>& load) {
    load();
    frame();
    if (++loads == 1000) at1000 = ResidentMb();
    if (std::chrono::steady_clock::now() - lastSample >= std::chrono::seconds(1)) {
      lastSample = std::chrono::steady_clock::now();
      std::printf("soak: load %d: %.1f MB\n", loads, ResidentMb());
      std::fflush(stdout);
    }
  };
  // Every level comes once first, so that each has been loaded (its templates
  // cached, its meshes and pictures uploaded) well before load 1,000; the
  // other switches spread among the restarts.
  const LevelStruct first = GameManager::Instance->nowLevelData;
  auto loadRecord = [&](const LevelStruct& record) {
    lm->LoadLevel(record);
    lm->UnLoadLevel();
  };
  if (levels.empty()) switches = 0;
  const int total = restarts + switches;
  int switched = 0;
  for (int i = 0; i < total; ++i) {
    const int firstRound = std::min(switches, int(levels.size()));
    const bool isSwitch =
        switched < firstRound || (switched < switches && int64_t(i + 1) * switches >= int64_t(switched + 1) * total);
    if (!isSwitch) {
      step([&] { lm->RestLevel(); });
      continue;
    }
    const ShippedLevel& next = levels[size_t(switched++) % levels.size()];
    LevelStruct record = first;
    step([&] {
      record.NowLevelType(next.kind);
      if (next.kind == LevelType::Small) record.SmallId(next.number);
      if (next.kind == LevelType::Boss) record.BossId(next.number);
      if (next.kind == LevelType::Reward) record.RewardId(next.number);
      loadRecord(record);
    });
  }
  // Back on the first level, so that the counts compare like with like.
  LevelStruct record = first;
  record.NowLevelType(LevelType::Small);
  record.SmallId(1);
  loadRecord(record);
  settle();
  const Counts end = Counts::Of(*scene);
  const double endMb = ResidentMb();
  std::printf("soak: %d restarts and %d level switches (%d loads), %s\n", restarts, switches, loads,
              drawn ? "drawn offscreen" : "headless");
  std::printf("soak: resident memory at start %.1f MB, after 1,000 loads %.1f MB, at the end %.1f MB\n", startMb,
              at1000, endMb);
  std::printf("soak: growth from load 1,000 on: %.2f MB (goal <= 1 MB)\n", endMb - at1000);
  std::printf("soak: at start %s\nsoak: at the end %s%s\n", start.Text().c_str(), end.Text().c_str(),
              end == start ? " (back to the start)" : " (NOT back to the start)");
  scene.reset();
  desktop.reset();
  Preferences::Close();
  return end == start && endMb - at1000 <= 1.0 ? 0 : 1;
}

}  // namespace
}  // namespace pincut::bench

int main(int argc, char** argv) {
  const bool drawn = argc > 1 && std::strcmp(argv[1], "--drawn") == 0;
  if (drawn) {
    --argc;
    ++argv;
  }
  const int restarts = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int switches = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (restarts < 0 || switches < 0) {
    std::fprintf(stderr, "usage: pincut_soak [--drawn] [RESTARTS [SWITCHES]]\n");
    return 2;
  }
  return pincut::bench::Main(restarts, switches, drawn);
}
