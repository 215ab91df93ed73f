/*
 * Tests that a LogHold keeps back the lines its own thread logs until Release writes them out in
 * order. A LogCapture opened first shows what has really been written at each point. Between them
 * the cases cover one hold, a second thread, nested holds and the game log's switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using namespace pincut;

namespace {

TEST(LogHold, KeepsThisThreadsLinesUntilReleasedThenWritesThemInOrder) {
  LogCapture seen;
  {
    LogHold hold;
    Log::Error("window: first");
    Log::Error("window: second");
    EXPECT_TRUE(seen.lines().empty()) << "held back";
    hold.Release();
    EXPECT_EQ(seen.Texts(LogChannel::Error), (std::vector<std::string>{"window: first", "window: second"}));
    // Once released, the hold still holds what comes after.
    Log::Error("window: third");
    EXPECT_EQ(seen.lines().size(), 2u);
  }
  EXPECT_FALSE(seen.Contains(LogChannel::Error, "third")) << "a hold that ends unreleased drops its lines";
  Log::Error("after");
  EXPECT_TRUE(seen.Contains(LogChannel::Error, "after")) << "the thread writes as usual again";
}

TEST(LogHold, OtherThreadsWriteAsUsualWhileOneHolds) {
  LogCapture seen;
  LogHold hold;
  Log::Error("held");
  // Joined at once, so the other thread's line is surely written before the capture is read.
  std::thread([] { Log::Error("from the scene's thread"); }).join();
  EXPECT_EQ(seen.Texts(LogChannel::Error), std::vector<std::string>{"from the scene's thread"});
  hold.Release();
  // The held line was logged first but comes second, because order follows the moment of writing.
  EXPECT_EQ(seen.Texts(LogChannel::Error), (std::vector<std::string>{"from the scene's thread", "held"}));
}

TEST(LogHold, AnInnerHoldReleasesIntoTheOuterOne) {
  LogCapture seen;
  LogHold outer;
  {
    LogHold inner;
    Log::Error("inner");
    inner.Release();
  }
  EXPECT_TRUE(seen.lines().empty());
  outer.Release();
  EXPECT_EQ(seen.Texts(LogChannel::Error), std::vector<std::string>{"inner"});
}

// The game log's switch is read when the lines are written out, as if they
// had been written then.
TEST(LogHold, ReleasedGameLinesFollowTheSwitchAtTheRelease) {
  LogCapture seen;
  // Starts true, so the last check passes only if the sink was really called with false.
  bool printed = true;
  const int sink = Log::AddSink([&](const LogLine& line, bool wasPrinted) {
    if (line.text == "held game line") printed = wasPrinted;
  });
  LogHold hold;
  Log::Game("held game line");
  Log::SetGameEnabled(false);
  hold.Release();
  Log::SetGameEnabled(true);
  // The sink refers to a local variable, so it must go before the test returns.
  Log::RemoveSink(sink);
  EXPECT_TRUE(seen.Contains(LogChannel::Game, "held game line"));
  EXPECT_FALSE(printed);
}

}  // namespace
