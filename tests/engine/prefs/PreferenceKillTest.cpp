// A write must be in the file once SetInt returns, whatever kills the process next.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using namespace pincut;
using namespace pincut::test;

namespace {

constexpr int kRounds = 60;
constexpr int kChildWriteCap = 200000;  // a child that is never killed still ends

// Counts on from what the file holds; "Twin" follows "Counter" one write behind,
// and each pair is acknowledged over the pipe once both calls have returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int ackFd) {
  auto store = PreferenceStore::Open(file);
  int value = store->GetInt("Counter");
  for (int i = 0; i < kChildWriteCap; ++i) {
    ++value;
    store->SetInt("Counter", value);
    store->SetInt("Twin", value);
    if (write(ackFd, &value, sizeof value) != sizeof value) break;
  }
  _exit(0);
}

bool ReadAck(int fd, int& value) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&value);
  while (got < sizeof value) {
    const ssize_t n = read(fd, bytes + got, sizeof value - got);
    if (n <= 0) return false;
    got += size_t(n);
  }
  return true;
}

TEST(PreferenceKill, LastAcknowledgedWriteSurvivesSigkill) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int acknowledged = 0;

  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    // Some rounds die while opening (or folding in the last round's log), most in mid-write.
    const int killAfter = std::uniform_int_distribution<int>(0, 300)(random);
    int value = 0;
    for (int n = 0; n < killAfter && ReadAck(fds[0], value); ++n) acknowledged = value;
    usleep(std::uniform_int_distribution<unsigned>(0, 400)(random));
    kill(pid, SIGKILL);
    // Acks already in the pipe were written after their SetInt returned: they count.
    while (ReadAck(fds[0], value)) acknowledged = value;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    const int counter = store->GetInt("Counter");
    const int twin = store->GetInt("Twin");
    store.reset();
    ASSERT_TRUE(log.Texts(LogChannel::Error).empty()) << "round " << round << ": " << log.Texts(LogChannel::Error)[0];
    ASSERT_TRUE(counter == acknowledged || counter == acknowledged + 1)
        << "round " << round << ": counter " << counter << " after ack " << acknowledged;
    ASSERT_TRUE(twin == counter || twin == counter - 1)
        << "round " << round << ": twin " << twin << " counter " << counter;
    ASSERT_EQ(IntegrityCheck(file), "ok") << "round " << round;
    acknowledged = counter;
  }
  EXPECT_TRUE(dir.Entries("prefs.sqlite.corrupt").empty());
  EXPECT_GT(acknowledged, kRounds) << "the children did write";
}

}  // namespace
