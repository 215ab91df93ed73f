/*
 * Turns command-line arguments into an Options value, or into an outcome and message that say why
 * there is no run. A constant table holds one row per flag, with its usage text and a function
 * that checks a value and stores it; the parser looks flags up in it and the usage text is printed
 * from it, so the two stay in step. A store function writes to Options only once its value has
 * passed, and returns an empty string for success or else the message to show. The table is passed
 * in as a span, so both can also work on another set of flags.
 */
#include "app/Options.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "engine/core/ContentPath.h"

namespace pincut {
namespace {

// Succeeds only when the number fills the whole text: "12" passes, while "12x", " 12", "+12", an
// empty text and a number too large for T fail. For "12x" `out` has already become 12 by the time
// the check fails, so callers parse into a local and store it afterwards.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string SetSwitch(bool Options::*member, Options& options) {
  options.*member = true;
  return "";
}

std::string ApplyFrames(Options& options, std::string_view value) {
  int frames = 0;
  // A minus sign parses for an int, so the range needs its own test.
  if (!ParseNumber(value, frames) || frames < 0)
    return "--frames wants a whole number of frames, 0 or more, not " + Quoted(value);
  options.frames = frames;
  return "";
}

std::string ApplySeed(Options& options, std::string_view value) {
  uint64_t seed = 0;
  // No range test is needed here: for an unsigned type from_chars takes no minus sign, so "-1"
  // already fails to parse.
  if (!ParseNumber(value, seed)) return "--seed wants a whole number, 0 or more, not " + Quoted(value);
  options.seed = seed;
  return "";
}

std::string ApplyLevel(Options& options, std::string_view value) {
  static constexpr std::array<std::string_view, 3> kKinds = {"Small", "Boss", "Reward"};
  const size_t slash = value.find('/');
  int number = 0;
  // "Small/5" splits at 5 into "Small" and "5". Without a slash this is the whole text, and the
  // npos test below must come first, since npos + 1 wraps to 0.
  const std::string_view kind = value.substr(0, slash);
  const bool isKnownKind = std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
  if (slash == std::string_view::npos || !isKnownKind || !ParseNumber(value.substr(slash + 1), number) || number < 1)
    return "--level wants Kind/N with Kind one of Small, Boss, Reward and N from 1 (as in Small/5), not " +
           Quoted(value);
  options.levelKind = std::string(kind);
  options.levelNumber = number;
  return "";
}

// The length test guards the subtraction: on a shorter text size() - 5 would wrap and substr would
// throw. "Showcase/TNT.json" has 17 characters, so the tail from 12 is ".json" and it is refused.
std::string ApplyTemplate(Options& options, std::string_view value) {
  // A content path stays inside the content folder, like every path content names.
  if (!ContentPath::IsSafe(value) || (value.size() > 5 && value.substr(value.size() - 5) == ".json"))
    return "--template wants a content path without .json inside the content folder (as in Showcase/TNT), not " +
           Quoted(value);
  options.templatePath = std::string(value);
  return "";
}

std::string ApplySize(Options& options, std::string_view value) {
  const size_t x = value.find('x');
  int w = 0, h = 0;
  // Splits at the first lowercase x: "1920x1080" gives 1920 and 1080, while "1x2x3" leaves "2x3"
  // for the height, which does not parse.
  if (x == std::string_view::npos || !ParseNumber(value.substr(0, x), w) || !ParseNumber(value.substr(x + 1), h) ||
      w < 1 || h < 1 || w > 16384 || h > 16384)
    return "--size wants WIDTHxHEIGHT in pixels, each from 1 to 16384 (as 1920x1080), not " + Quoted(value);
  options.windowSize = {w, h};
  return "";
}

// Takes any text as it stands; the parser has already refused an empty value.
std::string SetText(std::string Options::*member, Options& options, std::string_view value) {
  options.*member = std::string(value);
  return "";
}

// Flip `isBuilt` when a feature lands; the usage and the refusal follow from here.
constexpr std::array kFlags = {
    FlagSpec{"--headless", "", "no window; every frame advances 1/60 s", true,
             [](Options& o, std::string_view) { return SetSwitch(&Options::isHeadless, o); }},
    FlagSpec{"--frames", "N", "stop after N frames", true, ApplyFrames},
    FlagSpec{"--level", "Kind/N",
             "test mode: every load plays level N of Kind (Small, Boss or Reward); "
             "without --data-dir the save is not touched",
             true, ApplyLevel},
    FlagSpec{"--template", "PATH",
             "play the level template at PATH (as Showcase/TNT) in place of the level; its kind is --level's, else "
             "Small",
             true, ApplyTemplate},
    FlagSpec{"--assets", "DIR", "read the content from DIR (default $PINCUT_ASSETS, else the source tree's assets/)",
             true, [](Options& o, std::string_view v) { return SetText(&Options::assetsDir, o, v); }},
    FlagSpec{"--data-dir", "DIR",
             "keep the preferences in DIR/prefs.sqlite (default $XDG_DATA_HOME/pincut, else ~/.local/share/pincut)",
             true, [](Options& o, std::string_view v) { return SetText(&Options::dataDir, o, v); }},
    FlagSpec{"--seed", "N", "seed the random stream, so that a run repeats (default: the clock)", true, ApplySeed},
    FlagSpec{"--script", "FILE", "play the scripted input in FILE", true,
             [](Options& o, std::string_view v) { return SetText(&Options::scriptFile, o, v); }},
    FlagSpec{"--report", "", "print one JSON line of game state after the last frame", true,
             [](Options& o, std::string_view) { return SetSwitch(&Options::isReport, o); }},
    FlagSpec{"--screenshot", "FILE", "save the last frame to FILE (PNG); frames advance 1/60 s", true,
             [](Options& o, std::string_view v) { return SetText(&Options::screenshotFile, o, v); }},
    FlagSpec{"--size", "WxH",
             "open the window (or the picture) W x H pixels large; the game keeps its 9:16 shape inside it "
             "(default 540x960)",
             true, ApplySize},
    FlagSpec{"--log-all", "", "keep the game's log on (it goes to stderr)", true,
             [](Options& o, std::string_view) { return SetSwitch(&Options::isLogAll, o); }},
    FlagSpec{"--host-sim", "", "answer the game's host calls with a desktop stand-in", true,
             [](Options& o, std::string_view) { return SetSwitch(&Options::isHostSim, o); }},
    FlagSpec{"--debug", "", "show the debug level panel", true,
             [](Options& o, std::string_view) { return SetSwitch(&Options::isDebug, o); }},
    FlagSpec{"--version", "", "print the version", true, nullptr},
    FlagSpec{"--help", "", "show this text", true, nullptr, "-h"},
};

}  // namespace

std::span<const FlagSpec> Flags() { return kFlags; }

// Works from left to right and returns at the first error, with whatever earlier flags stored
// still in `options`. A repeated flag overwrites: "--frames 5 --frames 9" ends with 9.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, std::span<const FlagSpec> flags) {
  ParsedCommandLine parsed;
  const auto fail = [&](std::string message) {
    parsed.outcome = ParsedCommandLine::Outcome::BadUsage;
    parsed.message = std::move(message);
    return parsed;
  };
  std::string notBuilt;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Only the first '=' splits, so a value may contain more of them. Without one, the name is the
    // whole argument.
    const size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    // The test for an empty shortName matters: an argument such as "=5" has an empty name, which
    // would otherwise match every flag that has no short form.
    const FlagSpec* flag = nullptr;
    for (const FlagSpec& f : flags)
      if (f.name == name || (!f.shortName.empty() && f.shortName == name)) flag = &f;
    if (!flag) return fail(arg.rfind("--", 0) == 0 ? "unknown flag " + Quoted(name) : "unexpected " + Quoted(arg));
    // Must come before the call to apply below, which is null here. The arguments after this flag
    // are not looked at.
    if (!flag->apply) {
      parsed.outcome =
          flag->name == "--version" ? ParsedCommandLine::Outcome::Version : ParsedCommandLine::Outcome::Help;
      return parsed;
    }
    // A following argument that starts with "--" is not taken as the value, so "--script --report"
    // says that --script needs one; "--script=--report" does pass it. "--frames -1" hands over
    // "-1", and ApplyFrames refuses it with its own message.
    std::string_view value;
    if (flag->value.empty()) {
      if (equals != std::string_view::npos) return fail(std::string(name) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      value = args[++i];
    }
    if (!flag->value.empty() && value.empty())
      return fail(std::string(name) + " needs a value: " + std::string(name) + " " + std::string(flag->value));
    if (std::string error = flag->apply(parsed.options, value); !error.empty()) return fail(error);
    // Only remembered for now, so that a usage error further along is reported first; the first
    // such flag is the one named.
    if (!flag->isBuilt && notBuilt.empty()) notBuilt = std::string(name);
  }
  if (!notBuilt.empty()) {
    parsed.outcome = ParsedCommandLine::Outcome::NotBuilt;
    parsed.message = notBuilt + " is not built yet";
  }
  return parsed;
}

std::string Usage(std::span<const FlagSpec> flags) {
  std::string text = "usage: pincut [flags]\n";
  for (const FlagSpec& f : flags) {
    std::string left = "  " + (f.shortName.empty() ? "" : std::string(f.shortName) + ", ") + std::string(f.name);
    if (!f.value.empty()) left += " " + std::string(f.value);
    // Pads the left part to 22 columns so that the help texts line up: "  --frames N" is 12
    // characters and gets 10 spaces. A part of 22 or more still gets one space.
    left.resize(std::max<size_t>(left.size() + 1, 22), ' ');
    text += left + std::string(f.help) + (f.isBuilt ? "" : " (not built yet)") + "\n";
  }
  return text;
}

std::string HowToPlay() {
  return "\nHow to play:\n"
         "  Swipe across a rope with the mouse (or a finger): the scissors follow, and every rope the swipe\n"
         "  crossed tears when the button (or the finger) lifts. The balls fall; a level passes when every\n"
         "  pin has moved. F11 toggles full screen, Escape leaves it (and does nothing else); the window's\n"
         "  close button quits. F10 is the phone's back key (which, on a phone, asks the host to quit).\n";
}

}  // namespace pincut
