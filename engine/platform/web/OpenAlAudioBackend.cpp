/*
 * Plays the mixer's output through one OpenAL source that cycles through a fixed set of buffers.
 * Start opens the device, fills the buffers and sets the source playing; from then on Pump has to
 * be called regularly, as it takes back the played buffers, has Fill mix new sound into them and
 * queues them again. While the page's audio is not running, Pump mixes into scratch memory that is
 * never played. A non-null context_ marks the backend as started; without it Pump and Stop return
 * at once.
 */
#include "engine/platform/web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace pincut {
namespace {

// emscripten's OpenAL keeps its Web Audio contexts in AL.contexts.
// clang-format off
EM_JS(void, pincut_resume_page_audio, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state === 'suspended') context.audioCtx.resume();
  }
});

// True once the page's audio plays (a gesture resumed it).
EM_JS(int, pincut_page_audio_running, (), {
  if (typeof AL === 'undefined' || !AL.contexts) return 0;
  for (var id in AL.contexts) {
    var context = AL.contexts[id];
    if (context && context.audioCtx && context.audioCtx.state === 'running') return 1;
  }
  return 0;
});
// clang-format on

}  // namespace

OpenAlAudioBackend::~OpenAlAudioBackend() { Stop(); }

bool OpenAlAudioBackend::Start(AudioMixer& mixer) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::Error("sound: no OpenAL device in this browser; playing on muted");
    return false;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    Log::Error("sound: no OpenAL context in this browser; playing on muted");
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return false;
  }
  device_ = device;
  context_ = context;
  mixer_ = &mixer;
  mixer.SetOutputRate(AudioMixer::kDefaultRate);
  alGenSources(1, &source_);
  alGenBuffers(kBuffers, buffers_.data());
  // Fill uses mixer_ and its output rate, so both are set before the queue is filled.
  for (unsigned buffer : buffers_) Fill(buffer);
  alSourceQueueBuffers(source_, kBuffers, buffers_.data());
  alSourcePlay(source_);
  return true;
}

void OpenAlAudioBackend::Stop() {
  // A second Stop, such as the destructor's after an explicit one, finds no context and does
  // nothing.
  if (!context_) return;
  alSourceStop(source_);
  alDeleteSources(1, &source_);
  alDeleteBuffers(kBuffers, buffers_.data());
  // The context is released before it is destroyed, and the device is closed last, once no context
  // is left on it.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
  mixer_ = nullptr;
}

void OpenAlAudioBackend::Fill(unsigned buffer) {
  mixed_.assign(size_t(kBufferFrames) * AudioMixer::kChannels, 0.0f);
  mixer_->Mix(mixed_.data(), kBufferFrames);
  samples_.resize(mixed_.size());
  // Clamping comes before scaling, so a mix that is too loud stays at full scale instead of
  // overflowing a short: 1.5 becomes 32767, 0.5 becomes 16384.
  std::transform(mixed_.begin(), mixed_.end(), samples_.begin(),
                 [](float s) { return short(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
  // OpenAL copies the samples, so samples_ can be reused for the next buffer straight away.
  alBufferData(buffer, AL_FORMAT_STEREO16, samples_.data(), ALsizei(samples_.size() * sizeof(short)),
               mixer_->outputRate());
}

void OpenAlAudioBackend::Pump(double seconds) {
  if (!context_) return;
  if (!pincut_page_audio_running()) {
    // The fraction of a frame is carried over so that rounding does not slow the voices: at a rate
    // of 48000, 0.0167 s is 801.6 frames, of which 801 are mixed now and 0.6 is added to the next
    // call.
    silentCarry_ += std::max(seconds, 0.0) * mixer_->outputRate();
    const double whole = std::floor(silentCarry_);
    silentCarry_ -= whole;
    // A long gap is a pause, not seconds of sound to catch up on.
    const int frames = int(std::min(whole, double(kBufferFrames) * kBuffers * 4));
    if (frames > 0) {
      mixed_.resize(size_t(frames) * AudioMixer::kChannels);
      mixer_->Mix(mixed_.data(), frames);
    }
    return;
  }
  ALint played = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
  // Refilling comes before the state check below, so a source that ran dry starts again with new
  // sound.
  for (; played > 0; --played) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    Fill(buffer);
    alSourceQueueBuffers(source_, 1, &buffer);
  }
  // A frame that came too late let the queue run dry: start it again.
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) alSourcePlay(source_);
}

void OpenAlAudioBackend::ResumeOnGesture() { pincut_resume_page_audio(); }

}  // namespace pincut
