#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pincut {

class AudioMixer;

// A sound output: implemented by the SDL device. Once started it calls
// AudioMixer::Mix from its own thread whenever it needs samples.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Opens the output and tells the mixer its rate (SetOutputRate). False: it
  // could not, and the mixer goes on headless.
  virtual bool Start(AudioMixer& mixer) = 0;
  virtual void Stop() = 0;
};

// Playback settings of one voice, as its AudioSource has them.
struct VoiceSettings {
  float volume = 1;   // 0..1
  bool mute = false;  // silent, yet it plays on (its position advances)
  bool loop = false;
};

// Every sound that plays goes through this one mixer. Voices live in a small
// fixed table guarded by a mutex: the main thread starts, changes and stops
// them; the audio thread only mixes. Nothing here touches scene objects.
//
// Without a backend (headless runs, or an output that would not open) the
// frame loop advances the voices by the frame time through AdvanceHeadless:
// the very same mixing into a scratch buffer that is then thrown away, so a
// clip ends, loops and reports isPlaying exactly as it would when heard.
class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kChannels = 2;  // output is interleaved stereo
  static constexpr int kDefaultRate = 44100;

  // The process's mixer.
  static AudioMixer& Get();

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // A voice handle; 0 is none. A handle outlives its voice harmlessly: once the
  // voice has ended, calls with it do nothing and IsPlaying reads false.
  using VoiceId = uint64_t;
  // From the clip's start, or `startSeconds` into it. 0 when the clip is empty
  // or every voice is busy (reported once).
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings, double startSeconds = 0);
  void Stop(VoiceId voice);
  void Change(VoiceId voice, const VoiceSettings& settings);
  bool IsPlaying(VoiceId voice) const;
  // Seconds into the voice's clip; 0 for a voice that is not playing.
  double Position(VoiceId voice) const;
  int playingCount() const;
  void StopAll();

  float masterVolume() const;
  void SetMasterVolume(float volume);
  // A paused mixer outputs silence and holds every voice where it is.
  void SetPaused(bool paused);
  bool paused() const;

  // Device side. SetBackend stops the previous backend and starts this one;
  // null (or a backend that fails to start) means headless.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  bool hasDevice() const;
  void SetOutputRate(int samplesPerSecond);
  int outputRate() const;
  // Adds `frames` stereo frames of every playing voice into `out` (which it
  // clears first) and advances them; a limiter on the sum keeps every sample
  // within +-1. For the audio thread.
  void Mix(float* out, int frames);

  // Frame side: when no device pulls samples, plays `seconds` into the void.
  void AdvanceHeadless(double seconds);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    uint32_t generation = 0;
    bool isActive = false;  // started and not yet ended
    double position = 0;    // in clip frames
    VoiceSettings settings;
  };

  static VoiceId MakeId(int index, uint32_t generation) { return (uint64_t(generation) << 32) | uint64_t(index + 1); }
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void MixLocked(float* out, int frames);
  void LimitLocked(float* out, int frames);
  static constexpr float kLimiterReleaseSeconds = 0.12f;
  void ReleaseEnded();

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_;
  float masterVolume_ = 1;
  float limiterGain_ = 1;  // the master bus limiter's gain now
  bool paused_ = false;
  int outputRate_ = kDefaultRate;
  bool reportedFull_ = false;
  double headlessCarry_ = 0;
  std::vector<float> scratch_;
  std::unique_ptr<AudioBackend> backend_;
};

}  // namespace pincut
