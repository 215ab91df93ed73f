#pragma once
#include <cstdint>
#include <string>

namespace pincut {

// Writes RGB pixels (rows top first, tightly packed) as a PNG file; false when
// the file cannot be written. Kept apart from the GL side so that the
// start-up benchmark's bare window writes its picture the very same way.
bool WriteRgbPng(const std::string& file, int width, int height, const uint8_t* rgb);

}  // namespace pincut
