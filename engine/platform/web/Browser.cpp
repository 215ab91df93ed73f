/*
 * Ties a canvas, renderer, input and optional sound to a scene and drives it from the page's
 * animation frames. Each callback passes through Frame, which hands over input, asks the pacer
 * whether a tick is due and keeps the sound fed. Open builds the parts in dependency order and the
 * destructor releases them in reverse. Attach must come before the frames if the scene is to be
 * drawn.
 */
#include "engine/platform/web/Browser.h"

#include <emscripten/html5.h>

#include <exception>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/web/BrowserCanvas.h"
#include "engine/platform/web/OpenAlAudioBackend.h"
#include "engine/platform/web/PageInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace pincut {

std::unique_ptr<Browser> Browser::Open(const BrowserDef& def) {
  std::unique_ptr<Browser> b(new Browser());
  b->canvas_ = BrowserCanvas::Open(def.canvas);
  if (!b->canvas_) return nullptr;
  b->renderer_ = GlRenderer::Create(def.renderer);
  if (!b->renderer_) return nullptr;
  b->input_ = std::make_unique<PageInput>(*b->canvas_);
  if (def.audio) {
    auto backend = std::make_unique<OpenAlAudioBackend>();
    OpenAlAudioBackend* raw = backend.get();
    AudioMixer::Get().SetBackend(std::move(backend));
    // The mixer owns the backend from here on; the raw pointer is kept only if the mixer reports a
    // device, so a null audio_ means no pumping or pausing.
    if (AudioMixer::Get().hasDevice()) {
      b->audio_ = raw;
      b->input_->SetOnGesture(&OpenAlAudioBackend::ResumeOnGesture);
    }
  }
  emscripten_set_visibilitychange_callback(b.get(), EM_FALSE, &Browser::OnVisibility);
  return b;
}

Browser::~Browser() {
  // The page's callback holds a raw pointer to this object, so it is removed before anything is
  // torn down.
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (audio_) AudioMixer::Get().SetBackend(nullptr);
  input_.reset();
  // The renderer's GL objects go while the context is still there.
  renderer_.reset();
  canvas_.reset();
}

void Browser::Attach(Scene& scene) {
  RenderSystem::Attach(scene, renderer_);
  // A frame the same as the last one drawn is not drawn: the page keeps showing
  // the canvas as it is until a frame changes it.
  scene.System<RenderSystem>().SetSkipsUnchangedFrames(true);
}

bool Browser::Frame(Scene& scene, double seconds, float fixedSeconds) {
  InputSystem& input = scene.System<InputSystem>();
  // Input is queued even on display frames that don't tick, so it waits in the scene for the next
  // tick.
  for (RawInputEvent& e : input_->Take()) input.Queue(std::move(e));
  pacer_.SetTarget(Application::targetFrameRate);
  float dt = 0;
  if (!pacer_.OnDisplayFrame(seconds, dt)) {
    if (audio_) audio_->Pump(0);
    return false;
  }
  canvas_->Fit();
  // A fixed step replaces only the length of the tick: with 0.02 the scene advances 0.02 s however
  // long really passed, while the pacer still decides when.
  const float step = fixedSeconds > 0 ? fixedSeconds : dt;
  scene.Tick(step);
  if (audio_) audio_->Pump(step);
  return true;
}

void Browser::Run(Scene& scene, std::function<bool()> afterTick, float fixedSeconds) {
  running_ = &scene;
  afterTick_ = std::move(afterTick);
  fixedSeconds_ = fixedSeconds;
  // The loop keeps raw pointers to this object and the scene, so both must outlive it.
  emscripten_request_animation_frame_loop(&Browser::OnAnimationFrame, this);
}

int Browser::OnAnimationFrame(double milliseconds, void* self) {
  auto& b = *static_cast<Browser*>(self);
  if (!b.running_) return EM_FALSE;
  try {
    // The page counts in milliseconds, Frame in seconds. A skipped frame short-circuits here, so
    // afterTick_ is not asked again without a new tick.
    if (b.Frame(*b.running_, milliseconds / 1000, b.fixedSeconds_) && b.afterTick_ && !b.afterTick_()) {
      b.running_ = nullptr;
      return EM_FALSE;
    }
  } catch (const std::exception& e) {
    Log::Error(std::string("stopped: ") + e.what());
    b.running_ = nullptr;
    return EM_FALSE;
  }
  return EM_TRUE;
}

int Browser::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  auto& b = *static_cast<Browser*>(self);
  if (b.audio_) AudioMixer::Get().SetPaused(e->hidden);
  // However short the time away, the game does not run through it.
  if (e->hidden) b.pacer_.Restart();
  return EM_FALSE;
}

FramePixels Browser::Capture() const { return ReadFramePixels(Screen::windowWidth(), Screen::windowHeight()); }

}  // namespace pincut
