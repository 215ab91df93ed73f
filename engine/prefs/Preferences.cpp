/*
 * Routes static preference calls to a single current store, which opening and closing replace. The
 * replaced store is destroyed before its successor is created, so its closing checkpoint comes
 * first. Calls that may change the file end in a shared notification, which stays silent while a
 * batch is open. Checked reads go further than plain ones: they repair a bad value in the store as
 * they read it.
 */
#include "engine/prefs/Preferences.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/ShownText.h"

namespace pincut {
namespace {

// Built on first use, so a call made during another file's static initialisation already finds a
// store.
std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store = PreferenceStore::MemoryOnly();
  return store;
}

void (*g_afterWrite)() = nullptr;

PreferenceStore::ConflictRule& Rule() {
  static PreferenceStore::ConflictRule rule;
  return rule;
}

}  // namespace

bool Preferences::Open(const std::string& dir) {
  Close();
  namespace fs = std::filesystem;
  std::error_code ec;
  // Said plainly, where making the folder would only say "File exists".
  const fs::file_status status = fs::symlink_status(dir, ec);
  // symlink_status looks at the link itself while exists follows it, so both together single out a
  // link whose target is missing.
  if (status.type() == fs::file_type::symlink && !fs::exists(dir, ec)) {
    Log::Error("preferences: " + ShownText(dir) + " is a symbolic link to " + ShownText(fs::read_symlink(dir, ec).string()) +
               ", which does not exist; this session's values stay in memory");
    return false;
  }
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    Log::Error("preferences: " + ShownText(dir) + " is not a folder; this session's values stay in memory");
    return false;
  }
  ec.clear();
  fs::create_directories(dir, ec);
  if (ec) {
    Log::Error("preferences: cannot create " + dir + " (" + ec.message() + "); this session's values stay in memory");
    return false;
  }
  // The store is installed even when it fell back to memory; the result then is false, but values
  // it could read from the file are still served.
  Current() = PreferenceStore::Open(std::filesystem::path(dir) / kFileName);
  Current()->SetConflictRule(Rule());
  return Current()->isPersistent();
}

void Preferences::OpenInMemory() {
  Close();
  Current() = PreferenceStore::OpenInMemory();
  Current()->SetConflictRule(Rule());
}

void Preferences::Close() {
  // The old store checkpoints and closes before the map takes over.
  const bool wasPersistent = Current()->isPersistent();
  Current().reset();
  Current() = PreferenceStore::MemoryOnly();
  // Notifies only once the map is in place, because AfterWrite dereferences the current store.
  if (wasPersistent) AfterWrite();
}

int Preferences::GetInt(const std::string& key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
void Preferences::SetInt(const std::string& key, int value) {
  Current()->SetInt(key, value);
  AfterWrite();
}
bool Preferences::HasKey(const std::string& key) { return Current()->HasKey(key); }
void Preferences::DeleteAll() {
  Current()->DeleteAll();
  AfterWrite();
}
void Preferences::Checkpoint() {
  Current()->Checkpoint();
  AfterWrite();
}
void Preferences::SetAfterWrite(void (*afterWrite)()) { g_afterWrite = afterWrite; }
void Preferences::SetConflictRule(PreferenceStore::ConflictRule rule) {
  Rule() = std::move(rule);
  Current()->SetConflictRule(Rule());
}
void Preferences::AfterWrite() {
  // At the end of a nested batch the depth is still above zero, so only the outermost one
  // notifies.
  if (g_afterWrite && !Current()->isInBatch()) g_afterWrite();
}
PreferenceStore& Preferences::Store() { return *Current(); }

int Preferences::GetChecked(const std::string& key, const Range& range, int absent) {
  using Kind = PreferenceStore::RawValue::Kind;
  const PreferenceStore::RawValue raw = Current()->GetRaw(key);
  const auto isValid = [&](int64_t v) { return (v >= range.min && v <= range.max) || v == range.alsoValid; };
  int64_t nearest = absent;
  std::string shown;
  switch (raw.kind) {
    case Kind::Absent:
      return absent;
    case Kind::Integer:
      if (isValid(raw.integer)) return int(raw.integer);
      nearest = std::clamp<int64_t>(raw.integer, range.min, range.max);
      shown = std::to_string(raw.integer);
      break;
    case Kind::Real:
      if (std::isfinite(raw.real)) {
        // Clamping comes before the conversion, so a huge number cannot overflow it: with a range
        // of 0 to 10, 2.6 gives 3 and 1e30 gives 10. Infinity and NaN skip this and keep `absent`.
        const double rounded = std::round(std::clamp(raw.real, double(range.min), double(range.max)));
        nearest = int64_t(rounded);
      }
      shown = std::to_string(raw.real);
      break;
    case Kind::Other:
      shown = "a value that is not a number";
      break;
  }
  // `absent` may itself lie outside the range: text read with absent -1 and range 0 to 5 is stored
  // as 0.
  if (!isValid(nearest)) nearest = std::clamp<int64_t>(nearest, range.min, range.max);
  {
    Batch batch;
    // Must precede SetInt, which overwrites the original; the batch commits both together.
    Current()->KeepRaw(key, UnreadableKey(key));
    Current()->SetInt(key, int(nearest));
  }
  Log::Error("preferences: " + key + " held " + shown + ", which it cannot hold; it reads as " +
             std::to_string(nearest) + " (the original is kept as " + UnreadableKey(key) + ")");
  return int(nearest);
}

}  // namespace pincut
