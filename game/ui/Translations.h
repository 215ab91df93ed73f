#pragma once
#include <string>
#include <utility>
#include <vector>

namespace pincut {

// The game's texts in English. The game writes every text in Chinese, as it
// always has; what the player reads goes through Translate, which gives the
// English where English is the language shown (Languages::Shown) and the
// text untouched otherwise. Installed as the UI's translator by Install.
class Translations {
 public:
  static void Install();
  static std::string Translate(const std::string& chinese);
  // The English for a Chinese text, whatever language is shown; the text
  // itself when it has none (numbers, names).
  static std::string English(const std::string& chinese);
  // Every fixed text with its English, for tests and tools.
  static const std::vector<std::pair<std::string, std::string>>& Table();
};

}  // namespace pincut
