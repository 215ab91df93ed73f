/*
 * Keeps one GL texture per engine texture, keyed by address. Get uploads a premultiplied copy on
 * first use and again when the revision changes, leaving the source pixels untouched. Collect and
 * the destructor delete GL names, so a GL context must be current for both.
 */
#include "engine/platform/TextureCache.h"

#include <vector>

#include "engine/platform/Gl.h"
#include "engine/render/Texture.h"

namespace pincut {

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.id) glDeleteTextures(1, &e.id);
}

void TextureCache::Premultiply(unsigned char* p, size_t count) {
  // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned a = p[3];
    p[0] = (unsigned char)((p[0] * a + 127) / 255);
    p[1] = (unsigned char)((p[1] * a + 127) / 255);
    p[2] = (unsigned char)((p[2] * a + 127) / 255);
  }
}

unsigned TextureCache::Get(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return 0;
  Entry& e = entries_[texture.get()];
  // A new texture can be allocated at a dead one's address, so the key alone does not prove that
  // the entry is its own.
  if (e.texture.expired() || e.texture.lock() != texture) {
    if (e.id) glDeleteTextures(1, &e.id);
    e = Entry{};
    e.texture = texture;
  }
  if (e.revision == texture->revision()) return e.id;
  e.revision = texture->revision();
  if (e.id) glDeleteTextures(1, &e.id);
  e.id = 0;
  const size_t count = size_t(texture->width) * size_t(texture->height);
  if (texture->width <= 0 || texture->height <= 0 || texture->pixels.size() != count * 4) return 0;
  std::vector<unsigned char> pixels(texture->pixels.begin(), texture->pixels.end());
  Premultiply(pixels.data(), count);
  e.id = GlCreateTexture(texture->width, texture->height, pixels.data(), true, false);
  GlCheck("texture upload");
  return e.id;
}

void TextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      if (it->second.id) glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pincut
