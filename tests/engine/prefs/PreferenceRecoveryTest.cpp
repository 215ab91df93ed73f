// What the store does with a file it cannot trust or cannot write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

using namespace pincut;
using namespace pincut::test;
namespace fs = std::filesystem;

namespace {

// A store with enough rows to span several pages, closed in rollback mode.
void MakeBigStore(const fs::path& file) {
  // Rollback mode leaves no log beside the database, so the file alone holds every row. One
  // transaction around the inserts spares 2000 separate commits.
  std::string sql =
      "PRAGMA journal_mode = DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
      "WITHOUT ROWID; BEGIN;";
  for (int i = 0; i < 2000; ++i)
    sql += "INSERT INTO prefs VALUES ('key" + std::to_string(i) + "', " + std::to_string(i) + ");";
  ASSERT_TRUE(ExecSql(file, sql + "COMMIT;"));
}

// Pages count from zero and are taken to be 4096 bytes. Page 2 covers bytes 8192 to 12287, and the
// file must be longer than 12288 bytes. The first 8 bytes of the page stay as they were; the rest
// is overwritten with a fixed pattern, so each run does the same damage.
void DamagePage(const fs::path& file, int page) {
  std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), size_t(page + 1) * 4096);
  for (size_t i = size_t(page) * 4096 + 8; i < size_t(page + 1) * 4096; ++i) bytes[i] = char(i * 7);
  WriteFile(file, bytes);
}

// The files a killed session leaves: a database and a log holding a commit that
// was never folded in.
void MakeStoreWithLiveLog(const fs::path& file) {
  // The store is built under another name, so that closing its connection later cannot touch the
  // copies made for the test.
  const fs::path source = file.string() + ".source";
  MakeBigStore(source);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(source.c_str(), &db), SQLITE_OK);
  // After the switch to WAL, the update is committed to the log while the main file still has the
  // old row. It is far too small to set off SQLite's automatic checkpoint.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; UPDATE prefs SET value = -1 WHERE key = 'key999';", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Both files are copied while the connection is open. Closing the last connection would fold the
  // log into the database and delete it, leaving nothing live to copy.
  fs::copy_file(source, file);
  fs::copy_file(source.string() + "-wal", file.string() + "-wal");
  sqlite3_close(db);
  fs::remove(source);
}

// Our store, closed cleanly, and beside it the live log of another database
// (another program's, or a restored backup's): SQLite applies any log whose
// frames are whole, so the other database's pages stand in for ours.
void MakeStoreWithStrayLog(const fs::path& file) {
  ASSERT_TRUE(ExecSql(file,
                      "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                      "INSERT INTO prefs VALUES ('TotalCount999', 40);"));
  // The other database serves only to produce a log; its main file is never copied. With automatic
  // checkpoints off, its table and row stay in that log until the connection closes, so the copy
  // comes before the close.
  const fs::path other = file.string() + ".other";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                         "CREATE TABLE scores (name TEXT, score REAL); INSERT INTO scores VALUES ('x', 1.5);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  fs::copy_file(other.string() + "-wal", file.string() + "-wal");
  sqlite3_close(db);
  fs::remove(other);
}

// One way to spoil a store. The damage function receives a path where nothing exists yet and must
// create the file itself, with a log beside it when hasLog is true.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
  bool hasLog;  // a -wal and -shm lie beside it
};
// googletest finds this overload by argument type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

const DamageCase kDamage[] = {
    {"Garbage", [](const fs::path& f) { WriteFile(f, std::string(5000, '\x5a') + "not a database"); }, false},
    {"GarbageWithLog",
     [](const fs::path& f) {
       WriteFile(f, "garbage garbage garbage");
       WriteFile(f.string() + "-wal", "old log");
       WriteFile(f.string() + "-shm", "old shared memory");
     },
     true},
    {"HeaderOnly",
     [](const fs::path& f) { WriteFile(f, std::string("SQLite format 3\0", 16) + std::string(84, '\xff')); }, false},
    {"DamagedPage",
     [](const fs::path& f) {
       MakeBigStore(f);
       DamagePage(f, 2);
     },
     false},
    // Judging the file must not fold the log into it, nor delete the log.
    {"DamagedPageWithLiveLog",
     [](const fs::path& f) {
       MakeStoreWithLiveLog(f);
       // An empty log would make this case the same as the one before it, so the setup insists on
       // content.
       ASSERT_GT(fs::file_size(f.string() + "-wal"), 0u);
       // Only the main file is damaged; the log stays whole, and the test later compares it with
       // the copy kept aside.
       DamagePage(f, 2);
     },
     true},
    {"ForeignTable", [](const fs::path& f) { ASSERT_TRUE(ExecSql(f, "CREATE TABLE prefs (name TEXT, score REAL);")); },
     false},
    {"ViewNamedPrefs", [](const fs::path& f) { ASSERT_TRUE(ExecSql(f, "CREATE VIEW prefs AS SELECT 1 AS a;")); },
     false},
    {"StrayLogOfAnotherDatabase", MakeStoreWithStrayLog, true},
};

// "prefs.sqlite.corrupt-" and a UTC time as YYYYMMDDTHHMMSSZ.
bool IsKeptName(const std::string& name) {
  // In the shape, 'd' stands for one digit and any other character for itself, so 20200131T235959Z
  // fits. The lengths must match exactly, so a name with anything added after the Z is refused.
  const std::string prefix = "prefs.sqlite.corrupt-", shape = "ddddddddTddddddZ";
  if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = name[prefix.size() + i];
    // isdigit is undefined for negative values, which a plain char can hold, hence the cast.
    if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != shape[i]) return false;
  }
  return true;
}

class DamagedFile : public testing::TestWithParam<DamageCase> {};

// Runs once for each entry in kDamage: spoil the file, open a store on it, then check the log
// line, the file kept aside and the new store, in that order.
TEST_P(DamagedFile, IsKeptAsideAndAFreshStoreStarts) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  GetParam().damage(file);
  // Both files are read before Open, which moves them away and puts a fresh store at the same
  // path.
  const std::string original = ReadFile(file);
  const std::string originalLog = ReadFile(file.string() + "-wal");

  LogCapture log;
  auto store = PreferenceStore::Open(file);
  ASSERT_EQ(log.Texts(LogChannel::Error).size(), 1u);
  const std::string line = log.Texts(LogChannel::Error)[0];
  EXPECT_NE(line.find("damaged"), std::string::npos) << line;
  // An assertion that stops the test, since everything below builds paths from keptAside().
  ASSERT_FALSE(store->keptAside().empty());
  EXPECT_NE(line.find(store->keptAside().string()), std::string::npos) << "the line says where the file went: " << line;

  const std::string aside = store->keptAside().filename().string();
  EXPECT_TRUE(IsKeptName(aside)) << aside;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files, as
  // EXPECT_EQ would.
  EXPECT_TRUE(ReadFile(store->keptAside()) == original) << "kept byte for byte";
  if (GetParam().hasLog) {
    EXPECT_TRUE(ReadFile(store->keptAside().string() + "-wal") == originalLog)
        << ReadFile(store->keptAside().string() + "-wal").size() << " " << originalLog;
  }

  EXPECT_TRUE(store->isPersistent());
  store->SetInt("SmallId999", 3);
  // Closing the store first lets the integrity check and the reopening see what reached the disk,
  // not what one open session remembers.
  store.reset();
  EXPECT_EQ(IntegrityCheck(file), "ok");
  EXPECT_EQ(PreferenceStore::Open(file)->GetInt("SmallId999"), 3) << "the fresh store holds new values";
}

// The case name becomes the end of the test name, so it must be unique and made of characters
// googletest accepts there; a space or a hyphen would be rejected.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedFileNames, AKeptFileIsNeverOverwritten) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  std::vector<std::string> kept;
  for (int i = 0; i < 3; ++i) {
    // Within one second all three want the same name.
    WriteFile(file, "garbage number " + std::to_string(i));
    LogCapture log;
    // This store closes at the end of each pass, before the next pass writes garbage over the
    // fresh file it made.
    auto store = PreferenceStore::Open(file);
    kept.push_back(store->keptAside().string());
  }
  EXPECT_EQ(dir.Entries("prefs.sqlite.corrupt-").size(), 3u);
  // Checking each content against its own path shows that the three names differ and that no later
  // file replaced an earlier one.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(kept[i]), "garbage number " + std::to_string(i));
}

// Root ignores directory permissions, so as root the body runs in a child that
// has become nobody. The body returns its failures as text (empty: passed).
void RunWithoutRoot(const std::function<std::string()>& body) {
  // Without root the permissions already bind, so the body runs in this process and needs no
  // child.
  if (geteuid() != 0) {
    const std::string failures = body();
    EXPECT_EQ(failures, "");
    return;
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The group goes first: once the user id is given up, the process may no longer change its
    // group.
    std::string failures = setgid(65534) == 0 && setuid(65534) == 0 ? body() : "SKIP";
    (void)!write(fds[1], failures.data(), failures.size());
    // _exit ends the child without running exit handlers or unwinding the copied stack, so the
    // child neither goes on with the test run nor removes the parent's temporary folders.
    _exit(0);
  }
  // The parent must close its own write end, or the read loop below would never see the end of the
  // pipe.
  close(fds[1]);
  std::string failures;
  char buffer[512];
  // The pipe is emptied before the wait, because a child with more text than the pipe can hold
  // would block in write and never exit.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) failures.append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  if (failures == "SKIP") GTEST_SKIP() << "cannot drop root";
  EXPECT_EQ(failures, "");
}

// A googletest failure recorded in the forked child would be lost with it, so checks become text
// that can cross the pipe. A failed check gives "what; " and a passed one gives nothing, so joined
// results are empty only if all passed.
std::string Check(bool isOk, const std::string& what) { return isOk ? "" : what + "; "; }

TEST(UnwritableStore, ReadOnlyDirectoryKeepsTheSessionInMemory) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  {
    auto store = PreferenceStore::Open(file);
    store->SetInt("CoinNum999", 7);
  }
  // A second folder with no store in it covers the case where there is no file to read and none
  // can be created.
  TempDir empty;
  // Readable and searchable by anyone, writable by no one.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  // The store was created and closed while the folder was still writable; the permissions are
  // taken away only afterwards.
  fs::permissions(file, readOnly);
  fs::permissions(dir.path(), readOnly);
  fs::permissions(empty.path(), readOnly);
  RunWithoutRoot([&] {
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    store->SetInt("KeyNum999", 2);
    store->SetInt("KeyNum999", 3);
    store->SetInt("Other", 1);
    // This makes the store try the file again; the count below shows that another failure adds no
    // second error line.
    store->Checkpoint();
    return Check(!store->isPersistent(), "not persistent") +
           Check(store->GetInt("CoinNum999") == 7, "reads what the file holds") +
           Check(store->GetInt("KeyNum999") == 3, "keeps the session's writes") +
           Check(log.Texts(LogChannel::Error).size() == 1, "exactly one error line") +
           Check(ReadFile(file).size() > 0 && dir.Entries("prefs.sqlite.corrupt").empty(), "the file is left alone");
  });
  RunWithoutRoot([&] {
    LogCapture log;
    auto store = PreferenceStore::Open(empty / "prefs.sqlite");
    store->SetInt("KeyNum999", 4);
    return Check(store->GetInt("KeyNum999") == 4, "keeps the session's writes") +
           Check(log.Texts(LogChannel::Error).size() == 1, "exactly one error line");
  });
}

// The player is told at start that nothing will be saved, and again at the end
// when the session did change something that is now lost.
TEST(UnwritableStore, ClosingWithUnsavedProgressSaysSoOnce) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  // The temporary store is destroyed at the end of this statement, so the value is on disk and the
  // file closed before the permissions change.
  PreferenceStore::Open(file)->SetInt("CoinNum999", 7);
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(file, readOnly);
  fs::permissions(dir.path(), readOnly);
  RunWithoutRoot([&] {
    std::string failures;
    for (const bool isChanged : {false, true}) {
      // A new capture for each pass starts the count at zero: one line when nothing changed, two
      // when CoinNum999 went from 7 to 9.
      LogCapture log;
      auto store = PreferenceStore::Open(file);
      if (isChanged) store->SetInt("CoinNum999", 9);
      store->Checkpoint();
      // The closing line is logged while the store is destroyed, so the reset must come before the
      // lines are read.
      store.reset();
      const auto lines = log.Texts(LogChannel::Error);
      failures += Check(lines.size() == (isChanged ? 2u : 1u), "one line at the start, one at the end if changed");
      if (isChanged && lines.size() == 2)
        failures += Check(lines[1].find("not saved") != std::string::npos, "the last line says what is lost");
    }
    return failures;
  });
}

// The file size limit fails writes the way a full disk does, and it binds root too.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default a write over the limit kills the process with SIGXFSZ. With the signal ignored,
    // the write fails with an error instead, so this must be in place before the limit drops.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved_;
    // Only the soft limit is lowered. The hard limit stays, so the process can raise the soft one
    // again without special rights.
    tight.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~FileSizeLimit() { Lift(); }
  // May be called early by a test and again by the destructor; the flag makes the second call do
  // nothing. The limit is restored before the signal handler, the reverse of the constructor.
  void Lift() {
    if (isLifted_) return;
    isLifted_ = true;
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_{};
  bool isLifted_ = false;
};

TEST(UnwritableStore, FullDiskKeepsValuesInMemoryAndSavesThemWhenSpaceReturns) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  auto store = PreferenceStore::Open(file);
  store->SetInt("CoinNum999", 10);
  store->SetInt("Gone", 1);
  LogCapture log;
  {
    FileSizeLimit full;
    // From here the file still holds 10 and 1 for the two old keys, while the session must answer
    // 11 and 5 from memory.
    store->SetInt("CoinNum999", 11);
    store->SetInt("KeyNum999", 2);
    store->SetInt("Gone", 5);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->GetInt("CoinNum999"), 11);
    EXPECT_EQ(store->GetInt("Gone"), 5);
    store->Checkpoint();  // still full: the retry fails quietly
    EXPECT_EQ(log.Texts(LogChannel::Error).size(), 1u) << "the failure is reported once";
    full.Lift();
    // With the limit gone, this retry writes the held values and makes the store persistent again.
    // The reopened store below proves it by reading 11, 2 and 5 from the file.
    store->Checkpoint();
  }
  EXPECT_TRUE(store->isPersistent());
  store->SetInt("Later", 1);
  store.reset();
  auto reopened = PreferenceStore::Open(file);
  EXPECT_EQ(reopened->GetInt("CoinNum999"), 11);
  EXPECT_EQ(reopened->GetInt("KeyNum999"), 2);
  EXPECT_EQ(reopened->GetInt("Gone"), 5);
  EXPECT_EQ(reopened->GetInt("Later"), 1);
}

TEST(UnwritableStore, FullDiskDuringEraseDoesNotBringOldValuesBack) {
  TempDir dir;
  const fs::path file = dir / "prefs.sqlite";
  auto store = PreferenceStore::Open(file);
  store->SetInt("CoinNum999", 10);
  LogCapture log;
  {
    FileSizeLimit full;
    // The erase cannot reach the disk, where CoinNum999 is still 10, so the store has to remember
    // the erase as well as the new key. If only FirstGame were written back later, the old value
    // would return.
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("CoinNum999"));
    store->SetInt("FirstGame", 1);
  }
  // The limit was lifted by the destructor at the end of the block, so this checkpoint can write.
  store->Checkpoint();
  store.reset();
  auto reopened = PreferenceStore::Open(file);
  EXPECT_FALSE(reopened->HasKey("CoinNum999"));
  EXPECT_EQ(reopened->GetInt("FirstGame"), 1);
}

}  // namespace

namespace {

// A FIFO where the store should be would block the open (and the start) for
// ever; a folder or a FIFO holds no save to keep aside. Each is left as it is
// and the session runs on memory, said once.
TEST(UnwritableStore, AStoreThatIsNoRegularFileIsLeftAloneAtOnce) {
  for (const char* kind : {"fifo", "folder"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    if (std::string(kind) == "fifo")
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    else
      fs::create_directory(file);
    // Shared by the test and the watchdog thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
      // 200 waits of 50 ms give the open about ten seconds, and a quick open ends the loop within
      // one wait.
      for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!done) {
        std::fprintf(stderr, "opening a %s as the store blocked\n", kind);
        // The test's thread would be stuck inside Open and could not be interrupted or joined, so
        // the whole process ends here.
        std::_Exit(1);
      }
    });
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    done = true;
    watchdog.join();
    EXPECT_FALSE(store->isPersistent());
    store->SetInt("CoinNum999", 3);
    EXPECT_EQ(store->GetInt("CoinNum999"), 3);
    store->Checkpoint();
    EXPECT_EQ(log.Count(LogChannel::Error, file.string() + " is not a regular file"), 1);
    // The type is read from the path without opening it, since opening a FIFO for reading would
    // itself block.
    EXPECT_EQ(fs::symlink_status(file).type(), std::string(kind) == "fifo" ? fs::file_type::fifo : fs::file_type::directory);
    EXPECT_TRUE(dir.Entries("prefs.sqlite.corrupt").empty());
  }
}

}  // namespace
