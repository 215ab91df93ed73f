/*
 * Keeps one vertex array per mesh, keyed by the mesh's address, and uploads again only when the
 * revision differs. Each entry holds its mesh weakly, so the cache never keeps a mesh alive. Get
 * and Collect both rely on that weak pointer to spot a dead one.
 */
#include "engine/platform/MeshCache.h"

#include <vector>

#include "engine/platform/Gl.h"
#include "engine/render/Mesh.h"

namespace pincut {

MeshCache::~MeshCache() {
  for (auto& [key, e] : entries_) Release(e);
}

void MeshCache::Release(Entry& e) {
  if (e.ibo) glDeleteBuffers(1, &e.ibo);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  e.vao = e.vbo = e.ibo = 0;
}

const MeshCache::Entry* MeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  // An unknown mesh gets a blank entry here; its empty weak pointer counts as expired, so the
  // branch below fills it in.
  Entry& e = entries_[mesh.get()];
  // The same address may come back for a new mesh after the old one died.
  if (e.mesh.expired() || e.mesh.lock() != mesh) {
    Release(e);
    e = Entry{};
    e.mesh = mesh;
  }
  // A blank entry's revision of 0 could match the mesh's own, so the vertex array must exist too.
  if (e.vao && e.revision == mesh->revision()) return e.indexCount > 0 ? &e : nullptr;
  e.revision = mesh->revision();
  if (!mesh->IsValid() || mesh->indices.empty()) {
    e.indexCount = 0;
    return nullptr;
  }
  // Interleaved: position, normal, uv.
  std::vector<float> vertices;
  vertices.reserve(mesh->vertexCount() * 8);
  for (size_t i = 0; i < mesh->vertexCount(); ++i) {
    const vec3 p = mesh->positions[i], n = mesh->normals[i];
    const vec2 uv = mesh->uvs[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
  }
  // Bound before the index buffer, because the vertex array records that binding.
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
               GL_STATIC_DRAW);
  // 32 bytes a vertex: normals start at byte 12, uvs at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glBindVertexArray(0);
  e.indexCount = int(mesh->indices.size());
  ++uploads_;
  GlCheck("mesh upload");
  // Stays valid while other meshes are added, until Collect erases the entry.
  return &e;
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      // Entry has no destructor to free its GL objects, so this precedes the erase.
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace pincut
