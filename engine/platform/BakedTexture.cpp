/*
 * Loads a baked picture from disk into an immutable GL texture, with the header and the file
 * length checked before the first GL call. The levels lie one behind another without an index, so
 * both loops walk the sizes from the full picture down to find where each begins. Levels larger
 * than the chosen one are stepped over, and the rest are read in bands and uploaded.
 */
#include "engine/platform/BakedTexture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"

namespace pincut {

unsigned LoadBakedTexture(const std::string& file, int firstLevel, int* loadedFrom) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened gives 0 without a log line, unlike a malformed one.
  if (fd < 0) return 0;
  struct stat st {};
  BakedTextureHeader h;
  bool ok = ::fstat(fd, &st) == 0 && size_t(st.st_size) >= sizeof h && ::pread(fd, &h, sizeof h, 0) == sizeof h;
  const BakedTextureHeader expected;
  // Fourteen levels are the full chain of the largest side allowed: 8192 halves to 1 in 13 steps.
  ok = ok && std::memcmp(h.magic, expected.magic, sizeof h.magic) == 0 && (h.channels == 1 || h.channels == 4) &&
       h.width > 0 && h.height > 0 && h.width <= 8192 && h.height <= 8192 && h.levels >= 1 && h.levels <= 14;
  // Every level must be inside the file before anything reaches GL.
  size_t end = sizeof h;
  int w = int(h.width), hh = int(h.height);
  for (uint32_t level = 0; ok && level < h.levels; ++level) {
    end += size_t(w) * size_t(hh) * h.channels;
    if (end > size_t(st.st_size)) ok = false;
    w = std::max(w / 2, 1);
    hh = std::max(hh / 2, 1);
  }
  if (!ok) {
    ::close(fd);
    Log::Error("baked texture " + file + ": not a texture this program can read");
    return 0;
  }
  // With 5 levels, a request for 9 becomes 4, so at least one level is left to upload.
  const uint32_t first = uint32_t(std::clamp(firstLevel, 0, int(h.levels) - 1));
  if (loadedFrom) *loadedFrom = int(first);
  unsigned id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed; the default alignment of 4 would misread a one-channel row 5 pixels
  // wide.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum internal = h.channels == 4 ? GL_RGBA8 : GL_R8;
  const GLenum format = h.channels == 4 ? GL_RGBA : GL_RED;
  glTexStorage2D(GL_TEXTURE_2D, GLsizei(h.levels - first), internal, GLsizei(std::max(h.width >> first, 1u)),
                 GLsizei(std::max(h.height >> first, 1u)));
  // In bands of rows through one small buffer: the whole picture never sits
  // in our memory next to the driver's copy of it.
  constexpr size_t kBandBytes = 256 * 1024;
  std::vector<unsigned char> band;
  off_t offset = sizeof h;
  w = int(h.width);
  hh = int(h.height);
  for (uint32_t level = 0; ok && level < h.levels; ++level) {
    const size_t row = size_t(w) * h.channels;
    if (level < first) {
      offset += off_t(row * size_t(hh));
      w = std::max(w / 2, 1);
      hh = std::max(hh / 2, 1);
      continue;
    }
    // A row 8192 pixels wide with 4 channels is 32768 bytes, so a band holds 8 rows.
    const int rows = int(std::max<size_t>(1, kBandBytes / row));
    band.resize(row * size_t(std::min(rows, hh)));
    for (int y = 0; ok && y < hh; y += rows) {
      const int n = std::min(rows, hh - y);
      const size_t bytes = row * size_t(n);
      ok = ::pread(fd, band.data(), bytes, offset) == ssize_t(bytes);
      // File level `first` becomes GL level 0.
      if (ok) glTexSubImage2D(GL_TEXTURE_2D, GLint(level - first), 0, y, w, n, format, GL_UNSIGNED_BYTE, band.data());
      offset += off_t(bytes);
    }
    w = std::max(w / 2, 1);
    hh = std::max(hh / 2, 1);
  }
  ::close(fd);
  if (!ok) {
    glDeleteTextures(1, &id);
    Log::Error("baked texture " + file + ": cannot be read");
    return 0;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, h.levels - first > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GlCheck("baked texture upload");
  return id;
}

}  // namespace pincut
