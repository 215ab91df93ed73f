// A batch of writes is one change: the file holds all of it or none, whatever
// stops the process and whoever holds the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using namespace pincut;
using namespace pincut::test;

namespace {

// What another process sees of a key in the file (nullopt: no row).
std::optional<int> SeenFromOutside(const std::filesystem::path& file, const std::string& key) {
  // A second connection sees committed rows only, so a write still inside the store's open batch
  // reads here as nullopt or as its old value.
  sqlite3* db = nullptr;
  std::optional<int> out;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int(s, 0);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// Runs the same checks on each backend in kBackends. The store is declared after the directory, so
// it is closed before the directory goes.
class BatchBehaviour : public testing::TestWithParam<Backend> {
 protected:
  TempDir dir;
  std::unique_ptr<PreferenceStore> store = GetParam().open(dir);
};

TEST_P(BatchBehaviour, ReadsInsideSeeTheBatchAndNestedBatchesEndWithTheOutermost) {
  store->SetInt("Kept", 1);
  store->BeginBatch();
  store->SetInt("A", 1);
  EXPECT_EQ(store->GetInt("A"), 1);
  store->BeginBatch();
  store->SetInt("B", 2);
  store->EndBatch();
  EXPECT_TRUE(store->isInBatch()) << "the inner end does not end the outer batch";
  // Erases A and B from this batch as well as Kept from before it; C, written afterwards, must
  // survive the commit.
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("Kept"));
  store->SetInt("C", 3);
  store->EndBatch();
  EXPECT_FALSE(store->isInBatch());
  EXPECT_EQ(store->GetInt("C"), 3);
  EXPECT_FALSE(store->HasKey("A")) << "the erase inside the batch counts";
  store->EndBatch();  // one end too many is harmless
  store->SetInt("D", 4);
  EXPECT_EQ(store->GetInt("D"), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, BatchBehaviour, testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceBatch, OthersSeeTheWholeBatchOnlyAtItsEnd) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite";
  auto store = PreferenceStore::Open(file);
  store->BeginBatch();
  store->SetInt("A", 1);
  store->SetInt("B", 2);
  EXPECT_EQ(SeenFromOutside(file, "A"), std::nullopt);
  store->EndBatch();
  EXPECT_EQ(SeenFromOutside(file, "A"), 1);
  EXPECT_EQ(SeenFromOutside(file, "B"), 2);
}

// A child writes a batch of two and tells the parent how far it got; then it is killed.
TEST(PreferenceBatch, AKillLeavesAllOfABatchOrNone) {
  for (const bool endsBatch : {false, true}) {
    SCOPED_TRACE(endsBatch ? "killed after the end" : "killed inside the batch");
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // The temporary store closes at the end of this statement, so no SQLite connection is carried
    // across the fork. The value 7 is what a batch cut short must leave behind.
    PreferenceStore::Open(file)->SetInt("Before", 7);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto store = PreferenceStore::Open(file);
      store->BeginBatch();
      store->SetInt("A", 1);
      // Overwrites an existing row, so the test covers undoing an update as well as dropping new
      // rows.
      store->SetInt("Before", 8);
      store->SetInt("B", 1);
      if (endsBatch) store->EndBatch();
      const char ack = 1;
      if (write(fds[1], &ack, 1) != 1) _exit(1);
      // Holds the child with its batch open or ended until the signal comes. No destructor may run
      // here, since closing the store could settle the batch.
      pause();
      _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early gives end of file
    // instead of a read that waits for good.
    close(fds[1]);
    char ack = 0;
    ASSERT_EQ(read(fds[0], &ack, 1), 1);
    kill(pid, SIGKILL);
    // Once the child has been reaped its file locks are gone, and the file can be opened as after
    // a crash.
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->HasKey("A"), endsBatch);
    EXPECT_EQ(store->HasKey("B"), endsBatch);
    EXPECT_EQ(store->GetInt("Before"), endsBatch ? 8 : 7);
    store.reset();
    EXPECT_TRUE(log.Texts(LogChannel::Error).empty());
    EXPECT_EQ(IntegrityCheck(file), "ok");
  }
}

// Another process holds the write lock: the batch lives on in memory whole and
// reaches the file whole once the lock is gone.
TEST(PreferenceBatch, ALockedFileTakesTheBatchWholeLater) {
  TempDir dir;
  const auto file = dir / "prefs.sqlite";
  auto store = PreferenceStore::Open(file);
  store->SetInt("A", 0);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and leave
  // the store unhindered.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture log;
  store->BeginBatch();
  store->SetInt("A", 1);
  store->SetInt("B", 2);
  store->EndBatch();
  EXPECT_EQ(store->GetInt("A"), 1);
  EXPECT_EQ(store->GetInt("B"), 2);
  EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u) << "said once";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Freeing the lock moves nothing by itself: the file keeps the old A and no B until Checkpoint
  // tries the pending batch again.
  EXPECT_EQ(SeenFromOutside(file, "A"), 0);
  EXPECT_EQ(SeenFromOutside(file, "B"), std::nullopt);
  store->Checkpoint();
  EXPECT_EQ(SeenFromOutside(file, "A"), 1);
  EXPECT_EQ(SeenFromOutside(file, "B"), 2);
}

}  // namespace
