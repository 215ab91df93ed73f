#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace pincut {

// RIFF/WAVE files: PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or
// stereo (the extensible header included). Null with an error naming `where`
// and the fault for anything else or for a damaged file.
std::shared_ptr<AudioClip> DecodeWav(const std::vector<uint8_t>& bytes, const std::string& where);
std::shared_ptr<AudioClip> ReadWavFile(const std::string& file);

// 16-bit PCM at the clip's own rate and channel count (samples clipped to -1..1).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);
bool WriteWavFile(const AudioClip& clip, const std::string& file);

}  // namespace pincut
