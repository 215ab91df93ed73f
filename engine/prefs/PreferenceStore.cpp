#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace pincut {
namespace fs = std::filesystem;
namespace {

constexpr int kBusyTimeoutMs = 250;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
// After a checkpoint the log file is cut back to this size rather than left at its peak.
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit = 1048576";

// Leaves a statement ready for its next use however the current one ends: a
// SELECT that is not reset keeps a read transaction open, and that blocks checkpoints.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
  // The statement is stepped and reset before `key` goes away.
  sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_STATIC);
}

// A value someone put there by hand may be text or out of range: it reads as absent.
bool ColumnInt32(sqlite3_stmt* statement, int column, int& out) {
  if (sqlite3_column_type(statement, column) != SQLITE_INTEGER) return false;
  const sqlite3_int64 v = sqlite3_column_int64(statement, column);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Reads every row of `SELECT key, value` into `out`.
void ReadAll(sqlite3_stmt* statement, std::map<std::string, int>& out) {
  int value = 0;
  while (sqlite3_step(statement) == SQLITE_ROW)
    if (ColumnInt32(statement, 1, value)) out[ColumnText(statement, 0)] = value;
}

// Runs one statement to its end; `first` receives column 0 of the first row.
int Run(sqlite3* db, const char* sql, std::string* first = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool isFirst = true;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (isFirst && first) *first = ColumnText(statement, 0);
    isFirst = false;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Anything we cannot prove absent counts as taken: a kept file is never overwritten.
bool IsTaken(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  return status.type() != fs::file_type::not_found;
}

// Moves `file` with its -wal and -shm aside under one free name and returns the
// new name of the database file, or an empty path (with `why`) if it could not.
// The log goes first: a fresh database must never meet the old database's log.
fs::path MoveAside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  std::string target = base;
  for (int n = 1; IsTaken(target) || IsTaken(target + "-wal") || IsTaken(target + "-shm"); ++n)
    target = base + "-" + std::to_string(n);
  for (const char* part : {"-wal", "-shm", ""}) {
    const std::string from = file.string() + part;
    if (!IsTaken(from)) continue;
    std::error_code ec;
    fs::rename(from, target + part, ec);
    if (ec) {
      why = "cannot rename " + from + ": " + ec.message();
      return {};
    }
  }
  return target;
}

// A file that does not even begin like a database is judged before SQLite opens
// it: closing a connection may fold in or delete the -wal that lies beside it.
bool BeginsLikeDatabase(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;  // absent or unreadable: SQLite's open says which
  char header[16];
  in.read(header, sizeof header);
  return in.gcount() == 0 || (in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0);
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// SQLite URI for a path: every byte outside the unreserved set is escaped.
std::string FileUri(const fs::path& file) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(file));
  store->isFileBacked_ = true;
  store->OpenFile();
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore(":memory:"));
  std::string why;
  if (store->OpenDatabase(":memory:", why) != OpenOutcome::Ok) {
    store->CloseDatabase();
    Log::Error("preferences: cannot open a memory database (" + why + "); using a plain map");
  }
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::MemoryOnly() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(fs::path()));
}

PreferenceStore::~PreferenceStore() {
  batchDepth_ = 1;
  EndBatch();
  Checkpoint();
  if (isMemoryMode_ && isFileBacked_ && (!unsaved_.empty() || isUnsavedDeleteAll_))
    Log::Error("preferences: " + std::to_string(unsaved_.size()) +
               " changed values of this session were not saved to " + file_.string() + "; they are lost");
  CloseDatabase();
}

void PreferenceStore::OpenFile() {
  // Only a regular file can be the store: opening a FIFO waits for a writer
  // for ever (the start with it), and a device or a folder holds no save to
  // keep aside. It is left as it is and the session runs on memory.
  std::error_code ec;
  const fs::file_status status = fs::status(file_, ec);
  if (!ec && status.type() != fs::file_type::regular && status.type() != fs::file_type::not_found) {
    Log::Error("preferences: " + file_.string() +
               " is not a regular file; it is left alone and this session's values stay in memory");
    isMemoryMode_ = isWriteFailureReported_ = true;
    return;
  }
  std::string why = "file is not a database";
  OpenOutcome outcome = OpenOutcome::Damaged;
  if (BeginsLikeDatabase(file_)) {
    outcome = OpenDatabase(file_.string(), why);
    if (outcome == OpenOutcome::Ok) return;
    CloseDatabase();
  }
  why = OneLine(why);
  if (outcome == OpenOutcome::Damaged) {
    std::string moveWhy;
    keptAside_ = MoveAside(file_, moveWhy);
    if (keptAside_.empty()) {
      Log::Error("preferences: " + file_.string() + " is damaged (" + why + ") and could not be moved aside (" +
                 moveWhy + "); this session's values stay in memory");
      isMemoryMode_ = isWriteFailureReported_ = true;
      return;
    }
    Log::Error("preferences: " + file_.string() + " is damaged (" + why + "); kept it as " + keptAside_.string() +
               " and started a fresh store");
    outcome = OpenDatabase(file_.string(), why);
    if (outcome == OpenOutcome::Ok) return;
    CloseDatabase();
  } else {
    LoadReadOnly();
  }
  Log::Error("preferences: cannot open " + file_.string() + " for writing (" + why +
             "); this session's values stay in memory");
  isMemoryMode_ = isWriteFailureReported_ = true;
}

PreferenceStore::OpenOutcome PreferenceStore::OpenDatabase(const std::string& name, std::string& why) {
  const auto fail = [&](int rc) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unwritable;
  };
  int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed, closing must leave it and its log exactly as they are.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Checks first, so that a file we end up keeping aside is kept exactly as it was.
  std::string check;
  if ((rc = Run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    why = "integrity check: " + check;
    return OpenOutcome::Damaged;
  }
  // A file without a page holds nothing to lose yet: it is made without
  // waiting for the disk (eight syncs of two rollback-journal transactions on a
  // new player's first start). A crash part way leaves at worst a damaged empty
  // store, which the next start keeps aside and begins afresh.
  std::string pages;
  if ((rc = Run(db_, "PRAGMA page_count", &pages)) != SQLITE_OK) return fail(rc);
  const bool isNew = isFileBacked_ && pages == "0";
  // What the file holds now, its log applied: a store that has pages holds
  // our table. A log left by another database (SQLite applies any whole log)
  // shows that database in place of ours: not our store, kept aside with its log.
  if (pages != "0") {
    std::string tables;
    if ((rc = Run(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &tables)) !=
        SQLITE_OK)
      return fail(rc);
    if (tables != "1") {
      why = "not a preferences store: it holds no prefs table (another database, or another database's -wal beside it)";
      return OpenOutcome::Damaged;
    }
  }
  if (isNew && (rc = Run(db_, "PRAGMA synchronous = OFF")) != SQLITE_OK) return fail(rc);
  if ((rc = Run(db_, kSchema)) != SQLITE_OK) {
    // Another object already holds the name: a sound database, but not our store.
    const OpenOutcome outcome = fail(rc);
    return (rc & 0xff) == SQLITE_ERROR ? OpenOutcome::Damaged : outcome;
  }
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&statements_.get, "SELECT value FROM prefs WHERE key = ?1"},
      {&statements_.set,
       "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
      {&statements_.deleteAll, "DELETE FROM prefs"},
      {&statements_.all, "SELECT key, value FROM prefs"},
      {&statements_.keepRaw, "INSERT OR IGNORE INTO prefs (key, value) SELECT ?2, value FROM prefs WHERE key = ?1"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.statement, nullptr);
    if (rc != SQLITE_OK) {
      // A table of that name with another shape: the file is a database, but not our store.
      why = std::string("not a preferences store: ") + sqlite3_errmsg(db_);
      return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Unwritable;
    }
  }

  std::string mode;
  if ((rc = Run(db_, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(rc);
  if (isFileBacked_ && mode != "wal") {
    why = "cannot use a write-ahead log (journal mode " + mode + ")";
    return OpenOutcome::Unwritable;
  }
  // Checkpoints are ours to place (see the header); the commit hook below bounds the log.
  for (const char* pragma : {"PRAGMA synchronous = NORMAL", kJournalSizeLimit, "PRAGMA wal_autocheckpoint = 0"})
    if ((rc = Run(db_, pragma)) != SQLITE_OK) return fail(rc);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_wal_hook(db_, &PreferenceStore::OnWalCommit, this);
  // A session that was killed leaves its log behind; start-up is a good time to fold it in.
  if (isFileBacked_ && !isNew) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return OpenOutcome::Ok;
}

void PreferenceStore::CloseDatabase() {
  for (sqlite3_stmt** s :
       {&statements_.get, &statements_.set, &statements_.deleteAll, &statements_.all, &statements_.keepRaw}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

// A store we may not write (read-only directory, say) still shows the player the
// progress it holds. `immutable` reads without the -shm we cannot create; it does
// not see a log left by a killed session, which only costs that session's last values.
void PreferenceStore::LoadReadOnly() {
  if (!IsTaken(file_.string())) return;
  sqlite3* db = nullptr;
  const std::string uri = FileUri(file_) + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &all, nullptr) == SQLITE_OK) ReadAll(all, memory_);
    sqlite3_finalize(all);
  }
  sqlite3_close(db);
}

bool PreferenceStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string PreferenceStore::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no database"; }

void PreferenceStore::EnterMemoryMode(const std::string& why) {
  isMemoryMode_ = true;
  memory_.clear();
  {
    StatementUse use(statements_.all);
    ReadAll(statements_.all, memory_);
  }
  // Changes made in memory from here on are judged against this when written back.
  lastRead_ = memory_;
  for (const auto& [key, value] : unsaved_) memory_[key] = value;
  if (!isWriteFailureReported_) {
    isWriteFailureReported_ = true;
    Log::Error("preferences: cannot write " + file_.string() + " (" + why + "); this session's values stay in memory");
  }
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
  if (db_ && !isMemoryMode_) {
    int rc, value = defaultValue;
    {
      StatementUse use(statements_.get);
      BindKey(statements_.get, key);
      rc = sqlite3_step(statements_.get);
      if (rc == SQLITE_ROW && !ColumnInt32(statements_.get, 0, value)) value = defaultValue;
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
    Fail(LastError());
  }
  auto it = memory_.find(key);
  return it == memory_.end() ? defaultValue : it->second;
}

bool PreferenceStore::HasKey(const std::string& key) {
  if (db_ && !isMemoryMode_) {
    int rc;
    {
      StatementUse use(statements_.get);
      BindKey(statements_.get, key);
      rc = sqlite3_step(statements_.get);
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc == SQLITE_ROW;
    Fail(LastError());
  }
  return memory_.count(key) > 0;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  if (db_ && !isMemoryMode_) {
    std::string why;
    {
      StatementUse use(statements_.set);
      BindKey(statements_.set, key);
      sqlite3_bind_int(statements_.set, 2, value);
      if (isBatchOpen_) batchWrites_[key] = value;
      if (sqlite3_step(statements_.set) == SQLITE_DONE) return;
      why = LastError();
    }
    Fail(why);
  }
  memory_[key] = value;
  if (db_ || isFileBacked_) unsaved_[key] = value;
}

void PreferenceStore::DeleteAll() {
  if (db_ && !isMemoryMode_) {
    std::string why;
    if (isBatchOpen_) {
      isBatchDeleteAll_ = true;
      batchWrites_.clear();
    }
    {
      StatementUse use(statements_.deleteAll);
      if (sqlite3_step(statements_.deleteAll) == SQLITE_DONE) return;
      why = LastError();
    }
    Fail(why);
  }
  memory_.clear();
  unsaved_.clear();
  if (db_ || isFileBacked_) isUnsavedDeleteAll_ = true;
}

PreferenceStore::RawValue PreferenceStore::GetRaw(const std::string& key) {
  RawValue raw;
  if (db_ && !isMemoryMode_) {
    int rc;
    {
      StatementUse use(statements_.get);
      BindKey(statements_.get, key);
      rc = sqlite3_step(statements_.get);
      if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(statements_.get, 0)) {
          case SQLITE_INTEGER:
            raw.kind = RawValue::Kind::Integer;
            raw.integer = sqlite3_column_int64(statements_.get, 0);
            break;
          case SQLITE_FLOAT:
            raw.kind = RawValue::Kind::Real;
            raw.real = sqlite3_column_double(statements_.get, 0);
            break;
          default:
            raw.kind = RawValue::Kind::Other;
        }
      }
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return raw;
    Fail(LastError());
  }
  if (auto it = memory_.find(key); it != memory_.end()) {
    raw.kind = RawValue::Kind::Integer;
    raw.integer = it->second;
  }
  return raw;
}

void PreferenceStore::KeepRaw(const std::string& key, const std::string& sideKey) {
  if (db_ && !isMemoryMode_) {
    std::string why;
    {
      StatementUse use(statements_.keepRaw);
      BindKey(statements_.keepRaw, key);
      sqlite3_bind_text(statements_.keepRaw, 2, sideKey.data(), int(sideKey.size()), SQLITE_STATIC);
      if (sqlite3_step(statements_.keepRaw) == SQLITE_DONE) return;
      why = LastError();
    }
    Fail(why);
  }
  // In memory every value is a whole number already; keep it all the same.
  if (auto it = memory_.find(key); it != memory_.end() && !memory_.count(sideKey)) {
    memory_[sideKey] = it->second;
    if (db_) unsaved_[sideKey] = it->second;
  }
}

void PreferenceStore::BeginBatch() {
  if (batchDepth_++ > 0) return;
  isBatchDeleteAll_ = false;
  batchWrites_.clear();
  if (!db_ || isMemoryMode_) return;
  if (Exec("BEGIN IMMEDIATE")) {
    isBatchOpen_ = true;
  } else {
    EnterMemoryMode(LastError());
  }
}

void PreferenceStore::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  if (isBatchOpen_ && !Exec("COMMIT")) Fail(LastError());
  isBatchOpen_ = false;
  batchWrites_.clear();
}

void PreferenceStore::Fail(const std::string& why) {
  if (!isBatchOpen_) {
    EnterMemoryMode(why);
    return;
  }
  // Back to the values before the batch, then the batch again on top, in memory:
  // the file never sees half of it.
  isBatchOpen_ = false;
  if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
  EnterMemoryMode(why);
  if (isBatchDeleteAll_) {
    memory_.clear();
    unsaved_.clear();
    isUnsavedDeleteAll_ = true;
  }
  for (const auto& [key, value] : batchWrites_) memory_[key] = unsaved_[key] = value;
  batchWrites_.clear();
}

std::optional<int> PreferenceStore::StoredValue(const std::string& key) {
  StatementUse use(statements_.get);
  BindKey(statements_.get, key);
  int value = 0;
  if (sqlite3_step(statements_.get) == SQLITE_ROW && ColumnInt32(statements_.get, 0, value)) return value;
  return std::nullopt;
}

namespace {
std::string Shown(const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("nothing"); }
}  // namespace

// One transaction with only what this session changed: rows it never changed
// stay as they are in the file, and a changed row that another writer has
// changed too since this session read it is settled by the conflict rule,
// never overwritten unseen.
bool PreferenceStore::SaveSessionValues() {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool isOk = true;
  std::vector<WriteBack> changes;
  if (isUnsavedDeleteAll_) {
    // The player erased the save: what anyone stored before goes with it.
    StatementUse use(statements_.deleteAll);
    isOk = sqlite3_step(statements_.deleteAll) == SQLITE_DONE;
    for (const auto& [key, value] : unsaved_) changes.push_back({key, std::nullopt, std::nullopt, value, true, value});
  } else {
    bool isConflict = false;
    for (const auto& [key, value] : unsaved_) {
      const auto read = lastRead_.find(key);
      WriteBack change{key, read == lastRead_.end() ? std::nullopt : std::optional<int>(read->second),
                       StoredValue(key), value, true, value};
      if (change.isConflict()) {
        isConflict = true;
        change.write = false;
        change.value = change.stored.value_or(value);
      }
      changes.push_back(std::move(change));
    }
    if (isConflict && conflictRule_) conflictRule_(changes, [this](const std::string& key) { return StoredValue(key); });
  }
  int conflicts = 0;
  for (auto it = changes.begin(); isOk && it != changes.end(); ++it) {
    if (it->isConflict()) ++conflicts;
    if (!it->write) continue;
    StatementUse use(statements_.set);
    BindKey(statements_.set, it->key);
    sqlite3_bind_int(statements_.set, 2, it->value);
    isOk = sqlite3_step(statements_.set) == SQLITE_DONE;
  }
  if (isOk) isOk = Exec("COMMIT");
  if (!isOk) {
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
  }
  for (const WriteBack& c : changes)
    if (c.isConflict())
      Log::Error("preferences: " + c.key + " was changed in " + file_.string() + " by another writer (read " +
                 Shown(c.read) + ", stored " + Shown(c.stored) + ", this session " + std::to_string(c.ours) +
                 "); it now holds " + (c.write ? std::to_string(c.value) : Shown(c.stored)));
  unsaved_.clear();
  memory_.clear();
  lastRead_.clear();
  isUnsavedDeleteAll_ = false;
  isMemoryMode_ = false;
  isWriteFailureReported_ = false;
  Log::Error("preferences: " + file_.string() + " can be written again; this session's changes are saved" +
             (conflicts ? " (" + std::to_string(conflicts) + " settled against another writer's)" : std::string()));
  return true;
}

void PreferenceStore::Checkpoint() {
  // Inside a batch the transaction is ours: the batch's end is the time to save.
  if (!db_ || batchDepth_ > 0) return;
  if (isMemoryMode_ && !SaveSessionValues()) return;
  if (!isFileBacked_) return;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK && !isCheckpointFailureReported_) {
    isCheckpointFailureReported_ = true;
    Log::Error("preferences: checkpoint of " + file_.string() + " failed (" + LastError() +
               "); the values are safe in its log");
  }
}

int PreferenceStore::OnWalCommit(void*, sqlite3* db, const char* name, int pages) {
  if (pages > kWalPageBound) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return SQLITE_OK;
}

}  // namespace pincut
