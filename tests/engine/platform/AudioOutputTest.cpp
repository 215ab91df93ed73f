/*
 * Plays a short tone through the mixer and the SDL backend and looks at what comes out. SDL's disk
 * driver stands in for a sound card: it writes the samples to a file, which is read back and
 * checked for length and loudness. The last test asks for a driver that does not exist and expects
 * a mixer that runs muted. The tests share the one global mixer and the process environment, so a
 * driver setting has to be made before its backend is created.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlAudioBackend.h"

using namespace pincut;

namespace {

// A 440 Hz sine in one channel with a peak of 0.5. For 0.2 s that is 8820 frames.
std::shared_ptr<AudioClip> Tone(float seconds) {
  const int frames = int(seconds * 44100);
  auto clip = AudioClip::Create("tone", frames, 1, 44100);
  for (int i = 0; i < frames; ++i) clip->data[size_t(i)] = 0.5f * std::sin(float(i) * 2 * 3.14159f * 440 / 44100);
  return clip;
}

// Plays a clip through SDL's disk driver into a file of this test's own and
// returns the samples written.
std::vector<float> PlayToDisk(const char* name, bool mute) {
  const char* dir = std::getenv("PINCUT_AUDIO_TEST_DIR");
  // The process id in the name keeps test processes running side by side out of each other's
  // files.
  const std::filesystem::path file =
      std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) /
      (std::string(name) + "-" + std::to_string(::getpid()) + ".raw");
  // A file left from before would otherwise be mistaken for this run's output.
  std::filesystem::remove(file);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

  AudioMixer& mixer = AudioMixer::Get();
  // Comes after the file name is set in the environment, because the disk driver looks it up when
  // the device is opened.
  mixer.SetBackend(std::make_unique<SdlAudioBackend>());
  EXPECT_TRUE(mixer.hasDevice()) << "the disk driver opens a device";
  VoiceSettings settings;
  settings.mute = mute;
  const AudioMixer::VoiceId voice = mixer.Play(Tone(0.2f), settings);
  EXPECT_NE(voice, 0u);
  // The disk driver pulls as fast as it can (SDL_DISKAUDIODELAY=0): wait for the end.
  for (int i = 0; i < 500 && mixer.IsPlaying(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The wait above gives up after 500 rounds of 10 ms, so a voice that never ends fails here
  // instead of hanging the test.
  EXPECT_FALSE(mixer.IsPlaying(voice));
  mixer.SetBackend(nullptr);  // closes the device, which flushes the file

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples;
  float s;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  std::filesystem::remove(file);
  return samples;
}

// An empty list also peaks at 0, which is why the callers check the length before they judge
// silence.
float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

TEST(SdlAudioOutput, AClipWritesSoundAndAMutedOneSilence) {
  const std::vector<float> heard = PlayToDisk("heard", false);
  // The mono clip comes out as two samples per frame: 8820 * 2 = 17640.
  ASSERT_GE(heard.size(), size_t(0.2 * 44100 * 2)) << "the whole clip went through the device";
  EXPECT_GT(Peak(heard), 0.3f);

  const std::vector<float> muted = PlayToDisk("muted", true);
  ASSERT_GE(muted.size(), size_t(0.2 * 44100 * 2));
  EXPECT_EQ(Peak(muted), 0.0f);
}

TEST(SdlAudioOutput, NoDeviceMeansMutedAndSaidOnce) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  AudioMixer& mixer = AudioMixer::Get();
  mixer.SetBackend(std::make_unique<SdlAudioBackend>());
  EXPECT_FALSE(mixer.hasDevice());
  // A second failed open in a row must add no further message.
  mixer.SetBackend(std::make_unique<SdlAudioBackend>());
  EXPECT_FALSE(mixer.hasDevice());
  EXPECT_EQ(log.Count(LogChannel::Error, "runs muted"), 1);
  EXPECT_EQ(log.Count(LogChannel::Error, "no-such-driver"), 1) << "and why, once";
  // The notice and its reason are the only two errors, over both attempts.
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 2u);
  // Muted, the game goes on: voices still play out in time.
  const AudioMixer::VoiceId voice = mixer.Play(Tone(0.05f), {});
  // 0.1 s is more than the 0.05 s clip lasts, so the voice must have ended.
  mixer.AdvanceHeadless(0.1);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
