// The cost of one preference read and one durable write on a real file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/prefs/PreferenceStore.h"

namespace {

class StoreInTempDir {
 public:
  StoreInTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pincut-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    store_ = pincut::PreferenceStore::Open(dir_ / "prefs.sqlite");
    // A store the size of a played game: levels, coins, skins, unlocks.
    for (int i = 0; i < 200; ++i) store_->SetInt("Key" + std::to_string(i) + "999", i);
    store_->Checkpoint();
  }
  ~StoreInTempDir() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  pincut::PreferenceStore& store() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<pincut::PreferenceStore> store_;
};

void BM_PrefsRead(benchmark::State& state) {
  StoreInTempDir fixture;
  const std::string key = "Key137999";
  for (auto _ : state) benchmark::DoNotOptimize(fixture.store().GetInt(key));
}
BENCHMARK(BM_PrefsRead);

// Includes, amortised, the passive checkpoint that bounds the log.
void BM_PrefsWrite(benchmark::State& state) {
  StoreInTempDir fixture;
  const std::string key = "CoinNum999";
  int value = 0;
  for (auto _ : state) fixture.store().SetInt(key, ++value);
}
BENCHMARK(BM_PrefsWrite);

}  // namespace
