#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pincut {

class Texture;

// Textures on the GPU, premultiplied by alpha on upload (so filtering never
// darkens edges and one blend function serves every picture). Re-uploaded when
// the texture's revision moves; dropped once the texture is gone.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture, or 0 for an empty or malformed texture.
  unsigned Get(const std::shared_ptr<const Texture>& texture);
  void Collect();

  // Premultiplies 8-bit straight-alpha RGBA in place.
  static void Premultiply(unsigned char* rgba, size_t pixelCount);

 private:
  struct Entry {
    std::weak_ptr<const Texture> texture;
    uint64_t revision = 0;
    unsigned id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace pincut
