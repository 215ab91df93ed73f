/*
 * Plays clips through a fixed set of voice slots, adding them into one interleaved stereo stream
 * at the output rate. Play claims a free slot and returns an id that later calls look up again, so
 * an id whose sound has ended is harmless. Samples are produced by Mix, or by AdvanceHeadless
 * while no backend is held; both go through MixLocked and then LimitLocked. One mutex guards
 * voices and settings, and the helpers that don't lock expect the caller to hold it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace pincut {
namespace {
constexpr int kHeadlessChunk = 1024;  // frames mixed at a time when nobody listens
}  // namespace

AudioMixer& AudioMixer::Get() {
  static AudioMixer mixer;
  return mixer;
}

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() {
  // Moved out under the lock but stopped after it is released, for the reason given in SetBackend.
  std::unique_ptr<AudioBackend> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(backend_);
  }
  if (old) old->Stop();
}

// An id holds the slot index plus one in its low 32 bits and the generation in its high 32:
// 0x0000000300000002 is slot 1, generation 3. Low bits of zero wrap to a huge index and fail the
// range check. Call with the mutex held.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
  if (id == 0) return nullptr;
  const uint64_t index = (id & 0xFFFFFFFFu) - 1;
  if (index >= uint64_t(kMaxVoices)) return nullptr;
  Voice& v = voices_[size_t(index)];
  return v.isActive && v.generation == uint32_t(id >> 32) ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

void AudioMixer::ReleaseEnded() {
  // Clips are let go here, on the main thread, never on the audio thread.
  for (Voice& v : voices_)
    if (!v.isActive && v.clip) v.clip.reset();
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings,
                                     double startSeconds) {
  // An empty clip is refused here because MixLocked wraps loops with fmod by the frame count,
  // which must not be zero.
  if (!clip || clip->samples() == 0 || clip->frequency <= 0) return 0;
  std::lock_guard lock(mutex_);
  ReleaseEnded();
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[size_t(i)];
    if (v.isActive) continue;
    v.clip = std::move(clip);
    // A new generation makes ids from the slot's earlier sounds stop matching in Find.
    v.generation++;
    v.isActive = true;
    v.settings = settings;
    // Position counts clip frames, not seconds: 0.5 s into a 44100 Hz clip is 22050. A start past
    // the end is clamped to the length.
    v.position = std::clamp(startSeconds, 0.0, double(v.clip->length())) * v.clip->frequency;
    return MakeId(i, v.generation);
  }
  if (!reportedFull_) {
    reportedFull_ = true;
    Log::Error("audio: all " + std::to_string(kMaxVoices) + " voices are busy; sounds are being dropped");
  }
  return 0;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->isActive = false;
  ReleaseEnded();
}

void AudioMixer::Change(VoiceId voice, const VoiceSettings& settings) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->settings = settings;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return Find(voice) != nullptr;
}

double AudioMixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  // An ended or unknown voice gives 0, the same as one at its very start; IsPlaying tells them
  // apart.
  return v ? v->position / v->clip->frequency : 0.0;
}

int AudioMixer::playingCount() const {
  std::lock_guard lock(mutex_);
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.isActive; }));
}

void AudioMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) v.isActive = false;
  ReleaseEnded();
}

float AudioMixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool AudioMixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

void AudioMixer::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // A backend's Stop waits for its callback, which takes the mutex: never hold
  // it across Start or Stop.
  std::unique_ptr<AudioBackend> old;
  {
    std::lock_guard lock(mutex_);
    old = std::move(backend_);
  }
  if (old) old->Stop();
  if (!backend) return;
  if (!backend->Start(*this)) {
    // Said once per run: a game that reopens its output must not fill the log.
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
      Log::Error(std::string("audio: the ") + backend->name() + " output did not start; the game runs muted");
    return;
  }
  // Stored only once Start has succeeded, so after a failure backend_ stays null and
  // AdvanceHeadless keeps voices moving.
  std::lock_guard lock(mutex_);
  backend_ = std::move(backend);
}

bool AudioMixer::hasDevice() const {
  std::lock_guard lock(mutex_);
  return backend_ != nullptr;
}

void AudioMixer::SetOutputRate(int samplesPerSecond) {
  std::lock_guard lock(mutex_);
  // The lower bound also keeps the rate a valid divisor in MixLocked and LimitLocked.
  outputRate_ = std::clamp(samplesPerSecond, 8000, 192000);
}

int AudioMixer::outputRate() const {
  std::lock_guard lock(mutex_);
  return outputRate_;
}

void AudioMixer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  MixLocked(out, frames);
}

void AudioMixer::MixLocked(float* out, int frames) {
  // Cleared before the pause check, so a paused mixer outputs silence while voices keep their
  // positions.
  std::fill(out, out + size_t(std::max(0, frames)) * kChannels, 0.0f);
  if (paused_ || frames <= 0) return;
  for (Voice& v : voices_) {
    if (!v.isActive) continue;
    const AudioClip& clip = *v.clip;
    const int n = clip.samples();
    const int ch = clip.channels;
    // Clip frames per output frame: a 22050 Hz clip at 44100 output steps by 0.5. A muted voice
    // still advances, at zero gain.
    const double step = double(clip.frequency) / double(outputRate_);
    const float gain = v.settings.mute ? 0.0f : std::clamp(v.settings.volume, 0.0f, 1.0f) * masterVolume_;
    const float* data = clip.data.data();
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
      if (pos >= n) {
        if (!v.settings.loop) break;
        pos = std::fmod(pos, double(n));
      }
      const int a = int(pos);
      // The frame after the last is the first when looping, for a smooth seam; otherwise the last
      // frame is held.
      const int b = a + 1 < n ? a + 1 : (v.settings.loop ? 0 : a);
      const float f = float(pos - a);
      const float left = data[a * ch] + (data[b * ch] - data[a * ch]) * f;
      const float right = ch == 2 ? data[a * ch + 1] + (data[b * ch + 1] - data[a * ch + 1]) * f : left;
      out[i * 2] += left * gain;
      out[i * 2 + 1] += right * gain;
      pos += step;
    }
    // Wrapped again because the final step may land past the end, and the check below would then
    // end a looping voice.
    if (v.settings.loop && pos >= n) pos = std::fmod(pos, double(n));
    v.position = pos;
    if (pos >= n) v.isActive = false;
  }
  LimitLocked(out, frames);
}

void AudioMixer::LimitLocked(float* out, int frames) {
  // The master bus: voices that add up past full scale (a chain of blasts)
  // are turned down together at once, and come back up over kLimiterRelease,
  // so no sample beyond +-1 ever reaches the device and nothing is squared
  // off into a crackle. Below full scale the mix passes untouched.
  const float recover = 1.0f - std::exp(-1.0f / (kLimiterReleaseSeconds * float(outputRate_)));
  for (int i = 0; i < frames; ++i) {
    float& l = out[i * 2];
    float& r = out[i * 2 + 1];
    // Zeroed before the peak is taken: an infinite sample would otherwise pull the shared gain
    // down to 0.
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    const float peak = std::max(std::fabs(l), std::fabs(r));
    // A peak of 2 wants a gain of 0.5, applied from this very frame; afterwards each frame closes
    // the fraction `recover` of the remaining gap.
    const float wanted = peak > 1.0f ? 1.0f / peak : 1.0f;
    if (wanted < limiterGain_)
      limiterGain_ = wanted;
    else
      limiterGain_ += (wanted - limiterGain_) * recover;
    l = std::clamp(l * limiterGain_, -1.0f, 1.0f);
    r = std::clamp(r * limiterGain_, -1.0f, 1.0f);
  }
}

void AudioMixer::AdvanceHeadless(double seconds) {
  std::lock_guard lock(mutex_);
  // With a backend held, advancing here as well would move the voices twice. The negated test also
  // turns away NaN.
  if (backend_ || !(seconds > 0)) return;
  headlessCarry_ += seconds * outputRate_;
  auto frames = int64_t(std::floor(headlessCarry_));
  // The fraction of a frame is kept so short steps don't lose time: 4.8 frames mixes 4 and carries
  // 0.8 into the next call.
  headlessCarry_ -= double(frames);
  scratch_.resize(size_t(kHeadlessChunk) * kChannels);
  while (frames > 0) {
    const int chunk = int(std::min<int64_t>(frames, kHeadlessChunk));
    MixLocked(scratch_.data(), chunk);
    frames -= chunk;
  }
  ReleaseEnded();
}

}  // namespace pincut
