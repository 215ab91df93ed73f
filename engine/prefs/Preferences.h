#pragma once
#include <climits>
#include <optional>
#include <string>

#include "engine/prefs/PreferenceStore.h"

namespace pincut {

// The game's preferences: one store for the whole program, read and written
// through on every call (nothing is cached above SQLite). Until Open succeeds,
// and after Close, the calls work on a plain in-memory map, so game code and
// its tests run without a file.
class Preferences {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // Opens dir/prefs.sqlite, creating the directory. False when no file could be
  // opened for writing; the game then runs on memory (the error is on Log::Error).
  static bool Open(const std::string& dir);
  // An SQLite memory database (tests of code that must see the real store).
  static void OpenInMemory();
  // Checkpoints and closes; the calls return to an empty in-memory map.
  static void Close();

  static int GetInt(const std::string& key, int defaultValue = 0);

  // The whole numbers a value may hold (and one more outside them, such as a 0
  // that means "the default").
  struct Range {
    constexpr Range(int min, int max, std::optional<int> alsoValid = std::nullopt)
        : min(min), max(max), alsoValid(alsoValid) {}
    int min;
    int max;
    std::optional<int> alsoValid;
  };
  // A value read against its range. Absent reads as `absent`. A value outside
  // the range, or one that is not a whole number, reads as the nearest valid
  // one (`absent` where there is none, as for text): the raw original is kept
  // under "<key>.unreadable", the key is set to what it now reads, and the
  // error channel says so once.
  static int GetChecked(const std::string& key, const Range& range, int absent = 0);
  static std::string UnreadableKey(const std::string& key) { return key + ".unreadable"; }

  // Writes that are one change to the player: while a Batch lives they reach
  // the file as one commit (see PreferenceStore::BeginBatch).
  class Batch {
   public:
    Batch() { Store().BeginBatch(); }
    ~Batch() {
      Store().EndBatch();
      AfterWrite();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteAll();
  // Folds the write-ahead log into the file: milliseconds, so only where a hitch
  // does not matter (the game calls it between levels).
  static void Checkpoint();

  // Called after every call that may have changed the file (set, delete,
  // checkpoint, close, the end of the outermost batch; not inside a batch,
  // whose writes are not in the file yet): a store whose files live in
  // memory, as in a browser, copies them to lasting storage from here. Null
  // for none.
  static void SetAfterWrite(void (*afterWrite)());
  // How a write-back after a failed write settles a key another writer changed
  // meanwhile (see PreferenceStore::ConflictRule); kept for every store opened.
  static void SetConflictRule(PreferenceStore::ConflictRule rule);

  // The store behind the calls (never null).
  static PreferenceStore& Store();

 private:
  static void AfterWrite();
};

}  // namespace pincut
