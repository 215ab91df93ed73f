#pragma once
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace pincut {

// Every value a drawing backend turns into the pixels of one frame: two frames
// whose records agree look the same. Most values go in as bytes and must be
// equal bit for bit, so the least change of a colour, a letter or a state
// makes the frame different. Coordinates that a solver keeps stirring (rope
// points, the poses of bodies a rope holds) go in with a tolerance instead: a
// frame looks as the one drawn while each of them stays within its tolerance
// of where it was drawn, so jitter far below a pixel draws nothing, and slow
// drift draws once it has gone that far.
class FrameRecord {
 public:
  void Clear() {
    bytes_.clear();
    near_.clear();
  }
  bool empty() const { return bytes_.empty() && near_.empty(); }
  size_t size() const { return bytes_.size() + near_.size() * sizeof(Near); }

  void Add(const void* data, size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    bytes_.insert(bytes_.end(), b, b + size);
  }
  // A plain value of a type without padding (numbers, glm vectors and
  // matrices, pointers): padding bytes would make equal frames differ.
  template <class T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values");
    Add(&value, sizeof value);
  }
  // A run of values with its length, so that two runs never read as one.
  template <class T>
  void AddAll(const T* values, size_t count) {
    Add(count);
    Add(values, count * sizeof(T));
  }

  // A coordinate that may move by `tolerance` from where it was drawn and
  // still look the same (0: any change counts).
  void AddNear(float value, float tolerance) { near_.push_back({value, tolerance}); }
  void AddPosition(const vec3& p, float tolerance) {
    for (int i = 0; i < 3; ++i) AddNear(p[i], tolerance);
  }
  // A pose: a point a unit from its origin moves by at most the change of
  // its axes plus that of its position, each held within `tolerance`.
  void AddPose(const mat4& m, float tolerance) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) AddNear(m[c][r], tolerance / 4);
  }

  // Whether a frame recorded as this one looks as `drawn` did.
  bool LooksLike(const FrameRecord& drawn) const {
    if (bytes_ != drawn.bytes_ || near_.size() != drawn.near_.size()) return false;
    for (size_t i = 0; i < near_.size(); ++i)
      if (!(std::abs(near_[i].value - drawn.near_[i].value) <= near_[i].tolerance)) return false;
    return true;
  }
  void swap(FrameRecord& o) noexcept {
    bytes_.swap(o.bytes_);
    near_.swap(o.near_);
  }

 private:
  struct Near {
    float value, tolerance;
  };
  std::vector<unsigned char> bytes_;
  std::vector<Near> near_;
};

}  // namespace pincut
