/*
 * Builds clips from silence, from 16-bit samples or from disk. FromInt16 goes through Create for
 * its checks on channels and rate, while Load resolves a content path, prefers a WAV to a recipe
 * and shares the result through a cache kept for the whole run. A failure comes back as null and
 * is not cached, so a later Load tries the disk again.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/audio/SynthRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"

namespace pincut {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int frames, int channels, int frequency) {
  if (channels != 1 && channels != 2) {
    Log::Error("audio clip \"" + name + "\": " + std::to_string(channels) + " channels (1 or 2 are supported)");
    return nullptr;
  }
  if (frequency < 1000 || frequency > 192000) {
    Log::Error("audio clip \"" + name + "\": sample rate " + std::to_string(frequency) + " is outside 1000..192000");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->channels = channels;
  clip->frequency = frequency;
  // A negative frame count gives an empty clip; cast straight to size_t it would ask for a huge
  // one.
  clip->data.assign(size_t(frames > 0 ? frames : 0) * size_t(channels), 0.0f);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(const std::string& name, const int16_t* samples, size_t count,
                                                int channels, int frequency) {
  auto clip = Create(name, 0, channels, frequency);
  if (!clip) return nullptr;
  // Drops a trailing partial frame: 7 stereo samples become 6. Create has already ruled out a
  // channel count of 0 here.
  clip->data.resize(count - count % size_t(channels));
  for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = float(samples[i]) / 32768.0f;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  const std::string wav = ContentPath::File(path, ".wav");
  if (wav.empty()) {
    Log::Error("audio clip \"" + path + "\": not a content path");
    return nullptr;
  }
  // Held while the clip is read or rendered too, so two threads asking for one path cannot build
  // it twice.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(wav); it != cache.end()) return it->second;
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::shared_ptr<AudioClip> clip;
  std::error_code ec;
  if (std::filesystem::exists(wav, ec)) {
    clip = ReadWavFile(wav);
  } else {
    const std::string recipe = ContentPath::File(path, ".json");
    if (!std::filesystem::exists(recipe, ec)) {
      Log::Error("audio clip \"" + path + "\": neither " + wav + " nor " + recipe + " exists");
      return nullptr;
    }
    clip = RenderSynthFile(recipe);
  }
  if (!clip) return nullptr;
  clip->name = name;
  clip->path = path;
  cache[wav] = clip;
  return clip;
}

}  // namespace pincut
