/*
 * Renders sounds from JSON recipes and measures the raw samples, since no one listens to a test.
 * The helpers turn a stretch of samples into one figure: its peak, its average loudness or its
 * rate of sign changes. The tests compare these with limits worked out from the recipe, or from
 * what a game sound needs to be. Recipes come either from the content folder by path or from JSON
 * text written into the test, and the broken ones must give null and one logged error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"

using namespace pincut;

namespace {

// The range is half open and cut to the clip, so the defaults cover the whole of it. An empty
// range gives 0.
float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// Sums in double, because a long clip adds up a great many small squares. An empty range gives 0
// instead of a division by zero.
float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i, ++n) sum += double(s[i]) * s[i];
  return n ? float(std::sqrt(sum / double(n))) : 0.0f;
}

// Sign changes per second: twice the frequency for a pure tone.
double Crossings(const std::vector<float>& s, int rate, size_t from, size_t to) {
  // The count starts at the second sample of the window because each step looks back by one. The
  // window must not be empty, as its length is the divisor below.
  int count = 0;
  for (size_t i = from + 1; i < std::min(to, s.size()); ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++count;
  // Scales the count to a full second: in a window of 4410 samples at 44100 Hz, 150 changes become
  // 1500 per second.
  return count * double(rate) / double(std::min(to, s.size()) - from);
}

// The name given here is what the error test later looks for in the logged message.
std::shared_ptr<AudioClip> Recipe(const std::string& json) { return RenderSynth(json, "test.json"); }

}  // namespace

TEST(SynthRecipe, TheGamesSoundsAreAudibleShortAndClean) {
  // The effect table in sound-number order, then the background.
  struct Case {
    const char* path;
    float maxSeconds;
  };
  // The order matters: the loudness checks at the end pick clips by their position in this table.
  const Case cases[] = {{"Sounds/RopeCut", 0.3f}, {"Sounds/Hit", 0.4f},  {"Sounds/Explosion", 2.0f},
                        {"Sounds/Click", 0.15f},  {"Sounds/Coin", 0.8f}, {"Sounds/Win", 2.5f},
                        {"Sounds/Background", 30}};
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh capture for each sound, so that an error is charged to the sound that caused it.
    LogCapture log;
    auto clip = AudioClip::Load(c.path);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(log.Texts(LogChannel::Error).empty());
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_GT(Rms(clip->data), 0.01f);  // not silent
    EXPECT_LE(Peak(clip->data), 1.0f);  // no clipping
    for (float s : clip->data) ASSERT_TRUE(std::isfinite(s));
    // Effects fade out: no click at the end.
    if (!std::string(c.path).ends_with("Background")) {
      // The last fiftieth of the clip: for one second at 44100 Hz, the final 882 samples.
      EXPECT_LT(Peak(clip->data, clip->data.size() - clip->data.size() / 50), 0.02f);
    }
    clips.push_back(clip);
  }
  // Each sound is its own.
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j) EXPECT_NE(clips[i]->data, clips[j]->data);
  // The click is the quietest of the effects, the explosion the loudest.
  EXPECT_LT(Peak(clips[3]->data), Peak(clips[1]->data));
  // Positions in the table: 3 is Click, 1 Hit, 2 Explosion and 5 Win. They hold because a clip
  // that fails to load ends the test before this point.
  EXPECT_GT(Peak(clips[2]->data), Peak(clips[5]->data));
}

TEST(SynthRecipe, BackgroundLoopsWithoutAJump) {
  auto clip = AudioClip::Load("Sounds/Background");
  ASSERT_TRUE(clip);
  const auto& s = clip->data;
  // The step across the loop point is no bigger than the steps the sound takes anyway.
  float largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
  // And it does not fade in or out at the seam: the start is as loud as the middle.
  const size_t tenth = s.size() / 10;
  // Compares averages over stretches, not single samples, which may happen to lie near zero. The
  // first fortieth of the clip must have more than half the loudness of the stretch from 40 to 50
  // percent.
  EXPECT_GT(Rms(s, 0, tenth / 4), 0.5f * Rms(s, 4 * tenth, 5 * tenth));
}

TEST(SynthRecipe, OscillatorsSweepsAndFiltersDoWhatTheySay) {
  // Attack and release are 0 so that no ramp shortens or softens the tone: length, pitch and peak
  // can then be checked against plain numbers. 440 Hz changes sign twice a period, hence 880
  // below.
  auto tone = Recipe(R"({"voices": [{"wave": "sine", "frequency": 440, "duration": 1, "attack": 0, "release": 0}]})");
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->frequency, 44100);
  EXPECT_NEAR(tone->length(), 1.0f, 1e-3f);
  EXPECT_NEAR(Crossings(tone->data, 44100, 0, 44100), 880, 4);
  EXPECT_NEAR(Peak(tone->data), 0.5f, 1e-3f);  // a voice's default volume

  auto sweep =
      Recipe(R"({"voices": [{"wave": "square", "frequency": 800, "frequencyEnd": 200, "duration": 1, "release": 0}]})");
  ASSERT_TRUE(sweep);
  // The first tenth of a second must still average above 700 Hz and the last tenth below 250 Hz,
  // so the pitch has to travel nearly the whole way from 800 to 200.
  EXPECT_GT(Crossings(sweep->data, 44100, 0, 4410), 2 * 700);
  EXPECT_LT(Crossings(sweep->data, 44100, 39690, 44100), 2 * 250);

  // The %s is filled with nothing or with a filter. Both recipes keep the same seed, so the filter
  // is the one difference between them.
  const char* noise = R"({"seed": 3, "voices": [{"wave": "noise", "duration": 0.5, "release": 0%s}]})";
  char raw[256], low[256];
  std::snprintf(raw, sizeof raw, noise, "");
  std::snprintf(low, sizeof low, noise, R"(, "filter": {"type": "lowpass", "cutoff": 300})");
  auto white = Recipe(raw), dull = Recipe(low);
  ASSERT_TRUE(white && dull);
  EXPECT_LT(Crossings(dull->data, 44100, 0, 22050), Crossings(white->data, 44100, 0, 22050) / 10);
  EXPECT_EQ(Recipe(raw)->data, white->data);  // the same seed makes the same noise

  // The envelope: silent before a voice starts, gone after its release.
  auto late = Recipe(R"({"length": 1, "voices": [{"start": 0.5, "duration": 0.2, "release": 0.1}]})");
  ASSERT_TRUE(late);
  // At 44100 Hz, 0.5 s is sample 22050 and 0.7 s is sample 30870. Even with the release added
  // after the duration the voice is over by 0.8 s, sample 35280, so from 35300 on there must be
  // exact silence.
  EXPECT_EQ(Peak(late->data, 0, 22050), 0.0f);
  EXPECT_GT(Peak(late->data, 22050, 30870), 0.4f);
  EXPECT_EQ(Peak(late->data, 35300), 0.0f);

  auto loud = Recipe(R"({"peak": 0.9, "voices": [{"volume": 0.1}]})");
  ASSERT_TRUE(loud);
  // The voice alone is far quieter than 0.9, so the finished mix must have been scaled up to the
  // requested peak.
  EXPECT_NEAR(Peak(loud->data), 0.9f, 1e-4f);
}

TEST(SynthRecipe, BadRecipesNameWhereAndWhat) {
  struct Case {
    const char* json;
    const char* expect;
  };
  // Most expectations begin with the path to the faulty value, with list positions counted from 0.
  // They are matched as part of the message, so a long one may be cut short here.
  const Case cases[] = {
      {"{\"voices\": [", "not valid JSON"},
      {"[]", "/: expected an object"},
      {"{}", "/voices: expected a list of 1 to 64 voices"},
      {R"({"voices": []})", "/voices: expected a list of 1 to 64 voices"},
      {R"({"voices": {}})", "/voices: expected a list"},
      {R"({"voices": [3]})", "/voices/0: expected an object"},
      {R"({"volume": 1, "voices": [{}]})", "/volume: expected no such key here"},
      {R"({"voices": [{}, {"wave": "buzz"}]})", "/voices/1/wave: expected one of \"sine\""},
      {R"({"voices": [{"frequency": -5}]})", "/voices/0/frequency: expected a number from 1 to 20000"},
      {R"({"voices": [{"duration": "long"}]})", "/voices/0/duration: expected a number"},
      {R"({"voices": [{"filter": {"type": "notch"}}]})", "/voices/0/filter/type: expected one of"},
      {R"({"voices": [{"filter": {"cutoff": 0}}]})", "/voices/0/filter/cutoff: expected a number from 10"},
      {R"({"voices": [{"wave": "noise", "partials": [[1, 1]]}]})", "/voices/0/partials: expected partials only"},
      {R"({"voices": [{"partials": [[0, 1]]}]})", "/voices/0/partials/0: expected [ratio > 0"},
      {R"({"sampleRate": 1000, "voices": [{}]})", "/sampleRate: expected a number from 8000"},
      {R"({"echo": {"feedback": 1.5}, "voices": [{}]})", "/echo/feedback: expected a number from 0 to 0.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    EXPECT_EQ(Recipe(c.json), nullptr);
    const auto errors = log.Texts(LogChannel::Error);
    // One fault gives one message. The assertion also guards the reads of the first entry below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("test.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.expect), std::string::npos) << errors[0];
  }
}
