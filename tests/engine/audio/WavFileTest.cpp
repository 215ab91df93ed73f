/*
 * Checks the WAV reader and writer, and how clips are found on disk. Files are built byte by byte
 * in memory, so that the reader meets sample formats and damage that the writer would not produce,
 * and the decoded floats are compared with values worked out by hand. Other tests write into
 * temporary folders and load from there, which adds the choice between a recording and a recipe,
 * the refusal of bad paths and the reading of whole files. A refused file must give null and one
 * logged error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"

using namespace pincut;
namespace fs = std::filesystem;

namespace {

// A WAV file put together by hand, to read formats we never write.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& samples, bool extensible = false) {
  std::vector<uint8_t> out;
  // Writes the lowest byte first, as WAV requires: 44100 is 0xAC44, so in four bytes it becomes 44
  // AC 00 00.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t fmtSize = extensible ? 40 : 16;
  tag("RIFF");
  // The size of what follows this field: 4 for the WAVE tag, the format and data chunks with 8
  // bytes of header each, and 12 for the LIST chunk. Four bytes of samples in the plain format
  // give 4 + 24 + 12 + 12 = 52.
  put(4 + 8 + fmtSize + 8 + uint32_t(samples.size()) + 12, 4);
  tag("WAVE");
  tag("LIST");  // a chunk to skip
  // The size says 3 though 4 bytes follow, because the padding byte is not counted. A reader that
  // skips just 3 would miss the start of the format chunk.
  put(3, 4);
  out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
  tag("fmt ");
  put(fmtSize, 4);
  // 0xFFFE marks the extensible form, where the real format code moves into the extension below.
  put(extensible ? 0xFFFE : format, 2);
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, then bytes per frame: 16-bit stereo at 44100 Hz gives 176400 and 4.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  if (extensible) {
    // The 22 bytes of extension that follow: 2 for the valid bits, 4 for the speaker mask and 16
    // for the GUID. With the 16 basic bytes and this length field they make the 40 declared above.
    put(22, 2);
    put(bits, 2);
    put(0, 4);
    put(format, 2);  // the sub-format GUID starts with the format code
    out.insert(out.end(), 14, 0);
  }
  tag("data");
  put(uint32_t(samples.size()), 4);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// Copies the floats as they lie in memory, which matches the file's byte order on a little-endian
// machine.
std::vector<uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<uint8_t> out(values.size() * 4);
  std::memcpy(out.data(), values.begin(), out.size());
  return out;
}

}  // namespace

TEST(WavFile, WritesAndReadsBack) {
  auto clip = AudioClip::Create("stereo", 4, 2, 22050);
  clip->data = {0.0f, 1.0f, -1.0f, 0.5f, 0.25f, -0.25f, 2.0f, -3.0f};
  auto back = DecodeWav(EncodeWav(*clip), "memory");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->channels, 2);
  EXPECT_EQ(back->frequency, 22050);
  ASSERT_EQ(back->samples(), 4);
  const float expected[] = {0.0f, 1.0f, -1.0f, 0.5f, 0.25f, -0.25f, 1.0f, -1.0f};  // clipped on the way out
  // The tolerance is two steps of a 16-bit sample, which leaves room for rounding.
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(back->data[size_t(i)], expected[i], 1.0f / 16384) << i;
}

TEST(WavFile, ReadsTheCommonSampleFormats) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<float> expected;
  };
  // 8-bit samples are unsigned with 128 as silence, so 255 becomes 127/128. The wider integers are
  // signed, lowest byte first: 00 40 is 16384, and 16384/32768 is 0.5. Float samples come through
  // unchanged.
  const Case cases[] = {
      {"8-bit", Wav(1, 1, 8000, 8, {0, 128, 255}), {-1.0f, 0.0f, 127.0f / 128}},
      {"16-bit", Wav(1, 1, 44100, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40}), {-1.0f, 32767.0f / 32768, 0.5f}},
      {"24-bit", Wav(1, 1, 48000, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40}), {-1.0f, 0.5f}},
      {"32-bit", Wav(1, 1, 48000, 32, {0, 0, 0, 0xC0}), {-0.5f}},
      {"float", Wav(3, 2, 44100, 32, Floats({0.25f, -0.75f})), {0.25f, -0.75f}},
      {"extensible 16-bit", Wav(1, 2, 44100, 16, {0x00, 0x40, 0x00, 0xC0}, true), {0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto clip = DecodeWav(c.file, c.what);
    ASSERT_TRUE(clip);
    // Must hold before the loop, which indexes the clip by the expected count.
    ASSERT_EQ(clip->data.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(clip->data[i], c.expected[i], 1e-6f);
  }
}

TEST(WavFile, DamagedFilesAreReportedNotRead) {
  auto good = Wav(1, 1, 44100, 16, {0, 0, 0, 0});
  auto truncatedHeader = good;
  // The format chunk's body covers bytes 32 to 47, after 12 bytes of file header, 12 of LIST chunk
  // and 8 of chunk header, so a cut at 40 falls in its middle.
  truncatedHeader.resize(40);  // inside the format chunk
  auto noData = Wav(1, 1, 44100, 16, {});
  // Without samples the file ends in the 8-byte header of the data chunk, so this removes the
  // chunk entirely.
  noData.resize(noData.size() - 8);
  auto cutData = Wav(1, 1, 44100, 16, {0x00, 0x40, 0x00, 0x40, 0x00, 0x40});
  // The header still promises 6 bytes but 3 are left: one whole 16-bit sample and half of another.
  // The half must be dropped, which gives the single sample expected below.
  cutData.resize(cutData.size() - 3);  // a recording that was never finished: what is there plays
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* expect;  // null: it reads
  };
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
      {"truncated header", truncatedHeader, "runs past the end"},
      {"no data", noData, "no data chunk"},
      {"three channels", Wav(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0}), "3 channels"},
      {"no channels", Wav(1, 0, 44100, 16, {0, 0}), "0 channels"},
      {"compressed", Wav(2, 1, 44100, 4, {0, 0}), "sample format 2"},
      {"12-bit", Wav(1, 1, 44100, 12, {0, 0}), "12 bits"},
      {"silly rate", Wav(1, 1, 5, 16, {0, 0}), "sample rate 5"},
      {"cut data", cutData, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    auto clip = DecodeWav(c.file, c.what);
    if (!c.expect) {
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->samples(), 1);
      continue;
    }
    EXPECT_EQ(clip, nullptr);
    ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
    EXPECT_NE(log.Texts(LogChannel::Error)[0].find(c.expect), std::string::npos) << log.Texts(LogChannel::Error)[0];
  }
}

TEST(AudioClipAsset, RecordingsComeBeforeRecipesAndPathsStayInside) {
  // The process id keeps test runs at the same time out of each other's folders.
  const fs::path root = fs::temp_directory_path() / ("pincut-audio-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Sounds");
  ContentPath::SetRoot(root.string());
  // The unnamed stream closes at the end of the statement, so the file is complete before anything
  // loads it.
  std::ofstream(root / "Sounds/Both.json") << R"({"voices": [{"duration": 2}]})";
  auto recording = AudioClip::Create("x", 100, 1, 8000);
  ASSERT_TRUE(WriteWavFile(*recording, (root / "Sounds/Both.wav").string()));
  std::ofstream(root / "Sounds/Recipe.json") << R"({"voices": [{"duration": 0.1, "release": 0}]})";

  auto both = AudioClip::Load("Sounds/Both");
  ASSERT_TRUE(both);
  // The rate tells which file was chosen: 8000 is the recording's, while a recipe that names no
  // rate renders at 44100.
  EXPECT_EQ(both->frequency, 8000);
  EXPECT_EQ(both->name, "Both");
  // Compares pointers, not samples: the second load must hand back the same clip.
  EXPECT_EQ(AudioClip::Load("Sounds/Both"), both);  // read once
  auto recipe = AudioClip::Load("Sounds/Recipe");
  ASSERT_TRUE(recipe);
  EXPECT_NEAR(recipe->length(), 0.1f, 1e-3f);
  EXPECT_EQ(recipe->path, "Sounds/Recipe");

  // Starts after the good loads, so the count of three belongs to the three refused paths alone.
  LogCapture log;
  EXPECT_EQ(AudioClip::Load("Sounds/Nothing"), nullptr);
  EXPECT_EQ(AudioClip::Load("../Sounds/Recipe"), nullptr);
  EXPECT_EQ(AudioClip::Load("/tmp/x"), nullptr);
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 3u);
  ContentPath::SetRoot("");
  fs::remove_all(root);
}

// From disk: a file comes back whole, and what is not a file is an error, not a read.
TEST(WavFile, ReadsAFileWholeAndRefusesWhatIsNotOne) {
  const fs::path dir = fs::temp_directory_path() / ("pincut-wav-" + std::to_string(::getpid()));
  // A folder with a sound file's name: the path exists, but there is no file to read.
  fs::create_directories(dir / "folder.wav");
  auto clip = AudioClip::Create("long", 70000, 2, 44100);  // larger than any stream buffer
  // The values run from -100/128 to 99/128, inside the range that is written without clipping.
  for (size_t i = 0; i < clip->data.size(); ++i) clip->data[i] = float(int(i % 200) - 100) / 128.0f;
  const std::vector<uint8_t> bytes = EncodeWav(*clip);
  std::ofstream(dir / "long.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto back = ReadWavFile((dir / "long.wav").string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->samples(), 70000);
  // The last sample shows that the read went all the way to the end.
  EXPECT_NEAR(back->data.back(), clip->data.back(), 1.0f / 16384);
  for (const char* name : {"folder.wav", "missing.wav"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    EXPECT_EQ(ReadWavFile((dir / name).string()), nullptr);
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  }
  fs::remove_all(dir);
}
