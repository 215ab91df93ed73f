#include "engine/platform/Gl.h"

#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace pincut {

bool GlCheck(const char* where) {
  static std::set<std::pair<std::string, GLenum>> reported;
  bool ok = true;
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
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

}  // namespace pincut
