#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pincut {

// What the command line asked for.
struct Options {
  bool isHeadless = false;
  std::optional<int> frames;  // stop after this many frames; absent: until the player quits
  std::string levelKind;      // --level Kind/N: "Small", "Boss" or "Reward"
  int levelNumber = 0;        // ... and N (from 1)
  std::string templatePath;   // --template Path: this template in place of the level (as Kind of --level, else Small)
  std::string assetsDir;      // --assets DIR: the content root; empty: $PINCUT_ASSETS, else the source tree's
  std::string dataDir;        // empty: the user's data directory
  std::optional<uint64_t> seed;
  std::string scriptFile;
  bool isReport = false;
  std::string screenshotFile;
  bool isLogAll = false;
  bool isHostSim = false;
  bool isDebug = false;
  std::optional<std::pair<int, int>> windowSize;  // --size WxH: the window's (or the picture's) size

  // A test run plays a chosen level (or template) on every load; it never
  // writes the player's own save unless --data-dir names a store for it.
  bool IsTestMode() const { return !levelKind.empty() || !templatePath.empty(); }
};

// One flag of the command line. `isBuilt` says whether its feature exists yet:
// a flag that is parsed but not built is refused with a clear message.
struct FlagSpec {
  std::string_view name;   // "--frames"
  std::string_view value;  // what follows it in the usage ("N"); empty for a switch
  std::string_view help;
  bool isBuilt;
  // Stores a well-formed value, or returns what is wrong with it. Null for a
  // flag that only prints something and exits (--help, --version).
  std::string (*apply)(Options& options, std::string_view value);
  std::string_view shortName = {};  // "-h"; empty for none
};

// The program's flags, in the order the usage lists them.
std::span<const FlagSpec> Flags();

// Without --headless the program opens its window (see Runner).
inline constexpr bool kIsWindowBuilt = true;

struct ParsedCommandLine {
  enum class Outcome { Run, Help, Version, BadUsage, NotBuilt };
  Outcome outcome = Outcome::Run;
  Options options;
  std::string message;  // what was wrong, for BadUsage and NotBuilt
};

// Accepts "--flag value" and "--flag=value". Every flag is checked before any
// runs, so a typo never starts a session.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, std::span<const FlagSpec> flags = Flags());
std::string Usage(std::span<const FlagSpec> flags = Flags());
// How to play, for --help after the flags.
std::string HowToPlay();

}  // namespace pincut
