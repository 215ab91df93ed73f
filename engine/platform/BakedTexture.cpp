#include "engine/platform/BakedTexture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"

namespace pincut {

unsigned LoadBakedTexture(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || size_t(st.st_size) < sizeof(BakedTextureHeader)) {
    ::close(fd);
    return 0;
  }
  const size_t size = size_t(st.st_size);
  // Mapped, not read: the pages go straight from the file cache to the driver.
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return 0;
  const auto* bytes = static_cast<const unsigned char*>(map);
  BakedTextureHeader h;
  std::memcpy(&h, bytes, sizeof h);
  const BakedTextureHeader expected;
  bool ok = std::memcmp(h.magic, expected.magic, sizeof h.magic) == 0 && (h.channels == 1 || h.channels == 4) &&
            h.width > 0 && h.height > 0 && h.width <= 8192 && h.height <= 8192 && h.levels >= 1 && h.levels <= 14;
  // Every level must be inside the file before anything reaches GL.
  size_t offset = sizeof h;
  int w = int(h.width), hh = int(h.height);
  for (uint32_t level = 0; ok && level < h.levels; ++level) {
    offset += size_t(w) * size_t(hh) * h.channels;
    if (offset > size) ok = false;
    w = std::max(w / 2, 1);
    hh = std::max(hh / 2, 1);
  }
  unsigned id = 0;
  if (ok) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum internal = h.channels == 4 ? GL_RGBA8 : GL_R8;
    const GLenum format = h.channels == 4 ? GL_RGBA : GL_RED;
    offset = sizeof h;
    w = int(h.width);
    hh = int(h.height);
    for (uint32_t level = 0; level < h.levels; ++level) {
      glTexImage2D(GL_TEXTURE_2D, GLint(level), internal, w, hh, 0, format, GL_UNSIGNED_BYTE, bytes + offset);
      offset += size_t(w) * size_t(hh) * h.channels;
      w = std::max(w / 2, 1);
      hh = std::max(hh / 2, 1);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(h.levels - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, h.levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GlCheck("baked texture upload");
  } else {
    Log::Error("baked texture " + file + ": not a texture this program can read");
  }
  ::munmap(map, size);
  return id;
}

}  // namespace pincut
