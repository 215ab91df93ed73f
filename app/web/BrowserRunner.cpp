// The program in a browser: the page's script hands over the flags from the
// address (?level=Small/1&seed=3 is --level Small/1 --seed 3), main starts the
// session, and the page's animation frames run it from then on; main returns
// with the session still alive (the page's runtime is not exited).
#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "app/Report.h"
#include "app/Runner.h"
#include "app/Session.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/web/Browser.h"
#include "engine/platform/web/PageHost.h"
#include "engine/platform/web/PageStorage.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/platform/HostSim.h"

namespace pincut {
namespace {

constexpr float kHeadlessFrameSeconds = 1.0f / 60;

struct PageSession {
  Options options;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<Browser> browser;
  std::shared_ptr<HostSim> hostSim;
  std::string report;
};

PageSession& Session() {
  static PageSession session;
  return session;
}

bool IsLastFrame(const Scene& scene, const Options& options) {
  return options.frames && scene.clock().frameCount >= *options.frames;
}

// clang-format off
EM_JS(void, pincut_page_frame_drawn, (int frame), {
  if (frame == 1) Module.pincutFirstFrameMs = performance.now();
  if (Module.pincutOnFrame) Module.pincutOnFrame(frame);
});
// clang-format on

// clang-format off
EM_JS(void, pincut_page_session_ended, (double tickMs), {
  Module.pincutTickMs = tickMs;
  Module.pincutEnded = true;
});
// clang-format on

void EndSession() {
  PageSession& s = Session();
  if (s.options.isReport && s.scene) std::cout << ReportLine(BuildReport({*s.scene, s.options})) << std::endl;
  Preferences::Checkpoint();
}

}  // namespace

std::filesystem::path DefaultDataDir() { return PageStorage::kDir; }
// A page keeps no compiled programs of its own: the browser caches its shaders.
std::filesystem::path DefaultCacheDir() { return {}; }

// The page's runtime is never exited, so the process's end is nobody's to take:
// `after` is the same either way.
int RunProgram(Options options, AfterRun) {
  PageSession& s = Session();
  s.options = std::move(options);
  Log::SetKeepGameLog(s.options.isLogAll);
  if (s.options.seed) Random::InitState(*s.options.seed);
  if (!PageStorage::IsLasting())
    Log::Error("preferences: the browser's storage is not there; progress lasts only as long as the page");
  Preferences::SetAfterWrite(&PageStorage::Flush);
  Preferences::Open(s.options.dataDir.empty() ? DefaultDataDir().string() : s.options.dataDir);

  // Before the scene: the bridge looks the host up when it is created. The
  // page's own host, or the desktop's stand-in when asked; else a web page has
  // no host and the game runs on its fallbacks.
  Application::platform = RuntimePlatform::WebGLPlayer;
  if (s.options.isHostSim) {
    s.hostSim = HostSim::Install();
  } else if (PageHost::IsPresent()) {
    PageHost::Install();
    Application::platform = RuntimePlatform::Android;
    Log::Game("the page supplies a host");
  }
  s.scene = std::make_unique<Scene>();
  if (const int code = StartSession(*s.scene, s.options)) return code;
  if (s.hostSim) s.hostSim->screen().Attach(*s.scene);

  if (s.options.isHeadless) {
    if (!s.options.frames) s.options.frames = kFramesWithoutWindow;
    const double start = emscripten_get_now();
    while (!IsLastFrame(*s.scene, s.options)) s.scene->Tick(kHeadlessFrameSeconds);
    const double tickMs = emscripten_get_now() - start;
    EndSession();
    pincut_page_session_ended(tickMs);
    return 0;
  }

  BrowserDef def;
  s.browser = Browser::Open(def);
  if (!s.browser) return 1;
  s.browser->Attach(*s.scene);
  if (s.hostSim) {
    Log::Game("--host-sim in a browser: the page's touches stay touches; the stand-in answers the host calls");
  }
  // A script is written in frames of 1/60 s: played on a slow page by the wall
  // clock its swipes would land at other moments of the game than on the desktop.
  const float fixedSeconds = s.options.scriptFile.empty() ? 0 : kHeadlessFrameSeconds;
  s.browser->Run(
      *s.scene,
      [] {
        PageSession& session = Session();
        pincut_page_frame_drawn(int(session.scene->clock().frameCount));
        if (!IsLastFrame(*session.scene, session.options)) return true;
        EndSession();
        pincut_page_session_ended(-1);
        return false;
      },
      fixedSeconds);
  return 0;
}

}  // namespace pincut

// What the page's script reads (pincutReport(), pincutWorldToPage()).
extern "C" {

// The same fields as --report, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* pincut_report() {
  pincut::PageSession& s = pincut::Session();
  if (!s.scene) return "null";
  s.report = pincut::BuildReport({*s.scene, s.options}).dump();
  return s.report.c_str();
}

// A point of the level's plane (z = 0) in drawing-buffer pixels from the bottom
// left, and whether the main camera sees it: x, y, visible.
EMSCRIPTEN_KEEPALIVE const float* pincut_world_to_screen(float x, float y) {
  static float out[3];
  out[0] = out[1] = out[2] = 0;
  pincut::Camera* camera = pincut::Camera::main();
  if (!camera) return out;
  const pincut::vec3 p = camera->WorldToScreenPoint(pincut::vec3(x, y, 0));
  out[0] = p.x;
  out[1] = p.y;
  out[2] = std::isfinite(p.x) && std::isfinite(p.y) ? 1 : 0;
  return out;
}

// The scene's clock before the time scale, in seconds: a walkthrough's frame N
// is N / 60 of it, however many frames the page has drawn by then.
EMSCRIPTEN_KEEPALIVE double pincut_game_seconds() {
  const pincut::PageSession& s = pincut::Session();
  return s.scene ? s.scene->clock().unscaledTime : 0;
}

EMSCRIPTEN_KEEPALIVE int pincut_screen_width() { return pincut::Screen::width(); }
EMSCRIPTEN_KEEPALIVE int pincut_screen_height() { return pincut::Screen::height(); }

}  // extern "C"
