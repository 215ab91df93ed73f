#pragma once
#include <string_view>

namespace pincut {

// The language of the texts the player reads. Chinese is the game's own
// (its texts stay exactly as written) and the default; English is offered
// beside it. The choice is kept in the save under its own key ("Language":
// 0 or absent follows the system, 1 Chinese, 2 English), so saves from
// before it keep working.
enum class Language { Chinese, English };

class Languages {
 public:
  static constexpr const char* kSaveKey = "Language";

  // The player's choice, else the system's.
  static Language Current();
  static void Choose(Language language);
  // "zh" or "en".
  static const char* Code(Language language);
  static const char* Code() { return Code(Current()); }

  // English where the locale's language is "en" (en, en_GB.UTF-8, en-US),
  // Chinese for anything else, "C" and "POSIX" included. On a desktop the
  // locale is LC_ALL, else LC_MESSAGES, else LANG (the first one set, as
  // the C library reads them); in a browser, navigator.language.
  static Language FromLocale(std::string_view locale);
  static Language FromSystem();
  // The system's answer is fixed for the run (tests set it).
  static void SetSystemLocale(std::string_view locale);

  // The language the screens show now: Current as of the last Choose or
  // Refresh (read once, not at every text of every frame).
  static Language Shown();
  // Reads the choice again (after the save was erased or replaced).
  static void Refresh();

  // The text in the current language: `chinese` as it is, else `english`.
  static const char* Pick(const char* chinese, const char* english);
};

}  // namespace pincut
