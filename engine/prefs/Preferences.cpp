#include "engine/prefs/Preferences.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"

namespace pincut {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store = PreferenceStore::MemoryOnly();
  return store;
}

}  // namespace

bool Preferences::Open(const std::string& dir) {
  Close();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::Error("preferences: cannot create " + dir + " (" + ec.message() + "); this session's values stay in memory");
    return false;
  }
  Current() = PreferenceStore::Open(std::filesystem::path(dir) / kFileName);
  return Current()->isPersistent();
}

void Preferences::OpenInMemory() {
  Close();
  Current() = PreferenceStore::OpenInMemory();
}

void Preferences::Close() {
  // The old store checkpoints and closes before the map takes over.
  Current().reset();
  Current() = PreferenceStore::MemoryOnly();
}

int Preferences::GetInt(const std::string& key, int defaultValue) { return Current()->GetInt(key, defaultValue); }
void Preferences::SetInt(const std::string& key, int value) { Current()->SetInt(key, value); }
bool Preferences::HasKey(const std::string& key) { return Current()->HasKey(key); }
void Preferences::DeleteAll() { Current()->DeleteAll(); }
void Preferences::Checkpoint() { Current()->Checkpoint(); }
PreferenceStore& Preferences::Store() { return *Current(); }

}  // namespace pincut
