#pragma once
#include <cstdint>
#include <string_view>

namespace pincut {

class Scene;

// One number for the simulated state of a scene: every rigid body's pose and
// velocities and every rope particle's position and velocity, in scene order.
// Two runs that agree bit for bit give the same number, so a replay can be
// checked without comparing whole dumps.
uint64_t SimulationHash(const Scene& scene);

// FNV-1a over bytes, continuing from `hash` (start with kHashStart).
inline constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;
uint64_t HashBytes(uint64_t hash, const void* data, size_t size);
inline uint64_t HashText(uint64_t hash, std::string_view text) { return HashBytes(hash, text.data(), text.size()); }

}  // namespace pincut
