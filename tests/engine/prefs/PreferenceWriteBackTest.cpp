// The write-back after a lock: another writer committed while this session
// could not write. Only what this session changed goes back, and a key the
// other writer changed too is settled by the rule, never overwritten unseen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace pincut::test {
namespace {

// Reads one key through a connection of its own, so the answer comes from the file and not from
// the session's memory. The result is empty if the key is absent, and also if the file cannot be
// opened or queried.
std::optional<int> Stored(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<int> out;
  sqlite3_stmt* s = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int(s, 0);
  }
  // The statement is finalized before the close, which would otherwise fail as busy. Both calls
  // accept null, so the failed paths need no branch.
  sqlite3_finalize(s);
  sqlite3_close(db);
  return out;
}

// The session writes while another connection holds the write lock; that
// connection then commits values of its own and lets go.
struct LockedSession {
  // Members are built in this order and destroyed in reverse, so the store closes before its
  // folder goes.
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(file);
  sqlite3* other = nullptr;

  LockedSession() {
    // These three values are committed before the lock is taken and are what the session has read:
    // 4, 30 and 7.
    store->SetInt("Total", 4);
    store->SetInt("Coins", 30);
    store->SetInt("Untouched", 7);
    EXPECT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until the first write and
    // leave the session free to save.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Runs inside the transaction the constructor opened, so the changes and the release of the lock
  // arrive together with the COMMIT.
  void OtherCommits(const std::string& sql) {
    EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Cleared so that the destructor does not close the connection a second time.
    other = nullptr;
  }
  // If a test ends before OtherCommits, closing the connection rolls back its open transaction.
  ~LockedSession() {
    if (other) sqlite3_close(other);
  }
};

TEST(WriteBack, OnlyChangedKeysGoBackAndAConflictKeepsTheOtherWritersValue) {
  LockedSession s;
  LogCapture log;
  s.store->SetInt("Total", 5);  // fails: the lock; the session goes on in memory
  s.store->SetInt("Coins", 60);
  s.store->SetInt("Audio", 1);
  s.OtherCommits(
      "UPDATE prefs SET value = 50 WHERE key = 'Total'; UPDATE prefs SET value = 500 WHERE key = 'Coins';"
      "UPDATE prefs SET value = 8 WHERE key = 'Untouched'");
  // The lock is gone, so this call does the write-back. Total was read as 4, is 5 here and 50 in
  // the file: both sides changed it, and with no rule set the file's value stays. Audio is new on
  // this side alone and goes in.
  s.store->Checkpoint();
  EXPECT_EQ(Stored(s.file, "Total"), 50) << "another writer's commit is not overwritten unseen";
  EXPECT_EQ(Stored(s.file, "Coins"), 500);
  EXPECT_EQ(Stored(s.file, "Untouched"), 8) << "a key this session never changed is not written back";
  EXPECT_EQ(Stored(s.file, "Audio"), 1) << "a key only this session changed is";
  EXPECT_EQ(s.store->GetInt("Total"), 50) << "the session reads the file again";
  EXPECT_EQ(log.Count(LogChannel::Error, "preferences: Total was changed in " + s.file.string() +
                                             " by another writer (read 4, stored 50, this session 5); it now holds 50"),
            1);
  EXPECT_EQ(log.Count(LogChannel::Error, "preferences: " + s.file.string() +
                                             " can be written again; this session's changes are saved (2 settled "
                                             "against another writer's)"),
            1);
}

TEST(WriteBack, TheRuleSettlesEveryConflictAndCanDropOrWriteAnyChange) {
  LockedSession s;
  int calls = 0;
  s.store->SetConflictRule([&](std::vector<PreferenceStore::WriteBack>& changes, const auto& stored) {
    ++calls;
    // The rule can look up any stored key, even one that is not among the changes.
    EXPECT_EQ(stored("Untouched"), 8);
    for (auto& c : changes) {
      if (c.key == "Coins") {
        EXPECT_TRUE(c.isConflict());
        EXPECT_EQ(c.read, 30);
        EXPECT_EQ(c.stored, 500);
        EXPECT_EQ(c.ours, 60);
        c.write = true;
        // 560 is neither the stored 500 nor the session's 60, so finding it in the file proves
        // that the rule's value was written.
        c.value = 560;
      }
      if (c.key == "Fresh") {
        EXPECT_FALSE(c.isConflict()) << "absent when read, absent now";
        // Refusing a change that has no conflict shows that, once asked, the rule decides about
        // every change and not only the disputed ones.
        c.write = false;
      }
    }
  });
  s.store->SetInt("Coins", 60);
  s.store->SetInt("Fresh", 3);
  s.OtherCommits("UPDATE prefs SET value = 500 WHERE key = 'Coins'; UPDATE prefs SET value = 8 WHERE key = 'Untouched'");
  s.store->Checkpoint();
  // A single call settles both keys, so the rule can weigh them together.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Stored(s.file, "Coins"), 560);
  EXPECT_EQ(Stored(s.file, "Fresh"), std::nullopt);
}

TEST(WriteBack, WithoutConflictsTheRuleIsNotAskedAndEveryChangeIsWritten) {
  LockedSession s;
  bool asked = false;
  s.store->SetConflictRule([&](auto&, const auto&) { asked = true; });
  s.store->SetInt("Total", 5);
  s.store->SetInt("Coins", 60);
  // The other writer touches only a key the session left alone. Both sides have changes, yet no
  // key was changed by both, so there is nothing to settle.
  s.OtherCommits("UPDATE prefs SET value = 8 WHERE key = 'Untouched'");
  s.store->Checkpoint();
  EXPECT_FALSE(asked);
  EXPECT_EQ(Stored(s.file, "Total"), 5);
  EXPECT_EQ(Stored(s.file, "Coins"), 60);
  EXPECT_EQ(Stored(s.file, "Untouched"), 8);
}

}  // namespace
}  // namespace pincut::test
