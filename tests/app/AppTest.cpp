// Runs the pincut program itself and looks at what a user would see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "pincut-app-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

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

Result RunPincut(const std::vector<std::string>& args, const EnvChanges& env = {}) {
  TempDir io;
  const fs::path outFile = io / "out", errFile = io / "err";
  const pid_t pid = fork();
  if (pid == 0) {
    for (auto& [name, value] : env) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    dup2(open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv{const_cast<char*>(PINCUT_EXE)};
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PINCUT_EXE, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Result result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(outFile);
  result.err = ReadFile(errFile);
  return result;
}

std::vector<std::string> Entries(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
    result = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "no row";
  sqlite3_finalize(s);
  sqlite3_close(db);
  return result;
}

TEST(Program, HeadlessRunReportsTheFrameCountOnOneLine) {
  for (int frames : {0, 10, 137}) {
    TempDir data;
    const Result r =
        RunPincut({"--headless", "--frames", std::to_string(frames), "--report", "--data-dir", data.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_EQ(r.out.rfind("{\"frame\": " + std::to_string(frames) + ",", 0), 0u) << r.out;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report.value("frame", -1), frames) << r.out;
    EXPECT_EQ(report.value("prefs", ""), "file") << r.out;
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite")) << "the store is opened even with an empty scene";
  }
}

// The panel is driven here as a developer would: open the kind list, pick Boss,
// press the jump button.
TEST(Program, DebugShowsTheLevelPanelAndItJumps) {
  TempDir data;
  const fs::path script = data / "jump.txt";
  std::ofstream(script) << "3 press Canvas/DebugPanel/Dropdown\n"
                           "6 press Canvas/Dropdown List/Item 1\n"
                           "9 press Canvas/DebugPanel/SkipBtn\n";
  const std::vector<std::string> common{"--headless", "--frames", "12", "--report", "--data-dir"};
  struct Case {
    std::vector<std::string> extra;
    bool isShown;
    std::string kind, level;
  };
  for (const Case& c : {Case{{}, false, "Small", "Level/Small/1"},
                        Case{{"--debug"}, true, "Small", "Level/Small/1"},
                        Case{{"--debug", "--script", script.string()}, true, "Boss", "Level/Boss/1"}}) {
    TempDir run;
    std::vector<std::string> args = common;
    args.push_back(run.path().string());
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = RunPincut(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_EQ(report.value("debugPanel", !c.isShown), c.isShown) << r.out;
    EXPECT_EQ(report.value("NowLevelType", ""), c.kind) << r.out;
    EXPECT_EQ(report.value("level", ""), c.level) << r.out;
  }
}

TEST(Program, BadFlagsPrintUsageAndExit2) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--nonsense"}, {"--headless", "--frames"}, {"--frames", "-4"}, {"--level", "Tiny/3"}, {"extra"}}) {
    const Result r = RunPincut(args);
    EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
    EXPECT_NE(r.err.find("usage: pincut"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing runs";
  }
}

TEST(Program, HelpGoesToStdoutAndExits0) {
  const Result r = RunPincut({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("usage: pincut"), std::string::npos);
}

// Only flags whose feature is missing; the list shrinks to nothing as they land.
TEST(Program, FlagsNotBuiltYetSaySoAndExit2) {
  const std::map<std::string, std::string> sampleValue = {
      {"--level", "Small/5"}, {"--script", "in.txt"}, {"--screenshot", "shot.png"}};
  TempDir data;
  for (const pincut::FlagSpec& flag : pincut::Flags()) {
    if (flag.isBuilt) continue;
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string(), std::string(flag.name)};
    if (!flag.value.empty())
      args.push_back(sampleValue.count(std::string(flag.name)) ? sampleValue.at(std::string(flag.name)) : "1");
    const Result r = RunPincut(args);
    EXPECT_EQ(r.exitCode, 2) << flag.name;
    EXPECT_NE(r.err.find(std::string(flag.name) + " is not built yet"), std::string::npos) << r.err;
  }
}

TEST(Program, WithoutAWindowItRunsHeadlessWithAReport) {
  if (pincut::kIsWindowBuilt) GTEST_SKIP() << "the window exists";
  TempDir data;
  const Result r = RunPincut({"--data-dir", data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false).value("frame", -1), pincut::kFramesWithoutWindow) << r.out;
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
    const Result r = RunPincut({"--headless", "--frames", "1"}, c.env);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    fs::remove_all(root / "xdg");
    fs::remove_all(root / "home");
  }
}

TEST(Program, GarbagePreferencesAreKeptAsideAndAFreshStoreStarts) {
  TempDir data;
  const std::string garbage(3000, '#');
  std::ofstream(data / "prefs.sqlite", std::ios::binary) << garbage;
  const Result r = RunPincut({"--headless", "--data-dir", data.path().string(), "--frames", "5"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
  const auto kept = Entries(data.path(), "prefs.sqlite.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadFile(data / kept[0]), garbage);
  EXPECT_EQ(IntegrityCheck(data / "prefs.sqlite"), "ok");
}

TEST(Program, AStoreThatCannotBeCreatedLeavesTheSessionInMemory) {
  TempDir data;
  std::ofstream(data / "file") << "a file where a directory should be";
  const Result r = RunPincut({"--headless", "--frames", "3", "--report", "--data-dir", (data / "file/sub").string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out, nullptr, false).value("prefs", ""), "memory") << r.out;
  EXPECT_NE(r.err.find("preferences"), std::string::npos) << r.err;
}

}  // namespace
