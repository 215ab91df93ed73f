#include "engine/platform/SdlAudioBackend.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "engine/core/Log.h"

namespace pincut {
namespace {

// The mixer says once that the game runs muted; this says why, once too.
void ReportOnce(const std::string& why) {
  static std::atomic<bool> reported{false};
  if (!reported.exchange(true)) Log::Error("audio: " + why);
}

}  // namespace

SdlAudioBackend::~SdlAudioBackend() { Stop(); }

void SdlAudioBackend::Callback(void* user, uint8_t* stream, int bytes) {
  auto* self = static_cast<SdlAudioBackend*>(user);
  const int frames = bytes / int(sizeof(float) * AudioMixer::kChannels);
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioBackend::Start(AudioMixer& mixer) {
  Stop();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportOnce(std::string("SDL cannot start audio (") + SDL_GetError() + ")");
    return false;
  }
  initialised_ = true;
  mixer_ = &mixer;
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // The rate may differ (SDL converts nothing then); format and channels stay ours.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    ReportOnce(std::string("no sound device opens (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
    mixer_ = nullptr;
    return false;
  }
  mixer.SetOutputRate(got.freq);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::Stop() {
  if (device_) {
    // Closing waits for a callback in flight, so the mixer is free afterwards.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (initialised_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
  }
  mixer_ = nullptr;
}

}  // namespace pincut
