#include "engine/platform/ProgramBinaryCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/core/Log.h"
#include "engine/physics/SimulationHash.h"
#include "engine/platform/Gl.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/ShaderProgram.h"
#include "engine/platform/Window.h"

using namespace pincut;

namespace {

// Neither source has a #version line, and layout(location) and out variables do not exist in
// GLSL's default version, so these compile only because ShaderProgram::Build supplies one.
const char* const kVertex = R"(
layout(location = 0) in vec2 a_position;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); }
)";
const char* const kFragment = R"(
precision mediump float;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// The stream is a temporary, so it is flushed and closed by the end of the statement and the next
// reader sees all the bytes.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives each test a hidden window with a GL context and a cache folder of its own, named by
// process id and test name so that parallel runs do not share entries. The window opens first
// because asking the driver about program binaries needs a context.
class ProgramBinaryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowDef def;
    def.hidden = true;
    def.allowOffscreen = true;
    def.width = 64;
    def.height = 64;
    window = Window::Open(def);
    ASSERT_TRUE(window) << "no GL context under the offscreen driver";
    dir = std::filesystem::path(::testing::TempDir()) /
          ("program-cache-" + std::to_string(getpid()) + "-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    if (!ProgramBinaryCache(dir).isOn()) GTEST_SKIP() << "this driver offers no program binaries";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Builds the test program through the cache; true when it was taken from it.
  bool Build(ShaderProgram& program) {
    // A new cache object for each call, so a hit has to come from the folder and not from
    // something the object remembers.
    const ProgramBinaryCache cache(dir);
    EXPECT_TRUE(program.Build("test", kVertex, kFragment, &cache));
    return program.isFromCache();
  }

  // The program really draws: a full-window triangle in its colour.
  static void ExpectDraws(ShaderProgram& program) {
    // One triangle with corners at (-1,-1), (3,-1) and (-1,3) covers the whole clip square from -1
    // to 1, so the centre pixel is sure to be inside it.
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    GLuint buffer = 0, vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    program.Use();
    program.Set("u_color", vec4(1, 0.5f, 0, 1));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    const FramePixels frame = ReadFramePixels(64, 64);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vao);
    uint8_t px[3];
    frame.At(32, 32, px);
    EXPECT_EQ(px[0], 255);
    // 0.5 times 255 is 127.5, which a driver may round either way.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 0);
    EXPECT_TRUE(GlCheck("cached program test"));
  }

  std::unique_ptr<Window> window;
  std::filesystem::path dir;
};

TEST_F(ProgramBinaryCacheTest, TheFirstBuildCompilesAndKeepsTheProgramTheNextLoadsIt) {
  ShaderProgram first;
  EXPECT_FALSE(Build(first));
  ASSERT_TRUE(std::filesystem::exists(ProgramBinaryCache(dir).FileOf("test")));
  ExpectDraws(first);
  ShaderProgram second;
  EXPECT_TRUE(Build(second));
  ExpectDraws(second);
  // Nothing left aside by the atomic write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// The entry's file is found by the program's name, while its key covers the sources. Both variants
// are called "test", so they compete for one file: the second misses on the key, compiles and
// takes the place of the first.
TEST_F(ProgramBinaryCacheTest, OtherSourcesDoNotTakeTheEntryAndReplaceIt) {
  ShaderProgram program;
  EXPECT_FALSE(Build(program));
  const ProgramBinaryCache cache(dir);
  ShaderProgram other;
  // A trailing comment leaves the shader's behaviour alone but changes its text, which is enough
  // to change the key.
  const std::string red = std::string(kFragment) + "// another version\n";
  ASSERT_TRUE(other.Build("test", kVertex, red, &cache));
  EXPECT_FALSE(other.isFromCache());
  ShaderProgram again;
  ASSERT_TRUE(again.Build("test", kVertex, red, &cache));
  EXPECT_TRUE(again.isFromCache());
  EXPECT_NE(cache.Key(kVertex, kFragment), cache.Key(kVertex, red));
  // The boundary between the two sources counts too.
  EXPECT_NE(cache.Key("ab", "c"), cache.Key("a", "bc"));
}

// Every file that is not a whole entry of ours for these sources on this
// driver: the program compiles, draws, and the entry is written anew.
TEST_F(ProgramBinaryCacheTest, AnEntryThatCannotBeUsedFallsBackToCompilingAndIsRewritten) {
  // The header as written: 8 bytes of mark, two 32-bit words, then the key.
  constexpr size_t kKeyOffset = 16;
  // saysDamaged separates a broken file, which must be logged once as an error, from a sound entry
  // made under another key, which is an ordinary miss and stays silent.
  struct Case {
    const char* what;
    std::function<std::string(std::string)> spoil;
    bool saysDamaged;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }, true},
      {"cut in the header", [](std::string s) { return s.substr(0, 12); }, true},
      {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }, true},
      {"one byte short", [](std::string s) { return s.substr(0, s.size() - 1); }, true},
      {"a byte too many", [](std::string s) { return s + 'x'; }, true},
      {"garbage",
       [](std::string s) {
         std::mt19937 random(7);
         for (char& c : s) c = char(random());
         return s;
       },
       true},
      {"a flipped byte in the binary",
       [](std::string s) {
         // Ten bytes from the end lies in the payload, so the header stays intact and only the
         // payload's hash can give the change away.
         s[s.size() - 10] ^= 0x40;
         return s;
       },
       true},
      {"another driver's or version's key",
       [](std::string s) {
         s[kKeyOffset] ^= 0x01;
         return s;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder. Otherwise the entry rewritten by the case before
    // would be loaded and the first build would not compile.
    std::filesystem::remove_all(dir);
    ShaderProgram made;
    ASSERT_FALSE(Build(made));
    const std::filesystem::path file = ProgramBinaryCache(dir).FileOf("test");
    const std::string whole = ReadAll(file);
    WriteAll(file, c.spoil(whole));
    // Capture starts after the entry is spoiled and is new for each case, so the count below
    // covers this case's builds alone.
    LogCapture log;
    ShaderProgram program;
    EXPECT_FALSE(Build(program));
    ExpectDraws(program);
    EXPECT_EQ(log.Count(LogChannel::Error, "damaged"), c.saysDamaged ? 1 : 0);
    ShaderProgram again;
    EXPECT_TRUE(Build(again)) << "the entry is written anew";
  }
}

// A whole, well-formed entry for these sources whose binary the driver will not
// take (as one made by another build of the driver): compiled instead, and no
// GL error is left for the frame's check.
TEST_F(ProgramBinaryCacheTest, ABinaryTheDriverRefusesIsCompiledInstead) {
  ShaderProgram made;
  ASSERT_FALSE(Build(made));
  const std::filesystem::path file = ProgramBinaryCache(dir).FileOf("test");
  std::string bytes = ReadAll(file);
  // The header as written: mark, version, format, key, size, then the payload's hash.
  constexpr size_t kHashOffset = 32, kPayloadOffset = 40;
  ASSERT_GT(bytes.size(), kPayloadOffset + 16);
  // Inverting the bits keeps the length, so the size in the header still holds. With the hash
  // recomputed below, the entry passes the cache's own checks and only the driver can turn it
  // down.
  for (size_t i = kPayloadOffset; i < bytes.size(); ++i) bytes[i] = char(~bytes[i]);
  const uint64_t hash = HashBytes(kHashStart, bytes.data() + kPayloadOffset, bytes.size() - kPayloadOffset);
  // The 8 hash bytes fill offsets 32 to 39, right up to the payload at 40.
  std::memcpy(bytes.data() + kHashOffset, &hash, sizeof hash);
  WriteAll(file, bytes);
  LogCapture log;
  ShaderProgram program;
  EXPECT_FALSE(Build(program));
  ExpectDraws(program);
  EXPECT_EQ(log.Count(LogChannel::Error, "damaged"), 0);
  ShaderProgram again;
  EXPECT_TRUE(Build(again)) << "the entry is written anew";
}

TEST_F(ProgramBinaryCacheTest, ACacheThatCannotBeWrittenCostsOnlyTheCompile) {
  // The cache's folder is taken by a plain file.
  std::filesystem::create_directories(dir.parent_path());
  WriteAll(dir, "not a folder");
  LogCapture log;
  // The second round must compile again, since nothing could be stored. Each round has its own
  // cache object, yet at most one write error may be logged over both.
  for (int i = 0; i < 2; ++i) {
    ShaderProgram program;
    EXPECT_FALSE(Build(program));
    ExpectDraws(program);
  }
  EXPECT_LE(log.Count(LogChannel::Error, "program cache: cannot write"), 1);
  std::filesystem::remove(dir);
}

// What lies at an entry's name but is not a regular file of ours: a FIFO
// would block the open for ever (and the start with it), a link points
// somewhere that is none of the cache's business. Each is passed over at
// once and the entry is written anew in its place, the link's target untouched.
TEST_F(ProgramBinaryCacheTest, AnEntryThatIsNoRegularFileIsPassedOverAtOnce) {
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = ProgramBinaryCache(dir).FileOf("test");
  const std::filesystem::path victim = dir.string() + "-victim";
  for (const char* kind : {"fifo", "link"}) {
    SCOPED_TRACE(kind);
    std::filesystem::remove(file);
    WriteAll(victim, "keep me");
    if (std::string(kind) == "fifo") {
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink(victim, file);
    }
    // A hang must fail the test, not stop the suite.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!done) {
        std::fprintf(stderr, "the cache blocked on a %s entry\n", kind);
        std::_Exit(1);
      }
    });
    LogCapture log;
    ShaderProgram program;
    EXPECT_FALSE(Build(program));
    done = true;
    watchdog.join();
    ExpectDraws(program);
    EXPECT_EQ(log.Count(LogChannel::Error, "program cache: " + file.string()), 1);
    EXPECT_EQ(ReadAll(victim), "keep me");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file))) << "written anew";
    ShaderProgram again;
    EXPECT_TRUE(Build(again));
  }
  std::filesystem::remove(victim);
}

// The temp file of a write is made new, never opened through a link laid at
// a name it might take, and a folder the cache makes is this user's alone.
TEST_F(ProgramBinaryCacheTest, AWriteFollowsNoLinkAndMakesItsFolderPrivate) {
  const std::filesystem::path nested = dir / "made" / "here";
  const std::filesystem::path victim = dir.string() + "-victim";
  WriteAll(victim, "keep me");
  // The name a temp file once took: the entry's name with the writer's pid.
  std::filesystem::create_directories(nested);
  const std::filesystem::path entry = ProgramBinaryCache(nested).FileOf("test");
  std::filesystem::create_symlink(victim, entry.string() + ".tmp" + std::to_string(getpid()));
  {
    const ProgramBinaryCache cache(nested);
    ShaderProgram made;
    ASSERT_TRUE(made.Build("test", kVertex, kFragment, &cache));
  }
  EXPECT_EQ(ReadAll(victim), "keep me");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(entry)));
  std::filesystem::remove_all(dir);
  {
    const ProgramBinaryCache cache(nested);
    ShaderProgram made;
    ASSERT_TRUE(made.Build("test", kVertex, kFragment, &cache));
  }
  for (const std::filesystem::path& d : {dir, dir / "made", nested}) {
    struct stat info {};
    ASSERT_EQ(stat(d.c_str(), &info), 0) << d;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << d;
  }
  std::filesystem::remove(victim);
}

// An empty path turns the cache off, and Build must accept such a cache and simply compile.
TEST_F(ProgramBinaryCacheTest, WithoutAFolderNothingIsCachedOrWritten) {
  const ProgramBinaryCache off{std::filesystem::path()};
  EXPECT_FALSE(off.isOn());
  ShaderProgram program;
  ASSERT_TRUE(program.Build("test", kVertex, kFragment, &off));
  EXPECT_FALSE(program.isFromCache());
  ExpectDraws(program);
}

TEST_F(ProgramBinaryCacheTest, TheRendererTakesAllItsProgramsFromTheCacheOnItsSecondStart) {
  RendererSettings settings;
  settings.programCacheDir = dir;
  // The first start finds an empty folder and compiles everything. Its renderer is destroyed at
  // the end of the round, so the second start can get its three programs only through the folder.
  // A renderer that gains or loses a program needs the 3 changed.
  for (int expected : {0, 3}) {
    auto renderer = GlRenderer::Create(settings);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->programsFromCache(), expected);
  }
}

}  // namespace
