// levelcheck: proves levels passable by searching cut plans in the game itself
// (headless, in this process), one JSON line per level on stdout.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "tools/levelcheck/Check.h"
#include "tools/levelcheck/Fork.h"

namespace fs = std::filesystem;
using namespace pincut;
using namespace pincut::levelcheck;

namespace {

constexpr const char* kUsage =
    "usage: levelcheck [options] [LEVEL...]\n"
    "  LEVEL        Kind/N (Small/3), Kind/N-M (Small/1-20) or Kind (every level of it); none: every level\n"
    "  --jobs N     levels checked at once (default: every core)\n"
    "  --write      write each surest passing plan as assets/scripts/Kind/N.txt\n"
    "  --write-to DIR   write them as DIR/Kind/N.txt instead\n"
    "  --assets DIR the content to check (default: the source tree's assets)\n"
    "  --ideas FILE JSON object of each level's one-line idea, {\"Small/1\": \"...\"}\n"
    "               (default: Data/LevelIdeas.json in the assets, when it exists)\n"
    "  --max-swipes N   longest plans searched (default 4)\n"
    "  --max-plans N    plans per level before the search stops (default 20000)\n"
    "  --max-seconds S  search time per level before it stops (default 600)\n"
    "  --runs N     perturbed replays for the robustness (default 20)\n"
    "  --quiet      no progress on the terminal\n"
    "  --plans      every plan tried, one JSON line each, on stderr\n"
    "  --no-search  judge the shipped walkthroughs alone (no plans searched, nothing written): quick\n"
    "Exit code 0 when every level is passable and none passes alone, 1 otherwise, 2 for bad usage.\n";

// What the command line asked for. Zero jobs means one per core; an empty `ideas` or `writeTo`
// means the option was not given.
struct Args {
  std::vector<std::string> levels;
  int jobs = 0;
  bool write = false;
  bool quiet = false;
  std::string assets = std::string(PINCUT_SOURCE_DIR) + "/assets";
  std::string ideas;
  std::string writeTo;
  CheckOptions check;
};

// Takes plain digits only, so a sign or a space is refused. The limit of 12 characters keeps
// std::stoll from overflowing, which would throw.
bool Number(const std::string& text, int64_t& out) {
  if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoll(text);
  return true;
}

// Reads the arguments from left to right. An option whose value is missing or out of range fails
// its own condition, falls through the chain and ends at the bad argument message, since its dash
// keeps it from being taken for a level.
std::optional<Args> Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves `i` on only when the value is good, so the error message names the option and not its
    // value.
    auto value = [&](int64_t& out, int64_t least) {
      if (i + 1 >= argc || !Number(argv[i + 1], out) || out < least) return false;
      ++i;
      return true;
    };
    // Two options cap a large number instead of refusing it: --max-swipes 12 becomes 8, and --runs
    // 5000 becomes 1000. The cap is applied before the narrowing to int.
    int64_t n = 0;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--jobs" && value(n, 1))
      a.jobs = int(n);
    else if (arg == "--write")
      a.write = true;
    else if (arg == "--quiet")
      a.quiet = true;
    else if (arg == "--no-search")
      a.check.isSearching = false;
    else if (arg == "--plans")
      a.check.isListingPlans = true;
    else if (arg == "--assets" && i + 1 < argc)
      a.assets = argv[++i];
    else if (arg == "--write-to" && i + 1 < argc)
      a.writeTo = argv[++i];
    else if (arg == "--ideas" && i + 1 < argc)
      a.ideas = argv[++i];
    else if (arg == "--max-swipes" && value(n, 1))
      a.check.maxSwipes = int(std::min<int64_t>(n, 8));
    else if (arg == "--max-plans" && value(n, 1))
      a.check.maxPlans = n;
    else if (arg == "--max-seconds" && value(n, 1))
      a.check.maxSeconds = double(n);
    else if (arg == "--runs" && value(n, 0))
      a.check.robustnessRuns = int(std::min<int64_t>(n, 1000));
    else if (!arg.empty() && arg[0] != '-')
      a.levels.push_back(arg);
    else {
      std::fprintf(stderr, "levelcheck: bad argument \"%s\"\n%s", arg.c_str(), kUsage);
      return std::nullopt;
    }
  }
  return a;
}

// Lists the level files of each kind. With the error code passed in, a kind without a folder adds
// no levels instead of throwing; file names that do not parse as a level are passed over.
std::vector<LevelId> Shipped(const fs::path& assets) {
  std::vector<LevelId> out;
  std::error_code ec;
  for (LevelType kind : {LevelType::Small, LevelType::Boss, LevelType::Reward})
    for (const auto& file : fs::directory_iterator(assets / "Level" / LevelTypeName(kind), ec))
      if (file.path().extension() == ".json")
        if (auto id = LevelId::Parse(std::string(LevelTypeName(kind)) + "/" + file.path().stem().string()))
          out.push_back(*id);
  // A directory is read in no particular order; sorting makes the order of checks and output
  // repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// The levels the arguments name, in order, each once; false on a name that is no level.
bool Select(const Args& a, const std::vector<LevelId>& shipped, std::vector<LevelId>& out) {
  if (a.levels.empty()) {
    out = shipped;
    return true;
  }
  for (const std::string& name : a.levels) {
    std::vector<LevelId> named;
    const size_t dash = name.find('-');
    // A full level name is tried first, then a range, then a kind. A single level is taken without
    // looking it up among the shipped ones.
    if (auto one = LevelId::Parse(name)) {
      named.push_back(*one);
    } else if (dash != std::string::npos) {
      // "Small/3-5" splits into Small/3 and 5, then picks the shipped levels numbered 3 to 5,
      // skipping gaps. A backward range such as "Small/5-3" picks none and is refused below.
      auto from = LevelId::Parse(name.substr(0, dash));
      int64_t to = 0;
      if (!from || !Number(name.substr(dash + 1), to)) {
        std::fprintf(stderr, "levelcheck: \"%s\" names no levels\n", name.c_str());
        return false;
      }
      for (const LevelId& l : shipped)
        if (l.kind == from->kind && l.number >= from->number && l.number <= to) named.push_back(l);
    } else {
      for (const LevelId& l : shipped)
        if (LevelTypeName(l.kind) == name) named.push_back(l);
    }
    if (named.empty()) {
      std::fprintf(stderr, "levelcheck: \"%s\" names no level of %s\n", name.c_str(), a.assets.c_str());
      return false;
    }
    // Two ids are the same when neither sorts before the other. The first mention sets the place:
    // Small/3 followed by Small/1-4 gives 3, 1, 2, 4.
    for (const LevelId& l : named)
      if (std::find_if(out.begin(), out.end(), [&](const LevelId& o) { return !(o < l) && !(l < o); }) == out.end())
        out.push_back(l);
  }
  return true;
}

std::map<std::string, std::string> Ideas(const std::string& file) {
  std::map<std::string, std::string> out;
  std::ifstream in(file);
  // The ideas are optional, so a file that cannot be opened passes without a message.
  if (!in) return out;
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // gets the message below.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (!j.is_object()) {
    std::fprintf(stderr, "levelcheck: %s is not a JSON object of ideas; ignored\n", file.c_str());
    return out;
  }
  for (auto& [level, idea] : j.items())
    if (idea.is_string()) out[level] = idea.get<std::string>();
  return out;
}

// Rounds to the nearest second and lets minutes run past an hour: 89.6 gives 1:30, 3725 gives
// 62:05.
std::string Clock(double seconds) {
  const int s = int(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

// A child process checking one level. `fd` is the read end of its pipe, `output` gathers the JSON,
// which may arrive in pieces, and `index` is the level's place in the levels, results and
// counters.
struct Worker {
  pid_t pid = 0;
  int fd = -1;
  size_t index = 0;
  std::string output;
};

}  // namespace

// Checks each level in a forked child, so a crash costs that level's result and not the run.
// Results come back through pipes, and plan counts through shared memory.
int main(int argc, char** argv) {
  const std::optional<Args> parsed = Parse(argc, argv);
  if (!parsed) return 2;
  Args args = *parsed;
  if (!fs::is_directory(fs::path(args.assets) / "Level")) {
    std::fprintf(stderr, "levelcheck: %s has no Level folder\n", args.assets.c_str());
    return 2;
  }
  // Set before any fork, so every child inherits it.
  Resources::SetRoot(args.assets);
  std::vector<LevelId> levels;
  if (!Select(args, Shipped(args.assets), levels)) return 2;
  // The content generator writes the ideas beside the levels.
  if (args.ideas.empty()) args.ideas = (fs::path(args.assets) / "Data/LevelIdeas.json").string();
  const std::map<std::string, std::string> ideas = Ideas(args.ideas);
  args.check.shippedDir = (fs::path(args.assets) / "scripts").string();
  if (args.write) args.check.walkthroughDir = args.check.shippedDir;
  // Comes after --write, so a given directory wins when both options are used.
  if (!args.writeTo.empty()) args.check.walkthroughDir = args.writeTo;
  // hardware_concurrency may return 0 when the count is unknown; one job is then the least.
  const int jobs = args.jobs ? args.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
  const bool showProgress = !args.quiet && isatty(STDERR_FILENO);

  // One set of counters per level, shared with the copies that search it.
  SharedCounters counters(levels.size());
  // The mapping has to exist before the first fork, or the children's counts would not reach this
  // process.
  if (!counters.ok()) {
    std::perror("levelcheck: mmap");
    return 1;
  }

  const double started = Now();
  // Filled in the order the checks finish, printed in level order; an empty entry is a level still
  // to come.
  std::vector<std::optional<nlohmann::ordered_json>> results(levels.size());
  std::vector<Worker> running;
  size_t next = 0, printed = 0, done = 0;
  bool allGood = true;
  double lastShown = 0;
  while (done < levels.size()) {
    while (next < levels.size() && int(running.size()) < jobs) {
      int fds[2];
      if (pipe(fds) != 0) {
        std::perror("levelcheck: pipe");
        return 1;
      }
      // Text still buffered at the fork would be copied into the child and could be written twice.
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(fds[0]);
        CheckOptions options = args.check;
        const auto idea = ideas.find(levels[next].path());
        if (idea != ideas.end()) options.idea = idea->second;
        WriteAll(fds[1], CheckLevel(levels[next], options, counters[next]).dump() + "\n");
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent.
        _exit(0);
      }
      // The parent must drop its write end, or the read below would never see the end of the
      // child's output. Doing so before the next fork also keeps later children from inheriting
      // it.
      close(fds[1]);
      if (pid < 0) {
        std::perror("levelcheck: fork");
        return 1;
      }
      // `next` moves on only here, after the child has taken its own copy of it.
      running.push_back({pid, fds[0], next++, {}});
    }
    // Rebuilt each round so that polls[k] belongs to running[k]. The 250 ms timeout keeps the
    // progress line moving while no child writes.
    std::vector<pollfd> polls;
    for (const Worker& w : running) polls.push_back({w.fd, POLLIN, 0});
    poll(polls.data(), polls.size(), 250);
    // Goes backward because erasing entry k shifts only those after it, which have been handled
    // already.
    for (size_t k = running.size(); k-- > 0;) {
      if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = running[k];
      char buffer[1 << 14];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      // Data may still wait in the pipe after the child has closed it, so a worker is finished
      // only when a read brings nothing more.
      if (n > 0) {
        w.output.append(buffer, size_t(n));
        continue;
      }
      close(w.fd);
      int status = 0;
      waitpid(w.pid, &status, 0);
      nlohmann::ordered_json j = nlohmann::ordered_json::parse(w.output, nullptr, false);
      if (!j.is_object()) {
        j = nlohmann::ordered_json::object();
        j["level"] = levels[w.index].path();
        j["passable"] = false;
        j["selfPass"] = false;
        j["errors"] = {"the check of this level crashed (exit status " + std::to_string(status) + ")"};
      }
      // A missing field counts against the level: passable defaults to false, selfPass to true.
      if (!j.value("passable", false) || j.value("selfPass", true)) allGood = false;
      results[w.index] = std::move(j);
      ++done;
      running.erase(running.begin() + long(k));
    }
    // In level order, as soon as the ones before are done.
    while (printed < levels.size() && results[printed]) {
      // Wipes the progress line first, so the JSON does not land in the middle of it on a shared
      // terminal.
      if (showProgress) std::fprintf(stderr, "\r\033[K");
      std::cout << results[printed]->dump() << std::endl;
      ++printed;
    }
    if (showProgress && (Now() - lastShown > 0.25 || done == levels.size())) {
      lastShown = Now();
      int64_t plans = 0;
      for (size_t i = 0; i < levels.size(); ++i) plans += counters[i].plans.load();
      const double elapsed = Now() - started;
      std::string left = "?";
      // Average wall time per finished level times the levels left: 3 of 12 done after 60 seconds
      // gives 20 times 9, so 3:00. Wall time already reflects the jobs running side by side.
      if (done > 0) left = Clock(elapsed / double(done) * double(levels.size() - done));
      const size_t at = std::min(done + running.size(), levels.size());
      std::fprintf(stderr, "\r\033[Klevelcheck: level %zu of %zu (%zu done), %lld plans tried, %s elapsed, ~%s left",
                   at, levels.size(), done, static_cast<long long>(plans), Clock(elapsed).c_str(), left.c_str());
    }
  }
  if (showProgress) std::fprintf(stderr, "\r\033[K");
  return allGood ? 0 : 1;
}
