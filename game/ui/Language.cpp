/*
 * Settles which of two languages the texts use. A saved choice of 1 or 2 wins; any other value
 * falls back to the system locale. Two caches sit in front: g_system holds the locale's answer and
 * g_shown the result that Pick reads, so a save changed elsewhere shows only after Refresh.
 */
#include "game/ui/Language.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/prefs/Preferences.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's language tag, reduced to the two cases the game tells apart.
EM_JS(int, pincut_page_language_is_english, (), {
  var l = (typeof navigator !== 'undefined' && navigator.language) ? String(navigator.language) : '';
  return /^en([-_.@]|$)/i.test(l) ? 1 : 0;
});
#endif

namespace pincut {
namespace {

std::optional<Language> g_system;
std::optional<Language> g_shown;

std::string SystemLocale() {
#ifdef __EMSCRIPTEN__
  return pincut_page_language_is_english() ? "en" : "";
#else
  // A variable set to an empty string is skipped like an absent one, and the next name is tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return v;
  return "";
#endif
}

}  // namespace

Language Languages::FromLocale(std::string_view locale) {
  // With no separator the whole string is compared: "en_GB.UTF-8" is cut to "en" and matches,
  // while "eng" has three letters and gives Chinese.
  const size_t end = locale.find_first_of("_-.@");
  const std::string_view language = locale.substr(0, end);
  const bool english = language.size() == 2 && (language[0] == 'e' || language[0] == 'E') &&
                       (language[1] == 'n' || language[1] == 'N');
  return english ? Language::English : Language::Chinese;
}

Language Languages::FromSystem() {
  if (!g_system) g_system = FromLocale(SystemLocale());
  return *g_system;
}

void Languages::SetSystemLocale(std::string_view locale) {
  g_system = FromLocale(locale);
  // The shown language may rest on the old locale, so the next Shown works it out again.
  g_shown.reset();
}

Language Languages::Shown() {
  if (!g_shown) g_shown = Current();
  return *g_shown;
}

void Languages::Refresh() { g_shown = Current(); }

Language Languages::Current() {
  // A value this build does not know (a later version's) follows the system.
  switch (Preferences::GetInt(kSaveKey, 0)) {
    case 1:
      return Language::Chinese;
    case 2:
      return Language::English;
    default:
      return FromSystem();
  }
}

void Languages::Choose(Language language) {
  // Never writes 0, so after a choice the game stops following the system until the key is erased.
  Preferences::SetInt(kSaveKey, language == Language::English ? 2 : 1);
  g_shown = language;
}

const char* Languages::Code(Language language) { return language == Language::English ? "en" : "zh"; }

const char* Languages::Pick(const char* chinese, const char* english) {
  return Shown() == Language::English ? english : chinese;
}

}  // namespace pincut
