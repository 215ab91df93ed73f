#pragma once
// One renderer for the desktop and the phone: everything is written against
// OpenGL ES 3.0 (Mesa serves it on the desktop through SDL).
#include <GLES3/gl3.h>

#include <string>

namespace pincut {

// Reports (once per call site and error) any GL error raised since the last
// check, naming `where`; returns false when there was one.
bool GlCheck(const char* where);

// A new RGBA8 texture from rows top first (left bound to GL_TEXTURE_2D).
unsigned GlCreateTexture(int width, int height, const unsigned char* rgba, bool mipmaps, bool clampToEdge);

}  // namespace pincut
