/*
 * Runs the preference store and its static facade through writes, reads, deletion, reopening and
 * checkpoints, on SQLite files and in memory. The StoreBehaviour tests take a backend from
 * kBackends and expect the same results on each, while the PreferenceFile tests look at the
 * database and its write-ahead log on disk. The facade tests share one process-wide store and
 * after-write hook, so they close the store and clear the hook when done. The AfterWrite cases
 * copy the live files from inside the hook, then open the copy as a store of its own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using namespace pincut;
using pincut::test::Backend;
using pincut::test::kBackends;
using pincut::test::TempDir;

namespace {

// Members are destroyed in reverse order, so store goes before dir removes the directory under it.
// log is declared before store so that errors from opening are captured too.
class StoreBehaviour : public testing::TestWithParam<Backend> {
 protected:
  TempDir dir;
  LogCapture log;
  std::unique_ptr<PreferenceStore> store = GetParam().open(dir);
  // The streamed message is evaluated only when the expectation fails, so [0] is read only when
  // the list has an element.
  void TearDown() override { EXPECT_TRUE(log.Texts(LogChannel::Error).empty()) << log.Texts(LogChannel::Error)[0]; }
};

TEST_P(StoreBehaviour, RoundTripsValuesUnderAnyKey) {
  const std::pair<std::string, int> cases[] = {
      {"SmallId999", 5},
      {"CoinNum999", INT_MAX},
      {"Debt", INT_MIN},
      {"", -1},                             // the empty key is a key like any other
      {"x'); DELETE FROM prefs; --", 42},   // keys are data, never SQL
      {"选择的皮肤", 27},                   // UTF-8
      {std::string("nul\0inside", 10), 3},  // distinct from "nul"
      {"nul", 4},
  };
  // All keys are written before the first is read, so two keys that collapsed into one would show
  // as a wrong value. The key with the NUL is built with its length, 10, because a plain C string
  // would stop at the NUL and equal the next key.
  for (auto& [key, value] : cases) store->SetInt(key, value);
  for (auto& [key, value] : cases) {
    EXPECT_EQ(store->GetInt(key), value) << key;
    EXPECT_TRUE(store->HasKey(key)) << key;
  }
  store->SetInt("SmallId999", 6);
  EXPECT_EQ(store->GetInt("SmallId999"), 6) << "a second write replaces the first";
}

TEST_P(StoreBehaviour, AbsentKeyReadsTheDefault) {
  EXPECT_EQ(store->GetInt("Never"), 0);
  EXPECT_EQ(store->GetInt("Never", 27), 27);
  EXPECT_FALSE(store->HasKey("Never"));
  store->SetInt("Zero", 0);
  EXPECT_TRUE(store->HasKey("Zero")) << "a stored 0 is present";
  EXPECT_EQ(store->GetInt("Zero", 27), 0);
}

TEST_P(StoreBehaviour, DeleteAllRemovesEveryKey) {
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("b", -1), -1);
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3) << "the store is usable after erasing";
}

// The backend's name becomes the test's suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, StoreBehaviour, testing::ValuesIn(kBackends),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreferenceFile, ValuesSurviveReopening) {
  TempDir dir;
  {
    // The inner scope destroys the first store, so the second has to get its values from the file.
    auto store = PreferenceStore::Open(dir / "prefs.sqlite");
    EXPECT_TRUE(store->isPersistent());
    store->SetInt("CoinNum999", 120);
    store->SetInt("Gone", 1);
    store->DeleteAll();
    store->SetInt("CoinNum999", 125);
  }
  auto store = PreferenceStore::Open(dir / "prefs.sqlite");
  EXPECT_EQ(store->GetInt("CoinNum999"), 125);
  EXPECT_FALSE(store->HasKey("Gone"));
}

TEST(PreferenceFile, CheckpointEmptiesTheLogAndOnlyThen) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite");
  // Each write should leave at least one 4096-byte page in the log, so 50 writes pass 204,800
  // bytes if nothing was checkpointed. Checkpoint must then cut the file to length 0, with k49
  // still readable.
  for (int i = 0; i < 50; ++i) store->SetInt("k" + std::to_string(i), i);
  const auto wal = dir / "prefs.sqlite-wal";
  EXPECT_GT(std::filesystem::file_size(wal), 50u * 4096) << "play must not checkpoint on its own";
  store->Checkpoint();
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  EXPECT_EQ(store->GetInt("k49"), 49);
}

// Checkpoints are manual, but a session that never asks for one must still not
// grow the log without bound.
TEST(PreferenceFile, LogStaysBoundedWithoutCheckpoints) {
  TempDir dir;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite");
  const int writes = PreferenceStore::kWalPageBound * 3;
  for (int i = 0; i < writes; ++i) store->SetInt("Counter", i);
  // A log frame is a 4096-byte page plus a 24-byte header. The loop writes three times the page
  // bound, so a log that only grew would pass the limit; 10 frames are slack.
  const auto frameBytes = 4096 + 24;
  EXPECT_LT(std::filesystem::file_size(dir / "prefs.sqlite-wal"), (PreferenceStore::kWalPageBound + 10) * frameBytes);
  EXPECT_EQ(store->GetInt("Counter"), writes - 1);
}

TEST(PreferencesFacade, WorksInMemoryUntilAStoreIsOpen) {
  // The facade is static, so an earlier test could have left a store open; closing first gives an
  // empty map.
  Preferences::Close();
  Preferences::SetInt("Early", 1);
  EXPECT_EQ(Preferences::GetInt("Early"), 1);
  EXPECT_TRUE(Preferences::HasKey("Early"));
  Preferences::Close();
  EXPECT_FALSE(Preferences::HasKey("Early")) << "Close returns to an empty map";
}

TEST(PreferencesFacade, OpenUsesPrefsSqliteInTheDirectoryAndCreatesIt) {
  TempDir dir;
  const auto nested = dir / "a/b";
  ASSERT_TRUE(Preferences::Open(nested.string()));
  Preferences::SetInt("SmallId999", 9);
  Preferences::Checkpoint();
  Preferences::Close();
  EXPECT_TRUE(std::filesystem::exists(nested / "prefs.sqlite"));
  // Reading 0 here shows that the 9 read after the next Open comes from the file and not from
  // memory left over.
  EXPECT_EQ(Preferences::GetInt("SmallId999"), 0);
  ASSERT_TRUE(Preferences::Open(nested.string()));
  EXPECT_EQ(Preferences::GetInt("SmallId999"), 9);
  Preferences::OpenInMemory();
  EXPECT_EQ(Preferences::GetInt("SmallId999"), 0) << "opening another store closes the first";
  Preferences::Close();
}

}  // namespace

namespace {

// What a copy of the store's files taken inside the after-write call holds: a
// browser copies them to lasting storage from there, so each write must already
// be in them when it is told.
TempDir* g_snapshotFrom = nullptr;
// The hook takes no arguments, so the directories reach it through these globals. They point at
// locals of the running test and must not be used after it returns.
TempDir* g_snapshotTo = nullptr;
int g_afterWriteCalls = 0;

void SnapshotStore() {
  ++g_afterWriteCalls;
  // A committed write may still be in the -wal file alone, so a copy of the main file by itself
  // could miss it.
  for (const char* part : {"", "-wal", "-shm"}) {
    const auto from = *g_snapshotFrom / (std::string(Preferences::kFileName) + part);
    const auto to = *g_snapshotTo / (std::string(Preferences::kFileName) + part);
    // copy_file fails on an existing target, and a part that has since vanished from the source
    // must not linger in the copy.
    std::filesystem::remove(to);
    if (std::filesystem::exists(from)) std::filesystem::copy_file(from, to);
  }
}

struct AfterWriteCase {
  const char* name;
  std::function<void()> act;
  int expectedCoins;  // what the copy reads for "CoinNum"; -1 for no such key
};
// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const AfterWriteCase& c, std::ostream* os) { *os << c.name; }

class AfterWrite : public testing::TestWithParam<AfterWriteCase> {};

TEST_P(AfterWrite, ACopyTakenThenHoldsTheWrite) {
  LogCapture log;  // the repairing read says what it repaired
  TempDir live, copy;
  g_snapshotFrom = &live;
  g_snapshotTo = &copy;
  ASSERT_TRUE(Preferences::Open(live.path().string()));
  // Written before the hook is set, so this 7 is the starting value and does not count as a call.
  Preferences::SetInt("CoinNum", 7);
  Preferences::SetAfterWrite(&SnapshotStore);
  g_afterWriteCalls = 0;
  GetParam().act();
  // Closing calls the hook as well, so it is cleared first; otherwise the Close below would add a
  // second call and overwrite the copy.
  Preferences::SetAfterWrite(nullptr);
  Preferences::Close();
  EXPECT_EQ(g_afterWriteCalls, 1);
  auto store = PreferenceStore::Open(copy / Preferences::kFileName);
  EXPECT_EQ(store->GetInt("CoinNum", -1), GetParam().expectedCoins);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, AfterWrite,
    testing::Values(AfterWriteCase{"Set", [] { Preferences::SetInt("CoinNum", 9); }, 9},
                    AfterWriteCase{"DeleteAll", [] { Preferences::DeleteAll(); }, -1},
                    // Told once, when the batch's commit is in the file.
                    AfterWriteCase{"Batch",
                                   [] {
                                     // The batch ends with the lambda's scope, while the hook is
                                     // still set, so its two writes give one call and the copy
                                     // holds 12.
                                     Preferences::Batch batch;
                                     Preferences::SetInt("CoinNum", 11);
                                     Preferences::SetInt("CoinNum", 12);
                                   },
                                   12},
                    // A value out of its range is repaired in the file as it is read.
                    AfterWriteCase{"RepairingRead",
                                   [] { Preferences::GetChecked("CoinNum", Preferences::Range(0, 5)); }, 5},
                    AfterWriteCase{"Checkpoint", [] { Preferences::Checkpoint(); }, 7},
                    AfterWriteCase{"Close", [] { Preferences::Close(); }, 7}),
    [](const testing::TestParamInfo<AfterWriteCase>& info) { return std::string(info.param.name); });

TEST(AfterWrite, ReadsDoNotCallIt) {
  TempDir dir;
  g_afterWriteCalls = 0;
  Preferences::Open(dir.path().string());
  Preferences::SetAfterWrite([] { ++g_afterWriteCalls; });
  Preferences::GetInt("CoinNum");
  Preferences::HasKey("CoinNum");
  // Cleared before Close for the same reason: the count must come from the two reads alone.
  Preferences::SetAfterWrite(nullptr);
  Preferences::Close();
  EXPECT_EQ(g_afterWriteCalls, 0);
}

}  // namespace
