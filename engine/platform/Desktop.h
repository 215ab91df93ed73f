#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameRateCap.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"

namespace pincut {

class Scene;
class InputSystem;

struct DesktopDef {
  WindowDef window;
  RendererSettings renderer;
  // Sound through SDL; without it (or without a device) the mixer runs muted.
  bool audio = true;
  // Present holds the frames to Application::targetFrameRate (a played
  // session); off, frames go as fast as they are drawn (pictures, tests).
  bool capFrameRate = false;
  // A frame that would look as the last one drawn is not drawn and the window
  // keeps showing that one (a played session); off, every frame is drawn, for
  // whoever reads the picture back.
  bool skipUnchangedFrames = false;
};

// The game on a desktop (or a phone through SDL): the window with its GL
// renderer, SDL's events feeding the scene's input, SDL audio feeding the
// mixer, and the frame loop's pacing. Everything on the main thread.
class Desktop {
 public:
  // Null, with the reason on the error channel, when there is no window or GL.
  static std::unique_ptr<Desktop> Open(const DesktopDef& def);
  // The same around a window opened already (def.window is not used again),
  // which it shows (Window::Show).
  static std::unique_ptr<Desktop> Open(const DesktopDef& def, std::unique_ptr<Window> window);
  ~Desktop();
  // For a process about to end without its exit handlers (_exit): stops the
  // sound, as the scene it plays goes next, and leaves the window, the GL
  // context and the renderer's objects to the OS, which takes them back at
  // once, where the driver frees them one by one. Nothing else may be drawn
  // or torn down after it, so the sanitizer builds, whose leak check runs in
  // the exit handlers, close the desktop as usual instead.
  static void LeaveToProcessEnd(std::unique_ptr<Desktop> desktop);
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Makes the renderer draw `scene` at the end of each of its ticks.
  void Attach(Scene& scene);

  enum class FrameResult { Drawn, Waiting, Quit };
  // Handles events (input goes to `scene`), then ticks it: by `frameSeconds`,
  // or with 0 by the wall-clock time since the last tick. A minimised window
  // does not tick (the sound pauses) and the first frame after it counts from
  // the restore, so nothing jumps. Does not swap: see Present.
  FrameResult Frame(Scene& scene, float frameSeconds = 0);
  // What the last Frame drew (call before Present).
  FramePixels Capture() const;
  // Shows the frame (unless it was not drawn, being the same as the one shown),
  // then waits for the next frame's deadline when the frame rate is capped.
  void Present();

  // Sees each input event instead of the scene's input (a desktop stand-in
  // for a phone turns the mouse into a finger); null queues them as they are.
  using InputFilter = std::function<void(InputSystem&, const RawInputEvent&)>;
  void SetInputFilter(InputFilter filter) { inputFilter_ = std::move(filter); }

  Window& window() { return *window_; }
  GlRenderer& renderer() { return *renderer_; }
  bool hasAudio() const { return hasAudio_; }

 private:
  Desktop() = default;
  void OnEvent(const union SDL_Event& e);

  std::unique_ptr<Window> window_;
  std::shared_ptr<GlRenderer> renderer_;
  SdlInput input_;
  Scene* eventScene_ = nullptr;
  InputFilter inputFilter_;
  bool hasAudio_ = false;
  bool capFrameRate_ = false;
  bool skipUnchangedFrames_ = false;
  bool isFrameDrawn_ = true;
  FrameRateCap cap_;
  bool wasMinimized_ = false;
  bool clockStarted_ = false;
  std::chrono::steady_clock::time_point lastTick_;
};

}  // namespace pincut
