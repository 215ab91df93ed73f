/*
 * Drives the audio manager frame by frame and checks which clips its pooled sources hold, through
 * Played(). A request takes a free source, whose ClipTimer counts frames and hands the source back
 * when the count is full, so the tests step exact numbers of frames. Muting is also measured in
 * the mixer's output, because a muted source still reports that it is playing.
 */
#include "tests/game/GameFixture.h"

namespace pincut::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AudioManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeCamera();
  }
  int Busy() const { return int(Played().size()); }
};

TEST_F(AudioManagerTest, MutingSilencesNewEffectsAndTheBackground) {
  MakeAudio();
  Frame();
  audio->PlayAudio(0);
  audio->isMute(true);
  EXPECT_TRUE(audio->isMute());
  EXPECT_TRUE(backgroundSound->mute);
  audio->PlayAudio(1);
  audio->PlayGetCoin();
  RunFor(0.5);
  EXPECT_THAT(Played(), ElementsAre(0)) << "what plays already goes on; nothing new starts";
  audio->isMute(false);
  EXPECT_FALSE(backgroundSound->mute);
  audio->PlayAudio(2);
  EXPECT_THAT(Played(), ElementsAre(0, 2));
}

// What the mixer would send to the speaker now: the sum of a short stretch.
float Heard() {
  // Two floats for each of the 64 frames mixed.
  std::vector<float> out(2 * 64);
  AudioMixer::Get().Mix(out.data(), 64);
  float sum = 0;
  for (float v : out) sum += v;
  return sum;
}

// A flat level makes the sum in Heard() the same wherever playback stands, so readings taken at
// different frames can be compared.
std::shared_ptr<AudioClip> Constant(const char* name, float level) {
  auto clip = AudioClip::Create(name, 44100 * 10, 1, 44100);
  std::fill(clip->data.begin(), clip->data.end(), level);
  return clip;
}

TEST_F(AudioManagerTest, MutingSilencesTheBackgroundAlreadyPlayingWhileEffectsPlayOn) {
  // The mixer is shared by the whole process, so sound left from elsewhere would add to the sums;
  // the test clears it again at its end.
  AudioMixer::Get().StopAll();
  MakeAudio();
  audio->clips[0] = Constant("effect", 0.25f);
  backgroundSound->clip = Constant("background", 0.5f);
  backgroundSound->loop = true;
  Frame();
  backgroundSound->Play();
  Frame();
  const float background = Heard();
  ASSERT_GT(background, 0) << "the background is not heard";
  audio->PlayAudio(0);
  Frame();
  const float both = Heard();
  // The effect is never heard alone before muting; its share is the difference of two readings,
  // and the muted output must match it within one percent.
  const float effect = both - background;
  ASSERT_GT(effect, 0) << "the effect is not heard";

  audio->isMute(true);
  Frame();
  EXPECT_TRUE(backgroundSound->isPlaying()) << "muting is not stopping";
  EXPECT_NEAR(Heard(), effect, 0.01f * effect) << "background " << background << ", effect " << effect;
  audio->isMute(false);
  Frame();
  EXPECT_NEAR(Heard(), both, 0.01f * both);
  AudioMixer::Get().StopAll();
}

TEST_F(AudioManagerTest, EffectsOfOneFrameTakeTheirOwnSources) {
  MakeAudio();
  Frame();
  audio->PlayAudio(1);
  audio->PlayAudio(1);
  audio->PlayAudio(5);
  EXPECT_THAT(Played(), ElementsAre(1, 1, 5));
  for (int i = 0; i < 3; ++i) {
    SceneObject* s = audio->transform()->GetChild(i)->gameObject();
    EXPECT_TRUE(s->GetComponent<AudioSource>()->isPlaying()) << i;
    EXPECT_TRUE(s->GetComponent<ClipTimer>()->isRun) << i;
  }
}

TEST_F(AudioManagerTest, TheCoinSoundPlaysFourTimesTwelveHundredthsApart) {
  MakeAudio();
  Frame(0.01f);
  std::vector<double> at;
  const double start = Now();
  audio->PlayGetCoin();
  while (Now() - start < 1) {
    // Sources stay taken for 250 frames and this loop runs about 100, so the count only grows and
    // each rise marks a new start.
    if (Busy() > int(at.size())) at.push_back(Now() - start);
    Frame(0.01f);
  }
  EXPECT_THAT(Played(), ElementsAre(4, 4, 4, 4));
  ASSERT_EQ(at.size(), 4u);
  // Expected starts are 0, 0.12, 0.24 and 0.36 seconds; the tolerance is one 0.01 second frame
  // plus a little for rounding.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(at[i], 0.12 * i, 0.011) << i;
}

TEST_F(AudioManagerTest, ASourceIsFreeAgainTwoHundredFiftyFramesAfterItStarted) {
  MakeAudio(2);
  Frame();
  audio->PlayAudio(3);
  SceneObject* source = audio->transform()->GetChild(0)->gameObject();
  ClipTimer* timer = source->GetComponent<ClipTimer>();
  Frames(249);
  EXPECT_TRUE(source->activeSelf());
  EXPECT_EQ(timer->timer, 249);
  Frame();
  EXPECT_FALSE(source->activeSelf());
  EXPECT_FALSE(timer->isRun);
  EXPECT_EQ(timer->timer, 0);
  // Free again: the next effect takes the first source once more.
  audio->PlayAudio(2);
  EXPECT_TRUE(source->activeSelf());
  EXPECT_THAT(Played(), ElementsAre(2));
}

TEST_F(AudioManagerTest, AFullPoolOrAnUnknownClipPlaysNothing) {
  MakeAudio(3);
  Frame();
  {
    LogCapture log;
    audio->PlayAudio(-1);
    audio->PlayAudio(6);
    EXPECT_THAT(Played(), IsEmpty()) << "no source is taken for a clip that is not there";
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), 2u);
  }
  // Three sources serve requests 0, 1 and 2; requests 3 and 4 are dropped, neither queued nor
  // cutting off a playing clip.
  for (int i = 0; i < 5; ++i) audio->PlayAudio(i);
  EXPECT_THAT(Played(), ElementsAre(0, 1, 2));
  Frames(250);
  EXPECT_THAT(Played(), IsEmpty());
  EXPECT_EQ(audio->GetAudioSource(), audio->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>());
}

TEST_F(AudioManagerTest, RecycleRestartsCountingWhereItStopped) {
  MakeAudio(1);
  Frame();
  audio->PlayAudio(0);
  ClipTimer* timer = audio->transform()->GetChild(0)->gameObject()->GetComponent<ClipTimer>();
  Frames(100);
  timer->isRun = false;
  Frames(10);
  EXPECT_EQ(timer->timer, 100);
  timer->Rectyle();
  // The count resumes at 100, so 150 more frames reach 250; had it restarted from zero, the source
  // would still be active.
  Frames(150);
  EXPECT_FALSE(timer->gameObject()->activeSelf());
}

}  // namespace
}  // namespace pincut::gametest
