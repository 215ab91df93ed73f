#pragma once

namespace pincut {

// The answers of the host's mode and channel queries, by name. Nothing in the
// game compares against them; they document what the host may say.
struct APKMode {
  APKMode() = delete;
  static constexpr const char* ALL = "1";
  static constexpr const char* VORNAMEL = "2";
  static constexpr const char* KESTRIVO = "3";
};

struct APKModeGame {
  APKModeGame() = delete;
  static constexpr const char* ALL = "11";
  static constexpr const char* ONE = "1";
  static constexpr const char* TWO = "2";
  static constexpr const char* THREE = "3";
  static constexpr const char* FOUR = "4";
  static constexpr const char* FIVE = "5";
  static constexpr const char* SIX = "6";
  static constexpr const char* SEVEN = "7";
  static constexpr const char* EIGHT = "8";
  static constexpr const char* NIGHT = "9";
};

struct APKModeGameName {
  APKModeGameName() = delete;
  static constexpr const char* HIDE = "11";
  static constexpr const char* ONE = "1";
  static constexpr const char* TWO = "2";
  static constexpr const char* THREE = "3";
  static constexpr const char* FOUR = "4";
  static constexpr const char* FIVE = "5";
  static constexpr const char* SIX = "6";
};

// Distribution channels, as "getApkChannel" names them.
struct APKChannel {
  APKChannel() = delete;
  static constexpr const char* OPPO = "oppo";
  static constexpr const char* VIVO = "vivo";
};

}  // namespace pincut
