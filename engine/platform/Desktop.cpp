/*
 * Ties the window, the GL renderer, SDL's events and the audio mixer into one frame loop. Frame
 * polls events, which come back through the window's callback into OnEvent and go on to the
 * scene's input, then ticks the scene, and the attached renderer draws within that tick. Present
 * swaps and paces, so the order is Frame, Capture if wanted, then Present. The scene that receives
 * input is known only while Frame is polling.
 */
#include "engine/platform/Desktop.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlAudioBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace pincut {
namespace {

Desktop* g_leftToProcessEnd = nullptr;

}  // namespace

std::unique_ptr<Desktop> Desktop::Open(const DesktopDef& def) { return Open(def, Window::Open(def.window)); }

std::unique_ptr<Desktop> Desktop::Open(const DesktopDef& def, std::unique_ptr<Window> window) {
  if (!window) return nullptr;
  std::unique_ptr<Desktop> d(new Desktop());
  d->window_ = std::move(window);
  d->window_->Show();
  d->renderer_ = GlRenderer::Create(def.renderer);
  if (!d->renderer_) return nullptr;
  d->capFrameRate_ = def.capFrameRate;
  d->skipUnchangedFrames_ = def.skipUnchangedFrames;
  // The callback can hold a plain pointer because the desktop owns the window and closes it in its
  // own destructor.
  d->window_->onEvent = [raw = d.get()](const SDL_Event& e) { raw->OnEvent(e); };
  if (def.audio) {
    auto backend = std::make_unique<SdlAudioBackend>();
    AudioMixer::Get().SetBackend(std::move(backend));
    d->hasAudio_ = AudioMixer::Get().hasDevice();
  }
  return d;
}

Desktop::~Desktop() {
  if (hasAudio_) AudioMixer::Get().SetBackend(nullptr);
  // The renderer's GL objects go while the context is still there.
  renderer_.reset();
  window_.reset();
}

void Desktop::LeaveToProcessEnd(std::unique_ptr<Desktop> desktop) {
  if (!desktop) return;
  if (desktop->hasAudio_) AudioMixer::Get().SetBackend(nullptr);
  // Kept reachable: a leak checker sees it as left, not lost.
  g_leftToProcessEnd = desktop.release();
}

void Desktop::Attach(Scene& scene) {
  RenderSystem::Attach(scene, renderer_);
  scene.System<RenderSystem>().SetSkipsUnchangedFrames(skipUnchangedFrames_);
}

void Desktop::OnEvent(const SDL_Event& e) {
  if (!eventScene_) return;
  // What the window showed may be gone: the next frame is drawn, changed or not.
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
       e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED))
    RenderSystem::Invalidate(*eventScene_);
  // Window size and drawable size differ on high-density displays, so both are refreshed before an
  // event is translated.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_->handle(), &ww, &wh);
  input_.SetSizes(ww, wh, window_->drawableWidth(), window_->drawableHeight());
  if (auto raw = input_.Translate(e)) {
    InputSystem& input = eventScene_->System<InputSystem>();
    if (inputFilter_)
      inputFilter_(input, *raw);
    else
      input.Queue(std::move(*raw));
  }
}

Desktop::FrameResult Desktop::Frame(Scene& scene, float frameSeconds) {
  eventScene_ = &scene;
  const bool open = window_->PollEvents();
  eventScene_ = nullptr;
  if (!open) return FrameResult::Quit;
  if (window_->isMinimized()) {
    if (!wasMinimized_ && hasAudio_) AudioMixer::Get().SetPaused(true);
    wasMinimized_ = true;
    window_->WaitEvent(100);
    return FrameResult::Waiting;
  }
  const auto now = std::chrono::steady_clock::now();
  if (wasMinimized_) {
    wasMinimized_ = false;
    if (hasAudio_) AudioMixer::Get().SetPaused(false);
    // The clock restarts at the restore: after ten minutes minimised, the wall-clock step below
    // comes out as 0, not 600 seconds.
    lastTick_ = now;
  }
  float dt = frameSeconds;
  if (dt <= 0) {
    // The first tick has no earlier one to measure from, so it takes a sixtieth of a second.
    dt = clockStarted_ ? std::chrono::duration<float>(now - lastTick_).count() : 1.0f / 60;
  }
  clockStarted_ = true;
  lastTick_ = now;
  Screen::SetWindowSize(window_->drawableWidth(), window_->drawableHeight());
  scene.Tick(dt);
  const RenderSystem& render = scene.System<RenderSystem>();
  // With skipping off, a ticked frame counts as drawn. With it on, an unchanged frame leaves
  // Present nothing to swap, though it still waits out the frame cap.
  isFrameDrawn_ = !render.skipsUnchangedFrames() || render.drewLastFrame();
  return FrameResult::Drawn;
}

FramePixels Desktop::Capture() const { return ReadFramePixels(Screen::windowWidth(), Screen::windowHeight()); }

void Desktop::Present() {
  if (isFrameDrawn_) window_->Swap();
  if (capFrameRate_) cap_.EndFrame(Application::targetFrameRate);
}

}  // namespace pincut
