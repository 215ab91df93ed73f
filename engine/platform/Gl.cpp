/*
 * Drains and logs GL errors, and builds RGBA8 textures with a mip chain halved on the CPU.
 */
#include "engine/platform/Gl.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BakedTexture.h"

namespace pincut {

bool GlCheck(const char* where) {
  static std::set<std::pair<std::string, GLenum>> reported;
  bool ok = true;
  // GL can hold several error flags at once, so it is asked until none is left; otherwise an old
  // error would be blamed on the next caller.
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    ok = false;
    if (reported.insert({where, e}).second) {
      char code[16];
      std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
      Log::Error(std::string("GL error ") + code + " in " + where);
    }
  }
  return ok;
}

unsigned GlCreateTexture(int width, int height, const unsigned char* rgba, bool mipmaps, bool clampToEdge) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  int levels = 1;
  if (mipmaps) {
    // Made here rather than by glGenerateMipmap: a software driver draws those
    // with shaders it must first compile, which costs more than the halving.
    std::vector<unsigned char> level;
    const unsigned char* src = rgba;
    int w = width, h = height;
    // A 32x8 picture gives 16x4, 8x2 and 4x1, where IsLastMip ends the chain: 4 levels in all.
    while (w > 1 || h > 1) {
      int nw = 0, nh = 0;
      // The old `level` is still alive while HalvePixels reads it through src; the assignment
      // comes after.
      level = HalvePixels(src, w, h, 4, nw, nh);
      glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      ++levels;
      w = nw;
      h = nh;
      src = level.data();
      if (IsLastMip(w, h)) break;
    }
    // The chain can end before 1x1, and without this limit GL would treat the texture as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

}  // namespace pincut
