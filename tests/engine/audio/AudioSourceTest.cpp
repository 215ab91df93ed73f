#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

using namespace pincut;

namespace {
// 689.0625 frames of 44.1 kHz: frame times that add up exactly.
constexpr float kFrame = 1.0f / 64;

// A half-second tone at the headless mixer's own rate.
std::shared_ptr<AudioClip> HalfSecond() {
  auto clip = AudioClip::Create("tone", 22050, 1, 44100);
  for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = (i / 50) % 2 ? 0.5f : -0.5f;
  return clip;
}

struct Speaker : ::testing::Test {
  Scene scene;
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;

  void SetUp() override {
    ASSERT_FALSE(AudioMixer::Get().hasDevice());
    object = scene.CreateObject("Speaker");
    source = object->AddComponent<AudioSource>();
    source->clip = HalfSecond();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Tick(kFrame);
  }
};

}  // namespace

TEST_F(Speaker, PlaysUntilTheEndOfItsClip) {
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(16);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  Frames(15);  // 31/64 s: still short of 0.5
  EXPECT_TRUE(source->isPlaying());
  Frames(1);  // exactly 0.5 s
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(Speaker, PlayRestartsAndStopEnds) {
  source->Play();
  Frames(20);
  source->Play();
  EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
  Frames(20);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  source->Stop();  // harmless twice
}

TEST_F(Speaker, LoopingKeepsPlayingAndMutedStillAdvances) {
  source->loop = true;
  source->mute = true;
  source->Play();
  Frames(64 * 3 + 16);  // 3.25 s of a half-second clip
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);

  // Turning looping off lets the current pass run out.
  source->loop = false;
  Frames(15);
  EXPECT_TRUE(source->isPlaying());
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Speaker, GameTimeScaleDoesNotSlowSound) {
  Time::SetTimeScale(0);
  source->Play();
  Frames(32);
  EXPECT_FALSE(source->isPlaying());
  Time::SetTimeScale(1);
}

TEST_F(Speaker, NothingPlaysWithoutAClipOrWhileInactive) {
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->isPlaying());

  source->clip = HalfSecond();
  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);  // playOnAwake plays it as it is enabled
  EXPECT_TRUE(source->isPlaying());

  // A source whose object is deactivated goes quiet at once and stays quiet.
  object->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->playOnAwake = false;
  object->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Speaker, DestroyingTheSourceStopsItsVoice) {
  source->Play();
  const int before = AudioMixer::Get().playingCount();
  Scene::Destroy(object);
  Frames(1);
  EXPECT_EQ(AudioMixer::Get().playingCount(), before - 1);
}

TEST_F(Speaker, AnOldSourceDoesNotClaimAVoiceThatWasReused) {
  // Short clips end quickly and free their voices for others.
  source->clip = AudioClip::Create("blip", 100, 1, 44100);
  source->Play();
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  std::vector<AudioSource*> others;
  for (int i = 0; i < 8; ++i) {
    auto* other = scene.CreateObject("Other")->AddComponent<AudioSource>();
    other->clip = HalfSecond();
    other->Play();
    others.push_back(other);
  }
  EXPECT_FALSE(source->isPlaying());
  for (AudioSource* other : others) EXPECT_TRUE(other->isPlaying());
  source->Stop();  // must not stop anybody else's sound
  for (AudioSource* other : others) EXPECT_TRUE(other->isPlaying());
}

TEST(AudioTypes, SourceIsKnownByNameWithItsFields) {
  RegisterAudioTypes();
  RegisterAudioTypes();
  const ComponentType* t = TypeRegistry::Find("AudioSource");
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->create);
  EXPECT_EQ(t->create()->TypeName(), "AudioSource");
  EXPECT_TRUE(AssetLoaders::Has(AudioClip::kKind));
}
