#include "app/Runner.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <optional>

#include "app/Report.h"
#include "app/Session.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/ShownText.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Screen.h"
#include "game/platform/HostSim.h"

namespace pincut {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60;

volatile std::sig_atomic_t g_isStopRequested = 0;

extern "C" void OnStopSignal(int) { g_isStopRequested = 1; }

bool IsLastFrame(const Scene& scene, const Options& options) {
  return options.frames && scene.clock().frameCount >= *options.frames;
}

void RunHeadless(Scene& scene, const Options& options) {
  while (!g_isStopRequested && !IsLastFrame(scene, options)) scene.Tick(kHeadlessFrameSeconds);
}

DesktopDef DesktopFor(const Options& options) {
  const bool isShot = !options.screenshotFile.empty();
  DesktopDef def;
  def.window.allowOffscreen = isShot;
  def.window.forceOffscreen = options.isHeadless;
  if (options.windowSize) {
    def.window.width = options.windowSize->first;
    def.window.height = options.windowSize->second;
  }
  // Nobody waits for a picture: no vsync, no sound.
  def.window.vsync = !isShot;
  def.audio = !options.isHeadless && !isShot;
  // A played session keeps to the game's frame rate, vsync or not, and draws
  // only frames that differ from the one shown.
  def.capFrameRate = !isShot;
  def.skipUnchangedFrames = !isShot;
  // Kept where a phone keeps its caches, apart from the save: losing it costs a compile.
  def.renderer.programCacheDir = DefaultCacheDir();
  return def;
}

// The window opens on this thread while the scene is built on another: SDL's
// window and GL context take far longer than the content, and neither needs
// the other until the first frame. The scene reads Screen, so the window
// leaves it alone (and stays out of sight) until the desktop takes it; the window's own complaints are
// held back and written after the scene's, where they came before. Returns
// the session's start code (StartSession's; its exception is rethrown here).
int StartSessionBesideWindow(Scene& scene, const Options& options, const DesktopDef& def,
                             std::unique_ptr<Window>& window, std::optional<LogHold>& windowLog) {
  auto started = std::async(std::launch::async, [&scene, &options] { return StartSession(scene, options); });
  WindowDef windowDef = def.window;
  windowDef.opensBesideScene = true;
  windowLog.emplace();
  window = Window::Open(windowDef);
  // The hold ends with its thread's lines kept; they are written once the scene's are.
  return started.get();
}

// The window (or, for a screenshot without a display, SDL's offscreen
// driver) around the scene. A screenshot run ticks a fixed 1/60 s so its
// picture repeats; a played session follows the wall clock. Returns false
// when the screenshot could not be written.
bool RunWindowed(Scene& scene, const Options& options, const DesktopDef& def, std::unique_ptr<Window> window,
                 AfterRun after, bool& opened, const std::shared_ptr<HostSim>& hostSim) {
  const bool isShot = !options.screenshotFile.empty();
  auto desktop = Desktop::Open(def, std::move(window));
  opened = desktop != nullptr;
  if (!desktop) return false;
  desktop->Attach(scene);
  // The stand-in host plays a phone: the mouse is its finger.
  if (hostSim)
    desktop->SetInputFilter([hostSim](InputSystem& input, const RawInputEvent& e) { hostSim->FeedMouse(input, e); });
  const float frameSeconds = isShot ? kHeadlessFrameSeconds : 0;
  FramePixels last;
  while (!g_isStopRequested && !IsLastFrame(scene, options)) {
    const Desktop::FrameResult r = desktop->Frame(scene, frameSeconds);
    if (r == Desktop::FrameResult::Quit) break;
    if (r == Desktop::FrameResult::Waiting) continue;
    // Without --frames the last frame is whichever comes before the window
    // closes: keep each one (a screenshot session only).
    if (isShot && (!options.frames || IsLastFrame(scene, options))) last = desktop->Capture();
    desktop->Present();
  }
  const bool isWritten = !isShot || WritePng(last, options.screenshotFile);
  if (after == AfterRun::EndsProcess) Desktop::LeaveToProcessEnd(std::move(desktop));
  return isWritten;
}

uint64_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^ (uint64_t(getpid()) << 40);
}

}  // namespace

namespace {

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (!home || !home[0]) {
    const passwd* user = getpwuid(getuid());
    home = user && user->pw_dir ? user->pw_dir : ".";
  }
  return home;
}

// The XDG rules: a relative $variable is to be ignored; then the folder under
// home. A home that does not exist gives none: the game makes its own folders
// under the home, never the home itself and the path to it.
std::filesystem::path XdgDir(const char* variable, const char* underHome) {
  if (const char* xdg = std::getenv(variable); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "pincut";
  const std::string home = HomeDir();
  std::error_code ec;
  if (!std::filesystem::is_directory(home, ec)) return {};
  return std::filesystem::path(home) / underHome / "pincut";
}

}  // namespace

std::filesystem::path DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path DefaultCacheDir() { return XdgDir("XDG_CACHE_HOME", ".cache"); }

int RunProgram(Options options, AfterRun after) {
  if (!options.isHeadless && !kIsWindowBuilt) {
    std::fprintf(stderr, "pincut: this build has no window yet; running headless with a report\n");
    options.isHeadless = true;
    options.isReport = true;
    if (!options.frames) options.frames = kFramesWithoutWindow;
  }
  const bool wantsWindow = !options.isHeadless || !options.screenshotFile.empty();
  // Without a window, --size is the screen the game lays itself out in.
  if (options.windowSize && !wantsWindow) Screen::SetWindowSize(options.windowSize->first, options.windowSize->second);
  int exitCode = 0;
  Log::SetKeepGameLog(options.isLogAll);
  // Without --seed every session draws its own levels and prizes; the report
  // names the seed so that such a session can still be replayed.
  if (!options.seed) options.seed = ClockSeed();
  Random::InitState(*options.seed);
  // A store that cannot be opened has said why on the error channel; the session then runs on memory.
  if (!options.assetsDir.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assetsDir, ec)) {
      Log::Error("--assets: \"" + options.assetsDir + "\" is not a folder");
      return 1;
    }
    Resources::SetRoot(options.assetsDir);
  }
  // A tried level or template is not the player's game: it leaves their save
  // alone unless a store is named.
  const std::filesystem::path dataDir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
  if (options.IsTestMode() && options.dataDir.empty())
    Preferences::OpenInMemory();
  else if (dataDir.empty())
    Log::Error("the home folder " + ShownText(HomeDir()) +
               " does not exist; this session's values stay in memory (--data-dir names a folder for them)");
  else
    Preferences::Open(dataDir.string());

  g_isStopRequested = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // Before the scene: the bridge looks the host up when it is created.
  std::shared_ptr<HostSim> hostSim;
  if (options.isHostSim) hostSim = HostSim::Install([] { g_isStopRequested = 1; });
  {
    Scene scene;
    const DesktopDef def = DesktopFor(options);
    std::unique_ptr<Window> window;
    std::optional<LogHold> windowLog;
    const int failed =
        wantsWindow ? StartSessionBesideWindow(scene, options, def, window, windowLog) : StartSession(scene, options);
    if (failed) {
      // The session's reason stands alone, as when no window had been tried.
      window.reset();
      windowLog.reset();
      Preferences::Close();
      return failed;
    }
    if (windowLog) {
      windowLog->Release();
      windowLog.reset();
    }
    if (hostSim) hostSim->screen().Attach(scene);
    if (wantsWindow) {
      bool opened = false;
      if (!RunWindowed(scene, options, def, std::move(window), after, opened, hostSim)) exitCode = 1;
      if (!opened && options.screenshotFile.empty()) {
        // No window to play in: run as --headless would rather than not at all.
        Log::Error("no window could be opened; running headless");
        exitCode = 0;
        if (!options.frames) options.frames = kFramesWithoutWindow;
        RunHeadless(scene, options);
      }
    } else {
      RunHeadless(scene, options);
    }
    if (options.isReport) std::cout << ReportLine(BuildReport({scene, options})) << std::endl;
  }
  Preferences::Close();
  return exitCode;
}

}  // namespace pincut
