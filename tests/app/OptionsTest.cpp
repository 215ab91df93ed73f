/*
 * Checks how argument lists become a ParsedCommandLine: the options stored, the outcome chosen and
 * the message given. Most tests walk a table of rows and pass each row to ParseCommandLine. They
 * use the program's default flag table, except where kTestFlags is passed in so that the result
 * does not depend on which features are built. The checks are EXPECT macros, so a failing row is
 * reported with its arguments and the remaining rows still run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/Options.h"

using namespace pincut;
using Outcome = ParsedCommandLine::Outcome;

namespace {

// Values are stored even for a flag that is not built yet, so these hold either way.
TEST(CommandLine, StoresWellFormedValues) {
  // The rows also pin down edge cases. A repeated flag keeps its last value, so frames 5 then 7
  // leaves 7. An inline value is cut at the first equals sign only, so --data-dir=x=y stores x=y.
  // The seed 18446744073709551615 is UINT64_MAX, which a signed 64-bit parse could not hold.
  const struct {
    std::vector<std::string> args;
    std::function<bool(const Options&)> check;
  } cases[] = {
      {{}, [](const Options& o) { return !o.isHeadless && !o.frames && !o.seed && o.dataDir.empty(); }},
      {{"--headless", "--frames", "10"}, [](const Options& o) { return o.isHeadless && o.frames == 10; }},
      {{"--frames=0"}, [](const Options& o) { return o.frames == 0; }},
      {{"--frames", "5", "--frames", "7"}, [](const Options& o) { return o.frames == 7; }},
      {{"--seed", "18446744073709551615"}, [](const Options& o) { return o.seed == UINT64_MAX; }},
      {{"--data-dir", "/tmp/a b"}, [](const Options& o) { return o.dataDir == "/tmp/a b"; }},
      {{"--data-dir=x=y"}, [](const Options& o) { return o.dataDir == "x=y"; }},
      {{"--level", "Boss/27"}, [](const Options& o) { return o.levelKind == "Boss" && o.levelNumber == 27; }},
      {{"--level=Reward/1"}, [](const Options& o) { return o.levelKind == "Reward" && o.levelNumber == 1; }},
      {{"--template", "Showcase/TNT"}, [](const Options& o) { return o.templatePath == "Showcase/TNT"; }},
      {{"--template=Level/Boss/1", "--level", "Boss/1"},
       [](const Options& o) { return o.templatePath == "Level/Boss/1" && o.levelKind == "Boss"; }},
      {{"--assets", "/opt/pincut assets"}, [](const Options& o) { return o.assetsDir == "/opt/pincut assets"; }},
      {{"--script", "s.txt", "--screenshot", "a.png"},
       [](const Options& o) { return o.scriptFile == "s.txt" && o.screenshotFile == "a.png"; }},
      {{"--report", "--log-all", "--host-sim", "--debug"},
       [](const Options& o) { return o.isReport && o.isLogAll && o.isHostSim && o.isDebug; }},
  };
  for (auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    const std::string shown = testing::PrintToString(c.args);
    // Only BadUsage is ruled out, because a well-formed flag whose feature is not built gives
    // NotBuilt and not Run.
    EXPECT_NE(parsed.outcome, Outcome::BadUsage) << shown << ": " << parsed.message;
    EXPECT_TRUE(c.check(parsed.options)) << shown;
  }
}

// Numbers must be plain digits from start to end: a sign, a trailing letter, an exponent or a hex
// prefix is refused. 99999999999 is all digits but exceeds the 32-bit limit of 4294967295, so it
// has to be refused and not wrapped. Valid flags earlier on the line do not hide a bad one later,
// as the --bogus row shows.
TEST(CommandLine, RefusesMalformedFlagsNamingTheFlag) {
  const struct {
    std::vector<std::string> args;
    // Text that must appear somewhere in the message. The rest of the wording is left free to
    // change.
    const char* named;
  } cases[] = {
      {{"--nonsense"}, "--nonsense"},
      {{"-x"}, "-x"},
      {{"-help"}, "-help"},
      {{"stray"}, "stray"},
      {{"--headless=yes"}, "--headless"},
      {{"--frames"}, "--frames"},
      {{"--frames", "--report"}, "--frames"},  // the next flag is not a value
      {{"--frames="}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "10x"}, "--frames"},
      {{"--frames", "1e3"}, "--frames"},
      {{"--frames", "+5"}, "--frames"},
      {{"--frames", "99999999999"}, "--frames"},
      {{"--seed", "-3"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--data-dir"}, "--data-dir"},
      {{"--level", "Small"}, "--level"},
      {{"--level", "Tiny/3"}, "--level"},
      {{"--level", "small/3"}, "--level"},
      {{"--level", "Small/0"}, "--level"},
      {{"--level", "Small/x"}, "--level"},
      {{"--level", "Small/3/4"}, "--level"},
      {{"--level", "/3"}, "--level"},
      {{"--headless", "--frames", "2", "--bogus"}, "--bogus"},
      // A template is a content path: it never names a file outside the content folder.
      {{"--template"}, "--template"},
      {{"--template", "../secrets"}, "--template"},
      {{"--template", "/etc/passwd"}, "--template"},
      {{"--template", "Showcase/../../x"}, "--template"},
      {{"--template", "Showcase\\TNT"}, "--template"},
      {{"--template", "Showcase/TNT.json"}, "--template"},
      {{"--assets"}, "--assets"},
  };
  for (auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args);
    const std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(parsed.outcome, Outcome::BadUsage) << shown;
    EXPECT_NE(parsed.message.find(c.named), std::string::npos) << shown << ": " << parsed.message;
  }
}

// A table of our own, so that these hold whichever features are built by now.
const FlagSpec kTestFlags[] = {
    {"--built", "", "a built switch", true,
     [](Options& o, std::string_view) { return (o.isReport = true, std::string()); }},
    {"--later", "N", "a flag not built yet", false,
     [](Options&, std::string_view v) { return v == "bad" ? std::string("--later wants N") : std::string(); }},
    {"--help", "", "show this text", true, nullptr},
};

// Fixes the precedence of outcomes. A not-built flag does not end parsing: in "--later 3
// --nonsense" the later mistake still turns the result into BadUsage. For "--later bad" the setter
// returns a non-empty string, which marks the value as refused before the built state matters. The
// --help entry has a null setter, so Help must be reached without calling it.
TEST(CommandLine, RefusesAFlagThatIsNotBuiltYet) {
  const struct {
    std::vector<std::string> args;
    Outcome outcome;
  } cases[] = {
      {{"--built"}, Outcome::Run},
      {{"--later", "3"}, Outcome::NotBuilt},
      {{"--later", "3", "--built"}, Outcome::NotBuilt},
      {{"--later", "bad"}, Outcome::BadUsage},  // a malformed value is a usage error first
      {{"--later", "3", "--nonsense"}, Outcome::BadUsage},
      {{"--help", "--later", "3"}, Outcome::Help},
  };
  for (auto& c : cases) {
    const ParsedCommandLine parsed = ParseCommandLine(c.args, kTestFlags);
    EXPECT_EQ(parsed.outcome, c.outcome) << testing::PrintToString(c.args) << ": " << parsed.message;
    // The whole message is compared here, and it names --later even when a built flag follows it.
    if (c.outcome == Outcome::NotBuilt) {
      EXPECT_EQ(parsed.message, "--later is not built yet");
    }
  }
}

// Parsing stops at the help or version flag, so in "--headless -h --nonsense" the unknown flag is
// never judged. Well-formed flags in front of it do not change the outcome either.
TEST(CommandLine, HelpAndVersionWinOverEverythingAfterThem) {
  const struct {
    std::vector<std::string> args;
    Outcome outcome;
  } cases[] = {
      {{"--help"}, Outcome::Help},
      {{"-h"}, Outcome::Help},
      {{"--headless", "-h", "--nonsense"}, Outcome::Help},
      {{"--version"}, Outcome::Version},
      {{"--frames", "3", "--version"}, Outcome::Version},
      {{"--version=2"}, Outcome::Version},  // prints and exits before any value is read
  };
  for (auto& c : cases) EXPECT_EQ(ParseCommandLine(c.args).outcome, c.outcome) << testing::PrintToString(c.args);
}

TEST(CommandLine, UsageListsEveryFlagAndMarksTheOnesNotBuilt) {
  // The test table has one built and one not-built entry, so both the presence and the absence of
  // the suffix can be checked.
  const std::string usage = Usage(kTestFlags);
  EXPECT_NE(usage.find("--built"), std::string::npos);
  EXPECT_NE(usage.find("--later N"), std::string::npos);
  EXPECT_NE(usage.find("a flag not built yet (not built yet)"), std::string::npos);
  EXPECT_EQ(usage.find("a built switch (not built yet)"), std::string::npos);
  // For the real table only the names and value placeholders are checked, not the suffix, since
  // that changes as features get built. The list is written by hand, so a new flag is covered here
  // once it is added.
  const std::string real = Usage();
  for (const char* flag :
       {"--headless", "--frames N", "--level Kind/N", "--data-dir DIR", "--seed N", "--script FILE", "--report",
        "--screenshot FILE", "--log-all", "--host-sim", "--debug", "-h, --help", "--version"})
    EXPECT_NE(real.find(flag), std::string::npos) << flag;
}

}  // namespace
