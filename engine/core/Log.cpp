/*
 * Sends both log channels through Emit, which parks a line in the calling thread's innermost hold
 * or, with no hold, prints it to stderr and passes it to the sinks. The switches and sinks are
 * shared by the whole process, while the current hold is per thread. Releasing a hold replays its
 * lines through Emit, so they land in an outer hold or go out as if just written. A capture is a
 * sink that stores what it is given.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace pincut {
namespace {

struct LogState {
  bool gameEnabled = true;
  bool keepGameLog = false;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

thread_local LogHold* t_hold = nullptr;

}  // namespace

void Log::Emit(LogChannel channel, std::string_view prefix, std::string_view text) {
  if (t_hold) {
    t_hold->lines_.push_back({channel, std::string(prefix), std::string(text)});
    return;
  }
  LogState& s = State();
  const bool printed = channel == LogChannel::Error || s.gameEnabled || s.keepGameLog;
  if (printed) {
    std::fprintf(stderr, "%.*s%.*s\n", int(prefix.size()), prefix.data(), int(text.size()), text.data());
  }
  if (!s.sinks.empty()) {
    // Sinks get the bare text; the prefix goes to stderr alone.
    LogLine line{channel, std::string(text)};
    // Copy: a sink may remove itself.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line, printed);
  }
}

void Log::Game(std::string_view text) { Emit(LogChannel::Game, "", text); }
void Log::GameWarning(std::string_view text) { Emit(LogChannel::Game, "warning: ", text); }
void Log::Error(std::string_view text) { Emit(LogChannel::Error, "pincut: error: ", text); }

void Log::SetGameEnabled(bool enabled) { State().gameEnabled = enabled; }
bool Log::GameEnabled() { return State().gameEnabled || State().keepGameLog; }
void Log::SetKeepGameLog(bool keep) { State().keepGameLog = keep; }

int Log::AddSink(Sink sink) {
  int id = State().nextSink++;
  State().sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

LogHold::LogHold() : outer_(t_hold) { t_hold = this; }

// Puts back the hold found at construction, so nested holds must end in reverse order.
LogHold::~LogHold() { t_hold = outer_; }

void LogHold::Release() {
  // Written as this thread's own lines again: into an outer hold, if any.
  LogHold* self = t_hold;
  // Stepped aside first: otherwise Emit would append to lines_ while the loop walks it.
  t_hold = outer_;
  for (const Held& line : lines_) Log::Emit(line.channel, line.prefix, line.text);
  lines_.clear();
  t_hold = self;
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& line, bool) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Texts(LogChannel channel) const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (l.channel == channel) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(LogChannel channel, std::string_view text) const { return Count(channel, text) > 0; }

int LogCapture::Count(LogChannel channel, std::string_view text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.channel == channel && l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace pincut
