// Runs the pincut program itself and looks at what a user would see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/Options.h"
#include "app/Runner.h"

namespace fs = std::filesystem;

namespace {

// A new, uniquely named folder that is deleted with its contents when the object goes out of
// scope, so tests do not see each other's files.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string and
    // not a literal.
    std::string pattern = (fs::temp_directory_path() / "pincut-app-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code form reports a failed delete without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened gives an empty string, so a test sees a missing output as no
// output.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Result {
  int exitCode = -1;
  std::string out, err;
};

// Environment changes for one run: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Every run is seeded unless a test is about the seed itself, so that each
// one repeats (an unseeded session draws its seed from the clock).
Result RunPincut(std::vector<std::string> args, const EnvChanges& env = {}, bool isSeeded = true) {
  // The seed goes in front of the test's own arguments. A test that passes its own --seed, or
  // wants none, sets isSeeded to false.
  if (isSeeded) args.insert(args.begin(), {"--seed", "17"});
  // Lives until the function returns, so both output files are read back before the folder is
  // deleted.
  TempDir io;
  const fs::path outFile = io / "out", errFile = io / "err";
  // The child redirects its output to files and becomes the program, while the parent waits. With
  // files a long output cannot fill a pipe and leave both processes waiting for each other.
  const pid_t pid = fork();
  if (pid == 0) {
    // Runs in the child, so the changes do not reach the test process or later runs.
    for (auto& [name, value] : env) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    dup2(open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    // execv takes a null-terminated array of writable pointers. These point into args, which stays
    // alive until the program replaces this process.
    std::vector<char*> argv{const_cast<char*>(PINCUT_EXE)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PINCUT_EXE, argv.data());
    // Reached when execv fails. _exit skips the test process's exit handlers and buffered output,
    // which the fork copied; 127 is the shell's code for a command that could not be run.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result result;
  // Follows the shell's convention for a killed process: signal 11 gives 139. A crash therefore
  // cannot pass for one of the expected codes 0, 1 or 2.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

// Searching backwards from position 0 can match just at the start, so this is a prefix test. The
// folder's order is unspecified, so callers should not rely on the order of the result.
std::vector<std::string> Entries(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

// Opened read-only, so the check cannot create a missing store or alter the one it looks at.
// SQLite answers with a single row "ok" for a sound file; otherwise the first problem is returned.
std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
    result = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "no row";
  // Both calls accept null, and a handle from a failed open still has to be closed, so they run on
  // each path.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return result;
}

TEST(Program, HeadlessRunReportsTheFrameCountOnOneLine) {
  // Zero frames is a case of its own: the program must still open its store and write a report.
  for (int frames : {0, 10, 137}) {
    TempDir data;
    const Result r =
        RunPincut({"--headless", "--frames", std::to_string(frames), "--report", "--data-dir", data.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // Compares the text, because the parsed object would not tell that "frame" comes first on the
    // line.
    EXPECT_EQ(r.out.rfind("{\"frame\": " + std::to_string(frames) + ",", 0), 0u) << r.out;
    // With exceptions turned off, bad JSON gives a discarded value; the check below then fails and
    // prints the output.
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    // The default of -1 makes a missing field fail, which matters for the run of 0 frames.
    EXPECT_EQ(report.value("frame", -1), frames) << r.out;
    EXPECT_EQ(report.value("prefs", ""), "file") << r.out;
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite")) << "the store is opened even with an empty scene";
  }
}

// The report says where the game is drawn: the window, the 9 : 16 play area
// in it (window pixels from the bottom left), and the host's banner in the
// same 540 x 960 layout pixels as the controls (null without one).
TEST(Program, ReportsTheWindowThePlayAreaAndTheBanner) {
  struct Case {
    std::string size;
    bool hostSim;
    nlohmann::json window, playArea, banner;
  } cases[] = {
      {"540x960", false, {540, 960}, {0, 0, 540, 960}, nullptr},
      {"1920x1080", true, {1920, 1080}, {656, 0, 608, 1080}, {0, 0, 540, 75}},
      {"700x500", true, {700, 500}, {209, 0, 281, 500}, {0, 0, 540, 75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TempDir data;
    std::vector<std::string> args{"--headless", "--frames", "120", "--report", "--size", c.size, "--data-dir",
                                  data.path().string()};
    if (c.hostSim) args.push_back("--host-sim");
    const Result r = RunPincut(args, {{"LC_ALL", "C"}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report["window"], c.window);
    EXPECT_EQ(report["playArea"], c.playArea);
    if (c.banner.is_null()) {
      EXPECT_TRUE(report["banner"].is_null()) << report["banner"];
    } else {
      ASSERT_TRUE(report["banner"].is_array()) << report["banner"];
      for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(report["banner"][i].get<double>(), c.banner[i].get<double>(), 0.6);
    }
    EXPECT_EQ(report["language"], "zh") << "C and unset locales read Chinese";
    // Controls are in the layout's pixels whatever the window: all inside 540 x 960.
    for (const auto& control : report["controls"]) {
      EXPECT_GE(control[1].get<double>(), -0.5) << control;
      EXPECT_LE(control[1].get<double>() + control[3].get<double>(), 540.5) << control;
      EXPECT_LE(control[2].get<double>() + control[4].get<double>(), 960.5) << control;
    }
  }
}

// The language follows the system's locale (English only for English), and
// a choice in the save wins over it.
TEST(Program, TheLanguageFollowsTheLocaleUnlessTheSaveChoseOne) {
  for (auto [locale, expected] : {std::pair{"en_US.UTF-8", "en"}, std::pair{"zh_CN.UTF-8", "zh"},
                                  std::pair{"C", "zh"}}) {
    SCOPED_TRACE(locale);
    TempDir data;
    const Result r = RunPincut({"--headless", "--frames", "2", "--report", "--data-dir", data.path().string()},
                               {{"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", locale}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false)["language"], expected) << r.out;
  }
}

// The panel is driven here as a developer would: open the kind list, pick Boss,
// press the jump button.
TEST(Program, DebugShowsTheLevelPanelAndItJumps) {
  TempDir data;
  const fs::path script = data / "jump.txt";
  // Each line holds a frame number, an action and the path of the control. The presses are three
  // frames apart, so the opened list exists before its item is pressed, and the last falls inside
  // the 12 frames of the run.
  std::ofstream(script) << "3 press Canvas/DebugPanel/Dropdown\n"
                           "6 press Canvas/Dropdown List/Item 1\n"
                           "9 press Canvas/DebugPanel/SkipBtn\n";
  // Ends with --data-dir on purpose: each case appends its own folder as the value before its
  // extra flags.
  const std::vector<std::string> common{"--headless", "--frames", "12", "--report", "--data-dir"};
  struct Case {
    std::vector<std::string> extra;
    bool isShown;
    std::string kind, level;
  };
  // The flag alone must show the panel and leave the level as it is; the script then makes the
  // jump. The plain run shows that neither happens without the flag.
  for (const Case& c : {Case{{}, false, "Small", "Level/Small/1"}, Case{{"--debug"}, true, "Small", "Level/Small/1"},
                        Case{{"--debug", "--script", script.string()}, true, "Boss", "Level/Boss/1"}}) {
    // A store of its own, so that the jump in one case cannot change where another starts.
    TempDir run;
    std::vector<std::string> args = common;
    args.push_back(run.path().string());
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunPincut(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    // The default is the opposite of what is expected, so a report without the field fails in both
    // directions.
    EXPECT_EQ(report.value("debugPanel", !c.isShown), c.isShown) << r.out;
    EXPECT_EQ(report.value("NowLevelType", ""), c.kind) << r.out;
    EXPECT_EQ(report.value("level", ""), c.level) << r.out;
  }
}

TEST(Program, BadFlagsPrintUsageAndExit2) {
  // One case each for an unknown flag, a flag without its value, a negative count, an unknown
  // level kind and a stray word.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--nonsense"}, {"--headless", "--frames"}, {"--frames", "-4"}, {"--level", "Tiny/3"}, {"extra"}}) {
    const Result r = RunPincut(args);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage: pincut"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing runs";
  }
}

// A script the flag names but the program cannot use is a bad flag value: nothing runs.
TEST(Program, AnUnusableScriptExits2) {
  TempDir data;
  std::ofstream(data / "bad.txt") << "1 jump 3 4\n";
  fs::create_directory(data / "dir");
  // Three ways to be unusable: the file does not exist, the path is a folder, or a line cannot be
  // understood.
  for (const fs::path& script : {data / "missing.txt", data / "dir", data / "bad.txt"}) {
    const Result r = RunPincut(
        {"--headless", "--frames", "3", "--report", "--data-dir", (data / "d").string(), "--script", script.string()});
    EXPECT_EQ(r.exitCode, 2) << script;
    // The message has to name the script, so that the user can tell which path was refused.
    EXPECT_NE(r.err.find(script.string()), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no report: nothing ran";
  }
}

TEST(Program, HelpAndVersionGoToStdoutAndExit0) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> said;
  } cases[] = {
      {{"--help"},
       {"usage: pincut", "-h, --help", "How to play", "Swipe across a rope", "F11", "Escape", "F10", "~/.local/share/pincut",
        "test mode"}},
      {{"-h"}, {"usage: pincut", "How to play"}},
      {{"--version"}, {std::string("pincut ") + PINCUT_VERSION + "\n"}},
  };
  for (auto& c : cases) {
    const Result r = RunPincut(c.args);
    EXPECT_EQ(r.exitCode, 0) << c.args[0];
    EXPECT_EQ(r.err, "") << c.args[0];
    for (const std::string& text : c.said) EXPECT_NE(r.out.find(text), std::string::npos) << c.args[0] << ": " << text;
  }
}

// A test level is for trying: the player's own save never moves to it. With a
// data dir named the counters there still count on (the record advances by the
// test level's passes), but the kind stays the player's; without one nothing
// of the save is touched at all.
TEST(Program, ATestLevelLeavesThePlayersSaveAlone) {
  TempDir root;
  const std::string home = (root / "home").string();
  // Points the home folder into the temporary one, so a run without --data-dir would make its save
  // there and not in the developer's own home.
  const EnvChanges env = {{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}};
  const fs::path dataDir = root / "data";
  struct Case {
    std::vector<std::string> args;
    std::string prefs;
  };
  // The first case names a store and both runs share it; the second names none, and its test run
  // must stay in memory.
  for (const Case& c : {Case{{"--data-dir", dataDir.string()}, "file"}, Case{{}, "memory"}}) {
    std::vector<std::string> args{"--headless", "--frames", "10", "--report", "--level", "Reward/1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result test = RunPincut(args, env);
    ASSERT_EQ(test.exitCode, 0) << test.err;
    const auto during = nlohmann::json::parse(test.out, nullptr, false);
    EXPECT_EQ(during.value("level", ""), "Level/Reward/1") << test.out;
    EXPECT_EQ(during.value("NowLevelType", ""), "Reward") << "the level plays as its kind: " << test.out;
    EXPECT_EQ(during.value("prefs", ""), c.prefs) << test.out;
    // Looked at before the plain run below, which is allowed to make a save in that place.
    if (c.args.empty()) {
      EXPECT_FALSE(fs::exists(root / "home/.local/share/pincut")) << "no save was made";
    }

    // The same start without --level. Had the test level been saved as the player's place, this
    // run would open on the reward level.
    std::vector<std::string> plain{"--headless", "--frames", "10", "--report"};
    plain.insert(plain.end(), c.args.begin(), c.args.end());
    const Result after = RunPincut(plain, env);
    ASSERT_EQ(after.exitCode, 0) << after.err;
    const auto report = nlohmann::json::parse(after.out, nullptr, false);
    EXPECT_EQ(report.value("level", ""), "Level/Small/1") << after.out;
    EXPECT_EQ(report.value("NowLevelType", ""), "Small") << after.out;
    EXPECT_EQ(report.value("TotalCount", 0), 1) << after.out;
  }
}

TEST(Program, PreferencesLiveInTheUsersDataDirectory) {
  TempDir root;
  const std::string home = (root / "home").string();
  const struct {
    EnvChanges env;
    fs::path expected;
  } cases[] = {
      {{{"XDG_DATA_HOME", (root / "xdg").string()}, {"HOME", home}}, root / "xdg/pincut/prefs.sqlite"},
      {{{"XDG_DATA_HOME", std::nullopt}, {"HOME", home}}, root / "home/.local/share/pincut/prefs.sqlite"},
      {{{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", home}}, root / "home/.local/share/pincut/prefs.sqlite"},
  };
  for (auto& c : cases) {
    fs::create_directories(home);
    const Result r = RunPincut({"--headless", "--frames", "1"}, c.env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    fs::remove_all(root / "xdg");
    fs::remove_all(root / "home");
  }
}

// The driver's compiled programs are kept among the user's caches, apart from
// the save; the second start takes them from there and draws the same picture.
// A cache that cannot be made only costs the compile.
TEST(Program, CompiledProgramsLiveInTheUsersCacheDirectory) {
  TempDir root;
  const std::string home = (root / "home").string();
  const auto shotEnv = [&](EnvChanges env) {
    env.emplace("HOME", home);
    env.emplace("SDL_VIDEODRIVER", "offscreen");
    env.emplace("SDL_AUDIODRIVER", "dummy");
    return env;
  };
  const auto shoot = [&](const EnvChanges& env, const fs::path& picture) {
    return RunPincut({"--frames", "1", "--level", "Small/1", "--screenshot", picture.string()}, shotEnv(env));
  };
  const auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const struct {
    EnvChanges env;
    fs::path expected;
  } cases[] = {
      {{{"XDG_CACHE_HOME", (root / "xdg").string()}}, root / "xdg/pincut"},
      {{{"XDG_CACHE_HOME", std::nullopt}}, root / "home/.cache/pincut"},
      {{{"XDG_CACHE_HOME", "relative/xdg"}}, root / "home/.cache/pincut"},
  };
  for (auto& c : cases) {
    fs::create_directories(home);
    const Result first = shoot(c.env, root / "first.png");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_TRUE(fs::exists(c.expected / "lit.glprogram")) << c.expected;
    const Result second = shoot(c.env, root / "second.png");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // (Mesa says on its own that it refuses a relative XDG_CACHE_HOME.)
    EXPECT_EQ(second.err.find("pincut: error"), std::string::npos) << second.err;
    EXPECT_EQ(bytes(root / "first.png"), bytes(root / "second.png")) << "the cached programs draw alike";
    fs::remove_all(root / "xdg");
    fs::remove_all(root / "home");
  }
  std::ofstream(root / "taken") << "a file where the cache's folder would go";
  const Result r = shoot({{"XDG_CACHE_HOME", (root / "taken").string()}}, root / "third.png");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(root / "third.png"));
  EXPECT_NE(r.err.find("program cache: cannot write"), std::string::npos) << r.err;
}

// Folders the game may not make, said plainly: a home that does not exist
// (the game makes its folders under the home, never the home and the path to
// it) and a data folder that is a link to nothing. The session plays on memory.
TEST(Program, AMissingHomeOrADanglingDataLinkIsSaidAndNothingIsMade) {
  TempDir root;
  const fs::path home = root / "nonexistent" / "h";
  const EnvChanges env{{"HOME", home.string()}, {"XDG_DATA_HOME", std::nullopt}, {"XDG_CACHE_HOME", std::nullopt},
                       {"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--frames", "3"},
        std::vector<std::string>{"--frames", "1", "--screenshot", (root / "shot.png").string()}}) {
    const Result r = RunPincut(args, env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("the home folder " + home.string() + " does not exist"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root / "nonexistent")) << "nothing is made under a home that is not there";
  }
  fs::create_directory_symlink(root / "gone", root / "data");
  const Result r = RunPincut({"--headless", "--frames", "3", "--data-dir", (root / "data").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find((root / "data").string() + " is a symbolic link to " + (root / "gone").string() +
                       ", which does not exist"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(root / "gone"));
}

// A script's bytes reach the terminal escaped: an escape sequence in a name or
// a token can neither recolour nor retitle the terminal that shows the error.
TEST(Program, TerminalEscapesFromAScriptArePrintedEscaped) {
  TempDir data;
  std::ofstream(data / "press.txt") << "2 press \x1b[31mRed\x1b]0;title\x07\n";
  std::ofstream(data / "bad.txt") << "1 \x1b[2Jjump 3 4\n";
  for (const char* name : {"press.txt", "bad.txt"}) {
    const Result r = RunPincut({"--headless", "--frames", "5", "--data-dir", (data / "d").string(), "--script",
                                (data / name).string()});
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << name << ": " << r.err;
    EXPECT_EQ(r.err.find('\x07'), std::string::npos) << name;
    EXPECT_NE(r.err.find("\\x1b["), std::string::npos) << name << ": " << r.err;
  }
}

TEST(Program, GarbagePreferencesAreKeptAsideAndAFreshStoreStarts) {
  TempDir data;
  // SQLite files begin with a fixed text header, so a run of '#' cannot be taken for a store.
  const std::string garbage(3000, '#');
  std::ofstream(data / "prefs.sqlite", std::ios::binary) << garbage;
  const Result r = RunPincut({"--headless", "--data-dir", data.path().string(), "--frames", "5"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
  const auto kept = Entries(data.path(), "prefs.sqlite.corrupt-");
  // Exactly one copy, byte for byte the old content: a damaged save is set aside and not thrown
  // away or rewritten.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(data / kept[0]), garbage);
  // The usual path must hold a new, sound store after the run, not just be free again.
  EXPECT_EQ(IntegrityCheck(data / "prefs.sqlite"), "ok");
}

TEST(Program, AStoreThatCannotBeCreatedLeavesTheSessionInMemory) {
  TempDir data;
  std::ofstream(data / "file") << "a file where a directory should be";
  // The parent of "sub" is a file, so the folder cannot be created whatever rights the user has.
  const Result r = RunPincut({"--headless", "--frames", "3", "--report", "--data-dir", (data / "file/sub").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false).value("prefs", ""), "memory") << r.out;
  EXPECT_NE(r.err.find("preferences"), std::string::npos) << r.err;
}

TEST(Program, TheReportNamesTheSeedAndAnUnseededRunDrawsItsOwn) {
  const std::vector<std::string> run{"--headless", "--frames", "2", "--report"};
  // Starts the program on a new store and returns the seed it reports, or a null value if the
  // report has none. The caller says whether RunPincut may add its own seed.
  const auto seedOf = [&](std::vector<std::string> extra, bool isSeeded) {
    TempDir data;
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--data-dir", data.path().string()});
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = RunPincut(args, {}, isSeeded);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false).value("seed", nlohmann::json());
  };
  // Zero is a seed like any other and must not be read as "no seed given".
  EXPECT_EQ(seedOf({"--seed", "0"}, false), 0u);
  // The largest unsigned 64-bit value: passing it through a signed or floating-point type on the
  // way would change it.
  EXPECT_EQ(seedOf({"--seed", "18446744073709551615"}, false), UINT64_MAX);
  const nlohmann::json first = seedOf({}, false), second = seedOf({}, false);
  // A missing seed would come back as null, and this stops the comparison below from working on
  // that.
  ASSERT_TRUE(first.is_number_unsigned()) << first;
  EXPECT_NE(first, second) << "two players do not share one random stream";
}

// The last line of a walkthrough names its last frame.
int LastScriptFrame(const fs::path& script) {
  std::ifstream in(script);
  // Takes the highest leading number of the lines that begin with a digit: "9 press X" counts as
  // 9, and other lines are passed over. A file that is empty or cannot be opened gives 0.
  int last = 0;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) last = std::max(last, std::stoi(line));
  return last;
}

// One recorded play of a level, with the flags that load it; each becomes a test case of its own.
struct Walkthrough {
  std::string name;               // Kind/N, or Showcase/<Name>
  std::vector<std::string> what;  // the flags that pick the level
  fs::path script;
  // Drawing costs a second or more a run under the software renderer: a
  // spread sample is also replayed drawn (the first and every tenth level of
  // each kind, and the showcases of the pieces that animate or emit
  // particles), the rest headless only.
  bool isAlsoDrawn = false;
};
// GoogleTest finds this by its name and argument type, and prints the level's name in a failure in
// place of the raw bytes.
void PrintTo(const Walkthrough& w, std::ostream* os) { *os << w.name; }

// The showcases whose pieces drive what is drawn (an animator, particles, the
// camera's shake), and the kind each plays as.
const std::pair<const char*, const char*> kDrawnShowcases[] = {
    {"ChestKey", "Boss/1"}, {"LuckyBox", "Small/1"},  {"Puncher", "Small/1"},
    {"Spring", "Small/1"},  {"SpringBox", "Small/1"}, {"TNT", "Small/1"},
};

// Builds the test list from the script folders, so a new numbered script becomes a test without a
// change here. The showcases come from the table above.
std::vector<Walkthrough> ShippedWalkthroughs() {
  std::vector<Walkthrough> out;
  const fs::path scripts = fs::path(PINCUT_SOURCE_DIR) / "assets/scripts";
  for (const char* kind : {"Small", "Boss", "Reward"}) {
    std::vector<std::pair<int, fs::path>> numbered;
    // With an error_code a missing folder gives an empty range and not an exception, so that kind
    // simply adds no cases.
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(scripts / kind, ec)) {
      const std::string stem = file.path().stem().string();
      // Only names made of digits pass, so stoi below is not handed a word; other files in the
      // folder are left out.
      if (file.path().extension() == ".txt" && !stem.empty() &&
          stem.find_first_not_of("0123456789") == std::string::npos)
        numbered.emplace_back(std::stoi(stem), file.path());
    }
    // Folder order is unspecified. Sorting by number puts 10 after 9, where sorting the names
    // would put it after 1.
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [n, path] : numbered) {
      const std::string level = std::string(kind) + "/" + std::to_string(n);
      // path refers to the element itself, so comparing addresses tells whether it is the first in
      // the list. With levels 1 to 25, levels 1, 10 and 20 are drawn.
      out.push_back({level, {"--level", level}, path, &path == &numbered.front().second || n % 10 == 0});
    }
  }
  for (const auto& [name, kind] : kDrawnShowcases) {
    const std::string showcase = std::string("Showcase/") + name;
    // In this table the second entry is a full level such as "Boss/1", passed to --level so that
    // the showcase plays as that kind.
    out.push_back({showcase, {"--template", showcase, "--level", kind}, scripts / (showcase + ".txt"), true});
  }
  return out;
}

class WalkthroughReplay : public testing::TestWithParam<Walkthrough> {};

// A replay repeats: the same script, seed and frame count give the same
// report, hash included, in another process and with the frames drawn.
TEST_P(WalkthroughReplay, RepeatsToTheSameStateHash) {
  const Walkthrough& w = GetParam();
  // Runs on for 120 frames after the last input, so that what the input set going has time to play
  // out.
  const int frames = LastScriptFrame(w.script) + 120;
  const auto play = [&](int frameCount, bool isDrawn) {
    // A new store for each play, so that progress saved by one cannot change the next.
    TempDir data;
    std::vector<std::string> args{"--frames",   std::to_string(frameCount), "--report", "--script", w.script.string(),
                                  "--data-dir", data.path().string()};
    args.insert(args.end(), w.what.begin(), w.what.end());
    if (isDrawn) {
      // Taking a screenshot is what makes the program draw; the other plays use --headless
      // instead.
      args.insert(args.end(), {"--screenshot", (data / "shot.png").string()});
    } else {
      args.push_back("--headless");
    }
    const Result r = RunPincut(args, {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  };
  const std::string once = play(frames, false);
  // Parsed once to make sure there is a report with a hash; without this, two equally empty
  // outputs would count as a match.
  const auto report = nlohmann::json::parse(once, nullptr, false);
  ASSERT_TRUE(report.is_object()) << once;
  EXPECT_EQ(report.value("stateHash", "").size(), 16u) << once;
  // Compares the whole report and not just the hash, so a difference in any reported field shows
  // up as well.
  EXPECT_EQ(play(frames, false), once) << "in another process";
  if (w.isAlsoDrawn) {
    EXPECT_EQ(play(frames, true), once) << "drawn";
  }
  // Stops 30 frames sooner, which leaves at least 90 to play. If the hash came out the same, it
  // would not depend on the state, and the matches above would prove nothing.
  const auto earlier = nlohmann::json::parse(play(frames - 30, false), nullptr, false);
  EXPECT_NE(earlier.value("stateHash", ""), report.value("stateHash", "")) << "the hash follows the play";
}

INSTANTIATE_TEST_SUITE_P(Shipped, WalkthroughReplay, testing::ValuesIn(ShippedWalkthroughs()), [](const auto& info) {
  std::string name = info.param.name;
  // GoogleTest allows no slash in a parameter's name, so "Small/1" becomes "Small1".
  name.erase(std::remove(name.begin(), name.end(), '/'), name.end());
  return name;
});

// A template tried from the command line plays on a store in memory, so a
// developer's save is never touched, unless a store is named.
TEST(Program, TemplateRunsInPlaceOfTheLevelOnAStoreInMemory) {
  TempDir data;
  const struct {
    std::vector<std::string> extra;
    const char* prefs;
    const char* kind;
  } cases[] = {
      {{}, "memory", "Small"},
      {{"--level", "Boss/1"}, "memory", "Boss"},
      {{"--data-dir", data.path().string()}, "file", "Small"},
  };
  // The cases show that the level flag sets the kind without replacing the template, and that
  // naming a folder is what turns the store into a file.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "5", "--report", "--template", "Showcase/TNT"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunPincut(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(report.value("prefs", ""), c.prefs) << r.out;
    EXPECT_EQ(report.value("level", ""), "Showcase/TNT") << r.out;
    EXPECT_EQ(report.value("NowLevelType", ""), c.kind) << r.out;
    for (const char* field : {"keysInLevel", "LuckyBoxNumber", "NowKeyNumber", "blasts"})
      EXPECT_EQ(report.value(field, -1), 0) << field << " in " << r.out;
  }
}

TEST(Program, AMissingTemplateOrAssetsFolderStopsTheRunWithTheReason) {
  TempDir empty;
  const struct {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--template", "Showcase/NoSuchPiece"}, "Showcase/NoSuchPiece"},
      // Not the first level in its place, as a level that the game's own progress names would be.
      {{"--level", "Small/999"}, "no level Small/999"},
      {{"--level", "Boss/999", "--report"}, "no level Boss/999"},
      {{"--assets", (empty / "missing").string()}, "is not a folder"},
      {{"--assets", empty.path().string()}, "scenes/Game"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--headless", "--frames", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunPincut(args);
    EXPECT_EQ(r.exitCode, 1) << testing::PrintToString(c.args) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
}

// A session that opens a window builds its scene while the window opens. When
// the scene cannot be had, the run ends with the scene's reason and code alone,
// as if no window had been tried; when it can, the window's own complaint is
// written, before the run falls back to playing headless.
TEST(Program, AWindowedRunsSceneFailureIsReportedAloneAndAWindowsFailureStillSaysWhy) {
  TempDir data;
  // The offscreen driver opens a window without a display; the second set removes the variables
  // through which a display would be found.
  const EnvChanges offscreen = {{"SDL_VIDEODRIVER", "offscreen"}};
  const EnvChanges noDisplay = {
      {"SDL_VIDEODRIVER", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const std::string shot = (data / "shot.png").string();
  // Each case breaks the scene or the script. Two do so where a window can open and one where it
  // cannot, and the message must be about the same cause either way.
  const struct {
    std::vector<std::string> args;
    EnvChanges env;
    int exitCode;
    const char* said;
  } failures[] = {
      {{"--screenshot", shot, "--template", "Showcase/NoSuchPiece"}, offscreen, 1, "Showcase/NoSuchPiece"},
      {{"--screenshot", shot, "--script", (data / "missing.txt").string()}, offscreen, 2, "missing.txt"},
      {{"--frames", "2", "--template", "Showcase/NoSuchPiece"}, noDisplay, 1, "Showcase/NoSuchPiece"},
  };
  for (const auto& c : failures) {
    std::vector<std::string> args = {"--frames", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunPincut(args, c.env);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.args) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // In the case without a display the window fails too, but its complaint must be held back when
    // the scene is the reason for the exit.
    EXPECT_EQ(r.err.find("window"), std::string::npos) << "the window's lines are not the reason: " << r.err;
    // The path is shared by the cases, so a picture here would mean that one of them went on to
    // draw.
    EXPECT_FALSE(fs::exists(shot));
  }
  // No display to play on: the window's reason, then the fallback, then the report.
  const Result r = RunPincut({"--frames", "2", "--report", "--data-dir", (data / "d").string()}, noDisplay);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t reason = r.err.find("window: there is no display"), fallback = r.err.find("running headless");
  ASSERT_NE(reason, std::string::npos) << r.err;
  EXPECT_LT(reason, fallback) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false).value("frame", -1), 2) << r.out;
}

TEST(Program, AssetsNamesTheContentRootOverTheEnvironment) {
  TempDir data;
  // The variable points to a folder that does not exist, so the run can succeed only if the flag
  // takes precedence.
  const Result r = RunPincut({"--headless", "--frames", "2", "--report", "--data-dir", data.path().string(), "--assets",
                              std::string(PINCUT_SOURCE_DIR) + "/assets"},
                             {{"PINCUT_ASSETS", "/nonexistent"}});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false).value("level", ""), "Level/Small/1") << r.out;
}

// What a screen offers, read from outside as a test rig would: the controls
// the player can press now (with where they are), the store's page and the
// coin counter. The store button is pressed where the report says it is.
TEST(Program, TheReportListsWhatThePlayerCanPressAndTheStorePage) {
  // What the checks need of a listed control: its short name, its centre and whether a press would
  // reach it.
  struct Control {
    std::string name;
    float cx = 0, cy = 0;
    bool isReachable = false;
  };
  // Plays a script for 40 frames on a new store and returns the parsed report; the scripts below
  // end well before that.
  const auto run = [](const std::string& script) {
    TempDir data;
    const fs::path file = data / "script.txt";
    std::ofstream(file) << script;
    const Result r = RunPincut(
        {"--headless", "--frames", "40", "--report", "--data-dir", (data / "d").string(), "--script", file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out, nullptr, false);
  };
  // Names as listed, a goods cell's path cut to its own name.
  const auto controls = [](const nlohmann::json& report) {
    std::vector<Control> out;
    for (const auto& c : report.value("controls", nlohmann::json::array())) {
      std::string name = c.at(0).get<std::string>();
      // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole name is kept.
      name = name.substr(name.rfind('/') + 1);
      // An entry holds the path, x, y, width, height and the reachable flag. The centre is the
      // corner plus half the size: x 100 with width 50 gives 125.
      out.push_back({name, c.at(1).get<float>() + c.at(3).get<float>() / 2,
                     c.at(2).get<float>() + c.at(4).get<float>() / 2, c.at(5).get<bool>()});
    }
    return out;
  };
  const auto names = [&](const nlohmann::json& report) {
    std::vector<std::string> out;
    for (const Control& c : controls(report)) out.push_back(c.name);
    return out;
  };
  // A store page shows nine goods between its close button and the two unlock buttons: a first id
  // of 0 gives 0 to 8, and 9 gives 9 to 17. The order matters, since the lists are compared entry
  // by entry.
  const auto storeOn = [](int first) {
    std::vector<std::string> out{"closeBtn"};
    for (int id = first; id < first + 9; ++id) out.push_back("Goods (" + std::to_string(id) + ")");
    out.insert(out.end(), {"coinUnlockBtn", "videoUnlockBtn"});
    return out;
  };
  const std::vector<std::string> kHud{"optionBtn", "resetBtn", "storeBtn"};

  const nlohmann::json start = run("");
  ASSERT_EQ(names(start), kHud) << start;
  // Index 2 is the store button in kHud; the assertion above has made sure the list is exactly
  // that.
  const Control storeBtn = controls(start)[2];
  const auto at = [](int frame, const Control& c) {
    const std::string xy = std::to_string(c.cx) + " " + std::to_string(c.cy) + "\n";
    // A press is a down on one frame and an up on the next at the same point: frame 5 gives a down
    // at 5 and an up at 6.
    return std::to_string(frame) + " down " + xy + std::to_string(frame + 1) + " up " + xy;
  };
  // The swipe moves 300 to the left over two frames. The pieces are joined in rising frame order
  // (5, 10, 20 and then 25), so each acts on the screen the one before it left.
  const std::string open = at(5, storeBtn), swipe = "10 down 400 500\n12 up 100 500\n", close = "20 press closeBtn\n";
  struct Case {
    const char* what;
    std::string script;
    // Null stands for a closed store, 0 and 1 for its first and second page.
    nlohmann::json storePage;
    bool coinPanelShown;
    std::vector<std::string> names;
  };
  const Case kCases[] = {
      {"the start", "", nullptr, false, kHud},
      {"the store opened at its button's place", open, 0, true, storeOn(0)},
      {"a swipe to the left", open + swipe, 1, true, storeOn(9)},
      {"closed again", open + swipe + close, nullptr, false, kHud},
      {"opened again: the page it was left on", open + swipe + close + at(25, storeBtn), 1, true, storeOn(9)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The empty script has already been played, so its report is used again and the program is not
    // started for it.
    const nlohmann::json report = start.is_object() && c.script.empty() ? start : run(c.script);
    ASSERT_TRUE(report.is_object());
    // The default is a word, so a report without the field cannot pass for a closed store, where
    // null is expected.
    EXPECT_EQ(report.value("storePage", nlohmann::json("missing")), c.storePage);
    EXPECT_EQ(report.value("coinPanelShown", !c.coinPanelShown), c.coinPanelShown);
    EXPECT_EQ(names(report), c.names);
    for (const Control& control : controls(report)) EXPECT_TRUE(control.isReachable) << control.name << " is covered";
  }
}

}  // namespace
