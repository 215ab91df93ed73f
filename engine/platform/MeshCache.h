#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace pincut {

class Mesh;

// Meshes on the GPU: uploaded on first draw, again when the mesh's revision
// moves, and dropped once the mesh itself is gone. Needs the GL context current.
class MeshCache {
 public:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    uint64_t revision = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The vertex array of the mesh (position 0, normal 1, uv 2), or null for an
  // invalid or empty mesh.
  const Entry* Get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the buffers of meshes that no longer exist.
  void Collect();
  size_t size() const { return entries_.size(); }
  int uploads() const { return uploads_; }

 private:
  static void Release(Entry& e);
  std::unordered_map<const Mesh*, Entry> entries_;
  int uploads_ = 0;
};

}  // namespace pincut
