// Stores what a player might write by hand into the save (any type, absurd
// numbers, huge texts) under one of the game's keys, then reads every value of
// the record and the player data back through the game, as a start would.
//
// Input: byte 0 picks the key, byte 1 the SQL type of the value, the rest is the value.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/data/UserData.h"
#include "game/flow/LevelStruct.h"

namespace {
using namespace pincut;

const char* const kKeys[] = {
    "TotalCount999",
    "NowLevelType999",
    "SmallId999",
    "BossId999",
    "RewardId999",
    "SmallCount999",
    "BossCount999",
    "RewardCount999",
    "LevelTxtNum999",
    "CoinNum999",
    "NowKeyNumber999",
    "LuckyBoxNumber999",
    "CollectBall_Id999",
    "CollectBowling_Id999",
    "Shake999",
    "Audio999",
    "FirstGame",
    "Goods_5999",
    "PendingCoinUnlock999",
    "IsRandomLevelForSmall999",
};

std::filesystem::path g_dir;
sqlite3* g_writer = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory-backed files where there are some: the disk would set the pace.
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
  g_dir = base / ("pincut-fuzz-prefs-" + std::to_string(getpid()));
  std::filesystem::create_directories(g_dir);
  Preferences::Open(g_dir.string());
  sqlite3_open((g_dir / Preferences::kFileName).c_str(), &g_writer);
  sqlite3_busy_timeout(g_writer, 1000);
  std::atexit([] {
    Preferences::Close();
    sqlite3_close(g_writer);
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const char* key = kKeys[data[0] % (sizeof kKeys / sizeof kKeys[0])];
  const uint8_t* value = data + 2;
  const size_t length = size - 2;
  sqlite3_exec(g_writer, "DELETE FROM prefs", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(g_writer, "INSERT INTO prefs (key, value) VALUES (?1, ?2)", -1, &s, nullptr);
  sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
  switch (data[1] % 4) {
    case 0: {
      int64_t v = 0;
      std::memcpy(&v, value, std::min(length, sizeof v));
      sqlite3_bind_int64(s, 2, v);
      break;
    }
    case 1: {
      double v = 0;
      std::memcpy(&v, value, std::min(length, sizeof v));
      sqlite3_bind_double(s, 2, v);
      break;
    }
    case 2:
      sqlite3_bind_text(s, 2, reinterpret_cast<const char*>(value), int(length), SQLITE_TRANSIENT);
      break;
    default:
      sqlite3_bind_blob(s, 2, value, int(length), SQLITE_TRANSIENT);
  }
  sqlite3_step(s);
  sqlite3_finalize(s);

  LevelStruct r;
  // Unsigned: the values themselves may be anything, their sum must not be our fault.
  const unsigned values[] = {unsigned(r.TotalCount()),
                             unsigned(r.SmallId()),
                             unsigned(r.BossId()),
                             unsigned(r.RewardId()),
                             unsigned(r.SmallCount()),
                             unsigned(r.BossCount()),
                             unsigned(r.RewardCount()),
                             unsigned(r.NowLevelType()),
                             unsigned(UserData::LevelTxtNum()),
                             unsigned(UserData::CoinNum()),
                             unsigned(UserData::NowKeyNumber()),
                             unsigned(UserData::LuckyBoxNumber()),
                             unsigned(UserData::CollectBall_Id()),
                             unsigned(UserData::CollectBowling_Id()),
                             unsigned(UserData::IsEnableShake()),
                             unsigned(UserData::IsEnableAudio()),
                             unsigned(UserData::isUnLockedGoods(5)),
                             unsigned(r.LoadTragetLevel().size())};
  volatile unsigned sink = 0;
  for (unsigned v : values) sink = sink + v;
  (void)sink;
  UserData::CoinNum(UserData::CoinNum());
  r.PassLevel();
  // As the game does between levels: the log stays short.
  static unsigned runs = 0;
  if (++runs % 256 == 0) Preferences::Checkpoint();
  return 0;
}
