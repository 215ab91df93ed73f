#pragma once
#include <cstdint>

#include "engine/audio/AudioMixer.h"

namespace pincut {

// The sound card through SDL: a float stereo device whose callback pulls from
// the mixer on SDL's audio thread (the mixer's own lock is all it touches).
// When SDL cannot start audio or open a device, Start fails and says why, once
// per process; the mixer then plays on without sound (and says that once).
class SdlAudioBackend : public AudioBackend {
 public:
  ~SdlAudioBackend() override;
  const char* name() const override { return "SDL"; }
  bool Start(AudioMixer& mixer) override;
  void Stop() override;

  // Samples per callback: small enough to keep a cut's sound on the cut.
  static constexpr int kBufferFrames = 512;

 private:
  static void Callback(void* user, uint8_t* stream, int bytes);
  uint32_t device_ = 0;
  AudioMixer* mixer_ = nullptr;
  bool initialised_ = false;
};

}  // namespace pincut
