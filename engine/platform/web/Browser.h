#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/FramePacer.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Screenshot.h"

struct EmscriptenVisibilityChangeEvent;

namespace pincut {

class Scene;
class BrowserCanvas;
class PageInput;
class OpenAlAudioBackend;

struct BrowserDef {
  std::string canvas = "#canvas";
  RendererSettings renderer;
  // Sound through the page's OpenAL; without it the mixer runs muted.
  bool audio = true;
};

// The game in a browser, as the desktop has it in a window: the canvas with
// its GL renderer, the page's touch, mouse and keys feeding the scene's input,
// OpenAL feeding the mixer, and a frame loop on the page's animation frames
// paced to Application::targetFrameRate. A hidden page gets no frames; its
// sound pauses and the first tick after it is an ordinary one.
class Browser {
 public:
  // Null, with the reason on the error channel, when there is no canvas or WebGL2.
  static std::unique_ptr<Browser> Open(const BrowserDef& def);
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Makes the renderer draw `scene` at the end of each of its ticks.
  void Attach(Scene& scene);

  // One animation frame at `seconds`: the input that came goes to `scene`,
  // which ticks when the pacer says so (by `fixedSeconds` when that is > 0),
  // and the sound is refilled. True when it ticked.
  bool Frame(Scene& scene, double seconds, float fixedSeconds = 0);

  // Runs Frame on every animation frame from now on; the page keeps calling
  // until `afterTick` (run after each tick) returns false or a tick throws
  // (said on the error channel). Returns at once.
  void Run(Scene& scene, std::function<bool()> afterTick, float fixedSeconds = 0);

  // What the last tick drew.
  FramePixels Capture() const;

  BrowserCanvas& canvas() { return *canvas_; }
  GlRenderer& renderer() { return *renderer_; }
  bool hasAudio() const { return audio_ != nullptr; }

 private:
  Browser() = default;
  static int OnAnimationFrame(double milliseconds, void* self);
  static int OnVisibility(int type, const ::EmscriptenVisibilityChangeEvent* e, void* self);

  std::unique_ptr<BrowserCanvas> canvas_;
  std::shared_ptr<GlRenderer> renderer_;
  std::unique_ptr<PageInput> input_;
  OpenAlAudioBackend* audio_ = nullptr;  // owned by the mixer
  FramePacer pacer_;
  Scene* running_ = nullptr;
  std::function<bool()> afterTick_;
  float fixedSeconds_ = 0;
};

}  // namespace pincut
