#include "app/Runner.h"

#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Report.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"

namespace pincut {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60;

volatile std::sig_atomic_t g_isStopRequested = 0;

extern "C" void OnStopSignal(int) { g_isStopRequested = 1; }

}  // namespace

std::filesystem::path DefaultDataDir() {
  // The XDG rules: a relative XDG_DATA_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "pincut";
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user && user->pw_dir ? user->pw_dir : ".";
  }
  return std::filesystem::path(home) / ".local/share/pincut";
}

int RunProgram(Options options) {
  if (!options.isHeadless && !kIsWindowBuilt) {
    std::fprintf(stderr, "pincut: this build has no window yet; running headless with a report\n");
    options.isHeadless = true;
    options.isReport = true;
    if (!options.frames) options.frames = kFramesWithoutWindow;
  }
  Log::SetKeepGameLog(options.isLogAll);
  if (options.seed) Random::InitState(*options.seed);
  // A store that cannot be opened has said why on the error channel; the session then runs on memory.
  Preferences::Open(options.dataDir.empty() ? DefaultDataDir().string() : options.dataDir);

  g_isStopRequested = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  {
    Scene scene;
    while (!g_isStopRequested && (!options.frames || scene.clock().frameCount < *options.frames))
      scene.Tick(kHeadlessFrameSeconds);
    if (options.isReport) std::cout << ReportLine(BuildReport({scene, options})) << std::endl;
  }
  Preferences::Close();
  return 0;
}

}  // namespace pincut
