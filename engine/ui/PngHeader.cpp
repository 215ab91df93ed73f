/*
 * Reads a file's first 24 bytes, checks them for a PNG signature and IHDR chunk, and returns the
 * image size; width and height are written only on success.
 */
#include "engine/ui/PngHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace pincut {
namespace {
// Widening each byte first keeps the shift by 24 out of signed int; bytes 00 00 01 02 give 258.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

bool PngHeader::ReadSize(const std::string& file, int& width, int& height, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  // Signature (8), then the IHDR chunk: length (4), type (4), width (4), height (4).
  unsigned char header[24];
  in.read(reinterpret_cast<char*>(header), sizeof header);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The byte count is tested first, so a short file never has unread buffer bytes compared.
  if (in.gcount() != sizeof header || std::memcmp(header, kSignature, 8) != 0 ||
      std::memcmp(header + 12, "IHDR", 4) != 0) {
    error = file + " is not a PNG image";
    return false;
  }
  const uint32_t w = BigEndian32(header + 16);
  const uint32_t h = BigEndian32(header + 20);
  // Far above any atlas we ship; a header claiming more is damaged.
  constexpr uint32_t kMaxSide = 16384;
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
    error = file + ": image size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
    return false;
  }
  // The range check above makes these casts lossless.
  width = int(w);
  height = int(h);
  return true;
}

}  // namespace pincut
