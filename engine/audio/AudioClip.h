#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace pincut {

// A sound in memory: float samples in -1..1, interleaved when stereo.
//
// Content names a clip by path without extension: "Sounds/Hit" is
// assets/Sounds/Hit.wav when that file exists, else the synth recipe
// assets/Sounds/Hit.json (see SynthRecipe.h).
//
// The samples must not change while a source plays the clip: the mixer reads
// them from the audio thread.
class AudioClip : public Asset {
 public:
  static constexpr const char* kKind = "AudioClip";
  const char* Kind() const override { return kKind; }

  std::string name;
  int channels = 1;       // 1 or 2
  int frequency = 44100;  // samples per second per channel
  std::vector<float> data;

  // Frames: samples per channel.
  int samples() const { return channels > 0 ? int(data.size() / size_t(channels)) : 0; }
  // Seconds.
  float length() const { return frequency > 0 ? float(samples()) / float(frequency) : 0.0f; }

  // A silent clip of `frames` frames; null (with an error) for a channel count
  // other than 1 or 2 or a rate outside 1000..192000.
  static std::shared_ptr<AudioClip> Create(const std::string& name, int frames, int channels, int frequency);
  static std::shared_ptr<AudioClip> FromInt16(const std::string& name, const int16_t* samples, size_t count,
                                              int channels, int frequency);

  // The asset loader: one shared clip per content path.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
};

}  // namespace pincut
