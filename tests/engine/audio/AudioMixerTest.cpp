#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

using namespace pincut;

namespace {

// In a stereo clip the right channel gets the negated value, so swapped or merged channels show up
// in the output.
std::shared_ptr<AudioClip> Constant(int frames, float value, int channels = 1, int rate = 44100) {
  auto clip = AudioClip::Create("constant", frames, channels, rate);
  for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = channels == 2 && i % 2 ? -value : value;
  return clip;
}

// The buffer starts at 99, so a sample that Mix fails to overwrite is noticed. Each frame takes
// two floats, left then right.
std::vector<float> Pull(AudioMixer& mixer, int frames) {
  std::vector<float> out(size_t(frames) * 2, 99.0f);
  mixer.Mix(out.data(), frames);
  return out;
}

// Stands in for an output device but pulls nothing by itself; the tests call Pull in its place.
struct FakeDevice : AudioBackend {
  bool fails = false;
  // Points to a counter owned by the test, which can be read after the device object is gone.
  int* stops;
  explicit FakeDevice(int* stopCount, bool fail = false) : fails(fail), stops(stopCount) {}
  const char* name() const override { return "fake"; }
  bool Start(AudioMixer& mixer) override {
    if (fails) return false;
    mixer.SetOutputRate(48000);
    return true;
  }
  void Stop() override { ++*stops; }
};

}  // namespace

TEST(AudioMixer, MixesVoicesWithTheirSettings) {
  AudioMixer mixer;
  // The three settings are volume, mute and loop, in that order.
  const auto mono = mixer.Play(Constant(1000, 0.5f), {1, false, false});
  auto out = Pull(mixer, 4);
  EXPECT_EQ(out,
            (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));  // cleared, then mono on both sides

  const auto stereo = mixer.Play(Constant(1000, 0.25f, 2), {1, false, false});
  out = Pull(mixer, 1);
  // Left is 0.5 + 0.25 and right is 0.5 - 0.25, as the stereo clip is negative on that side.
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);

  mixer.Change(mono, {0.5f, false, false});
  mixer.Change(stereo, {1, true, false});
  out = Pull(mixer, 1);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  EXPECT_NEAR(mixer.Position(stereo), 2.0 / 44100, 1e-9);  // muted, it moved on all the same

  mixer.SetMasterVolume(0.5f);
  // The clip's 0.5 times the voice's 0.5 times the master's 0.5.
  EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.125f);
  mixer.SetPaused(true);
  const double held = mixer.Position(mono);
  EXPECT_EQ(Pull(mixer, 3), std::vector<float>(6, 0.0f));
  EXPECT_EQ(mixer.Position(mono), held);
  mixer.SetPaused(false);
  EXPECT_EQ(mixer.playingCount(), 2);
  mixer.StopAll();
  EXPECT_EQ(mixer.playingCount(), 0);
  EXPECT_EQ(Pull(mixer, 2), std::vector<float>(4, 0.0f));
}

TEST(AudioMixer, ClipsAtOtherRatesPlayAtTheirOwnSpeed) {
  AudioMixer mixer;
  auto ramp = AudioClip::Create("ramp", 3, 1, 22050);
  ramp->data = {0.0f, 1.0f, 0.0f};
  const auto voice = mixer.Play(ramp, {});
  // At half the output rate each frame advances half a sample, so the positions read are 0, 0.5,
  // 1, 1.5, 2 and 2.5. The ones in between are blended from their neighbours.
  auto out = Pull(mixer, 6);
  const float left[] = {out[0], out[2], out[4], out[6], out[8], out[10]};
  EXPECT_FLOAT_EQ(left[0], 0.0f);
  EXPECT_FLOAT_EQ(left[1], 0.5f);  // between samples
  EXPECT_FLOAT_EQ(left[2], 1.0f);
  EXPECT_FLOAT_EQ(left[3], 0.5f);
  EXPECT_FLOAT_EQ(left[4], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(voice));  // three samples at half rate: six output frames
  EXPECT_FLOAT_EQ(left[5], 0.0f);
}

TEST(AudioMixer, HeadlessAdvanceEndsAndLoopsVoices) {
  AudioMixer mixer;
  const auto once = mixer.Play(Constant(4410, 1), {});
  const auto looping = mixer.Play(Constant(4410, 1), {1, false, true});
  // The clip lasts 4410 / 44100 = 0.1 seconds and this voice starts halfway, so it ends during the
  // first advance of 0.06.
  const auto late = mixer.Play(Constant(4410, 1), {}, 0.05);
  EXPECT_NEAR(mixer.Position(late), 0.05, 1e-9);
  mixer.AdvanceHeadless(0.06);
  EXPECT_TRUE(mixer.IsPlaying(once));
  EXPECT_FALSE(mixer.IsPlaying(late));
  mixer.AdvanceHeadless(0.05);
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(looping));
  // 0.06 + 0.05 is 0.11 seconds, which wraps past the 0.1 second clip to 0.01.
  EXPECT_NEAR(mixer.Position(looping), 0.01, 1e-4);
  mixer.Stop(looping);
  EXPECT_FALSE(mixer.IsPlaying(looping));
  // An id of 0 means no voice was started.
  EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
  EXPECT_EQ(mixer.Play(Constant(0, 1), {}), 0u);  // nothing to hear
}

TEST(AudioMixer, AFullTableDropsSoundsAndSaysSoOnce) {
  AudioMixer mixer;
  LogCapture log;
  for (int i = 0; i < AudioMixer::kMaxVoices; ++i) ASSERT_NE(mixer.Play(Constant(100, 0.01f), {}), 0u);
  // Two sounds are refused but only one error is logged, so a busy scene does not flood the log.
  EXPECT_EQ(mixer.Play(Constant(100, 0.01f), {}), 0u);
  EXPECT_EQ(mixer.Play(Constant(100, 0.01f), {}), 0u);
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  mixer.AdvanceHeadless(1);  // all done: room again
  EXPECT_NE(mixer.Play(Constant(100, 0.01f), {}), 0u);
}

TEST(AudioMixer, ADeviceTakesOverFromTheFrameClock) {
  AudioMixer mixer;
  int stops = 0;
  mixer.SetBackend(std::make_unique<FakeDevice>(&stops));
  EXPECT_TRUE(mixer.hasDevice());
  EXPECT_EQ(mixer.outputRate(), 48000);
  const auto voice = mixer.Play(Constant(48000, 0.5f, 1, 48000), {});
  mixer.AdvanceHeadless(0.5);  // the device's pulls move playback now, not frames
  EXPECT_EQ(mixer.Position(voice), 0.0);
  // 4800 frames at the device's rate of 48000 are 0.1 seconds.
  Pull(mixer, 4800);
  EXPECT_NEAR(mixer.Position(voice), 0.1, 1e-9);

  mixer.SetBackend(nullptr);
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(mixer.hasDevice());
  mixer.AdvanceHeadless(0.1);
  // The voice outlives the device: 0.1 from the pulls plus 0.1 from the frame clock, which counts
  // again once the device is removed.
  EXPECT_NEAR(mixer.Position(voice), 0.2, 1e-4);

  // An output that will not open leaves the game running muted, and says so.
  LogCapture log;
  mixer.SetBackend(std::make_unique<FakeDevice>(&stops, true));
  EXPECT_FALSE(mixer.hasDevice());
  ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogChannel::Error)[0].find("muted"), std::string::npos);
  mixer.AdvanceHeadless(0.1);
  EXPECT_NEAR(mixer.Position(voice), 0.3, 1e-4);
}

TEST(AudioMixer, TheAudioThreadMixesWhileTheGameChangesVoices) {
  AudioMixer mixer;
  std::atomic<bool> done{false};
  std::atomic<long> pulls{0};
  std::thread audio([&] {
    std::vector<float> buffer(512);
    while (!done) {
      mixer.Mix(buffer.data(), 256);
      for (float s : buffer) ASSERT_LE(std::abs(s), 64.0f);
      ++pulls;
    }
  });
  std::vector<AudioMixer::VoiceId> voices;
  // Clip lengths run from 64 to 763 frames, every second clip is stereo and every seventh voice
  // loops, so some end by themselves while others must be stopped.
  for (int i = 0; i < 800; ++i) {
    // Clips made and dropped here; the mixer must keep each alive while it plays.
    voices.push_back(mixer.Play(Constant(64 + i % 700, 0.5f, 1 + i % 2), {1, false, i % 7 == 0}));
    // The index i / 2 is at most i, so an id is present there, though its voice may have ended
    // already. Change and Stop have to cope with such ids.
    if (i % 3 == 0) mixer.Change(voices[size_t(i / 2)], {0.5f, true, false});
    if (i % 5 == 0) mixer.Stop(voices[size_t(i / 3)]);
    (void)mixer.IsPlaying(voices.back());
  }
  while (pulls < 10) std::this_thread::yield();
  // At least ten buffers have been mixed by now, so the audio thread is known to have run before
  // it is told to finish.
  done = true;
  audio.join();
  // Looping voices do not end on their own, so they are stopped here before the count is checked.
  mixer.StopAll();
  EXPECT_EQ(mixer.playingCount(), 0);
}

// Every sound of the game at once, each several times over as a chain of
// blasts stacks them: the sum goes far past full scale, yet no sample that
// reaches the device is beyond +-1, and a quiet mix after it is heard again
// at its own level.
TEST(AudioMixer, EveryEffectAtOnceNeverGoesPastFullScale) {
  AudioMixer mixer;
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (const char* path : {"Sounds/Explosion", "Sounds/Hit", "Sounds/RopeCut", "Sounds/Coin", "Sounds/Win",
                           "Sounds/Click", "Sounds/Background"}) {
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << path;
    clips.push_back(clip);
  }
  float loudestInput = 0;
  for (const auto& clip : clips)
    for (float v : clip->data) loudestInput = std::max(loudestInput, std::fabs(v));
  ASSERT_GT(loudestInput, 0.3f);
  // Four of each, a few milliseconds apart, as a TNT chain sets them off.
  for (int copy = 0; copy < 4; ++copy)
    for (const auto& clip : clips) mixer.Play(clip, {1, false, false}, 0.004 * copy);
  float peak = 0;
  for (int block = 0; block < 200; ++block) {
    const std::vector<float> out = Pull(mixer, 512);
    for (float v : out) {
      ASSERT_TRUE(std::isfinite(v));
      peak = std::max(peak, std::fabs(v));
    }
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.5f) << "the limiter turns down, it does not silence";
  // Once the storm is over a quiet voice plays at its own level again.
  mixer.StopAll();
  mixer.Play(Constant(44100, 0.25f), {1, false, false});
  std::vector<float> quiet;
  for (int block = 0; block < 20; ++block) quiet = Pull(mixer, 1024);
  EXPECT_NEAR(quiet.back(), 0.25f, 1e-3f);
}
