#pragma once
#include <string>

namespace pincut {

// The size of a PNG from its header alone. Headless runs never decode pixels,
// but sprites and glyphs still have to fit inside their atlas.
class PngHeader {
 public:
  // False, with a reason in `error`, when the file is missing or is not a PNG.
  static bool ReadSize(const std::string& file, int& width, int& height, std::string& error);
};

}  // namespace pincut
