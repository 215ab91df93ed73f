#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pincut {

// Two channels. The game's log carries the diagnostic lines the game writes
// ("PassUI-->Normal", "value:1"); the game switches it off at start, as a
// shipped build does, unless the program was started with --log-all. The
// engine's error channel (bad content, saves, Java interop, platform) always
// reaches stderr.
enum class LogChannel { Game, Error };

struct LogLine {
  LogChannel channel;
  std::string text;
};

class Log {
 public:
  // Game log (written to stderr while enabled).
  static void Game(std::string_view text);
  static void GameWarning(std::string_view text);
  // Engine error channel: always written.
  static void Error(std::string_view text);

  // The game's own switch (its screen manager turns it off at start).
  static void SetGameEnabled(bool enabled);
  static bool GameEnabled();
  // --log-all: the game's switch is ignored and the game log stays on.
  static void SetKeepGameLog(bool keep);

  // Every line of both channels also goes to the sinks, whether or not the game
  // log is enabled; `enabled` tells a sink whether the line was printed.
  using Sink = std::function<void(const LogLine& line, bool printed)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

 private:
  friend class LogHold;
  static void Emit(LogChannel channel, std::string_view prefix, std::string_view text);
};

// Holds back the lines that the thread which made it writes while it lives,
// so that work done beside another thread's (a window opening while the scene
// builds) is reported in the order it would have had one after the other.
// Release writes them as they came, to stderr and the sinks; a hold that ends
// unreleased drops them. Holds nest; the other threads' lines pass as usual.
class LogHold {
 public:
  LogHold();
  ~LogHold();
  LogHold(const LogHold&) = delete;
  LogHold& operator=(const LogHold&) = delete;
  void Release();

 private:
  friend class Log;
  struct Held {
    LogChannel channel;
    std::string prefix;
    std::string text;
  };
  std::vector<Held> lines_;
  LogHold* outer_;
};

// Records every line while alive (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> Texts(LogChannel channel) const;
  bool Contains(LogChannel channel, std::string_view text) const;
  int Count(LogChannel channel, std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace pincut
