#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace pincut {

// Sound in the browser through emscripten's OpenAL (Web Audio underneath). The
// page has one thread, so nothing calls the mixer on its own: the frame loop
// calls Pump, which refills the buffers the source has played. Four buffers of
// 1024 frames keep ~90 ms queued, more than a frame late on a slow phone.
// The page's audio starts suspended until the player's first gesture
// (ResumeOnGesture); until then Pump advances the voices by the frame time.
class OpenAlAudioBackend : public AudioBackend {
 public:
  static constexpr int kBuffers = 4;
  static constexpr int kBufferFrames = 1024;

  ~OpenAlAudioBackend() override;
  const char* name() const override { return "OpenAL"; }
  bool Start(AudioMixer& mixer) override;
  void Stop() override;

  // Mixes into every played buffer and queues it again. While the page's
  // audio is suspended (no gesture yet) nothing plays a buffer: the voices
  // then advance by the frame's `seconds` into nothing, as headless, so a
  // sound the game waits for still ends.
  void Pump(double seconds);
  // From a touch, click or key handler: resumes the page's audio if suspended.
  static void ResumeOnGesture();

 private:
  void Fill(unsigned buffer);

  AudioMixer* mixer_ = nullptr;
  void* device_ = nullptr;
  void* context_ = nullptr;
  unsigned source_ = 0;
  std::array<unsigned, kBuffers> buffers_{};
  std::vector<float> mixed_;
  double silentCarry_ = 0;
  std::vector<short> samples_;
};

}  // namespace pincut
