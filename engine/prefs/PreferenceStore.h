#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pincut {

// 32-bit integers by text key in one SQLite file. Main thread only.
//
// Durability: WAL with synchronous=NORMAL, one autocommit transaction per write,
// so a value is in the file as far as a killed process is concerned when SetInt
// returns (tens of microseconds). A power loss may drop the last writes but never
// corrupts the file.
//
// The write-ahead log is folded into the database only by Checkpoint() (the game
// calls it at level transitions), at open and at close: a checkpoint costs
// milliseconds and must not land inside a swipe. So that a session that never
// asks still cannot grow the log without end, a commit that leaves more than
// kWalPageBound pages in it runs a passive checkpoint then; the game writes a
// handful of keys per level, so play does not reach the bound.
//
// Nothing here ever stops the game: problems are reported on Log::Error and the
// store carries on, in memory if it must.
class PreferenceStore {
 public:
  static constexpr int kWalPageBound = 1000;  // ~4 MB of log at 4 KiB pages

  // Opens or creates `file`. A file that is not a sound database (or not ours)
  // is moved aside as "<file>.corrupt-<UTC time>" with its -wal and -shm and a
  // fresh store starts. A file that cannot be opened for writing leaves the
  // store in memory, holding whatever could be read from it.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
  // An SQLite memory database: the real statements without a file (tests).
  static std::unique_ptr<PreferenceStore> OpenInMemory();
  // A plain map, no SQLite at all: what the game uses while no store is open.
  static std::unique_ptr<PreferenceStore> MemoryOnly();

  ~PreferenceStore();  // checkpoints and closes
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int GetInt(const std::string& key, int defaultValue = 0);
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key);
  void DeleteAll();
  // A group of writes that is one change to the player: between BeginBatch and
  // the matching EndBatch every write joins one transaction (BEGIN IMMEDIATE ...
  // COMMIT), so a kill leaves all of them or none. Reads inside see the batch.
  // Batches nest; only the outermost commits. Should the file fail on the way,
  // the whole batch goes on in memory like any failed write.
  void BeginBatch();
  void EndBatch();
  bool isInBatch() const { return batchDepth_ > 0; }

  // What is stored under a key, as it is: the checked reads above the store
  // judge values that someone wrote by hand (text, fractions, huge numbers).
  struct RawValue {
    enum class Kind { Absent, Integer, Real, Other } kind = Kind::Absent;
    int64_t integer = 0;
    double real = 0;
  };
  RawValue GetRaw(const std::string& key);
  // Copies the stored value of `key`, as it is, to `sideKey` unless that
  // already holds one (the first original is the one worth keeping).
  void KeepRaw(const std::string& key, const std::string& sideKey);

  // Folds the log into the database file and truncates it (milliseconds). After a
  // failed write it first tries to save this session's changes to the file again.
  void Checkpoint();

  // A key this session changed while the file could not be written, as the
  // write-back finds it: what the session last read there, what the file holds
  // now, and this session's value. Another writer (a second instance) may have
  // committed meanwhile: a key whose stored value is no longer the one read is
  // a conflict, which a rule settles by setting `write` and `value`.
  struct WriteBack {
    std::string key;
    std::optional<int> read;
    std::optional<int> stored;
    int ours = 0;
    bool write = true;
    int value = 0;
    bool isConflict() const { return stored != read; }
  };
  // Called with every change of the write-back once any of them conflicts;
  // `storedValue` reads any key of the file as it now is. Without a rule a
  // conflicting key keeps the stored value (another writer's commit is never
  // overwritten unseen). Each conflict is logged with its outcome.
  using ConflictRule = std::function<void(std::vector<WriteBack>& changes,
                                          const std::function<std::optional<int>(const std::string&)>& storedValue)>;
  void SetConflictRule(ConflictRule rule) { conflictRule_ = std::move(rule); }

  // True while writes reach the database (file or SQLite memory database).
  // A database in memory is SQLite all the same, but nothing of it outlives the run.
  bool isPersistent() const { return db_ != nullptr && !isMemoryMode_ && file_ != ":memory:"; }
  const std::filesystem::path& file() const { return file_; }
  // Where a damaged file was moved at open; empty if none was.
  const std::filesystem::path& keptAside() const { return keptAside_; }

 private:
  enum class OpenOutcome { Ok, Damaged, Unwritable };
  struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* keepRaw = nullptr;
  };

  explicit PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}
  OpenOutcome OpenDatabase(const std::string& name, std::string& why);
  void CloseDatabase();
  void OpenFile();
  void LoadReadOnly();
  bool Exec(const char* sql);
  void EnterMemoryMode(const std::string& why);
  // A failed statement: an open batch is rolled back and goes on in memory whole.
  void Fail(const std::string& why);
  bool SaveSessionValues();
  std::optional<int> StoredValue(const std::string& key);
  std::string LastError() const;
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

  std::filesystem::path file_;
  std::filesystem::path keptAside_;
  sqlite3* db_ = nullptr;
  Statements statements_;
  bool isFileBacked_ = false;
  // After a write failed: every value of the session is served from `memory_`,
  // and the changes that did not reach the file wait in `unsaved_`.
  bool isMemoryMode_ = false;
  bool isWriteFailureReported_ = false;
  bool isCheckpointFailureReported_ = false;
  bool isUnsavedDeleteAll_ = false;
  std::map<std::string, int> memory_;
  std::map<std::string, int> unsaved_;
  // The file's values when the session went over to memory: what it last read.
  std::map<std::string, int> lastRead_;
  ConflictRule conflictRule_;
  // The open batch: its depth, whether SQLite holds its transaction, and its
  // writes so far (so that a failure can carry them over to memory).
  int batchDepth_ = 0;
  bool isBatchOpen_ = false;
  bool isBatchDeleteAll_ = false;
  std::map<std::string, int> batchWrites_;
};

}  // namespace pincut
