#pragma once
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"

namespace pincut {

// Every value a drawing backend turns into the pixels of one frame, as bytes:
// two frames whose records are equal look the same. Values go in as they are
// (floats bit for bit), so the least change of a pose, a colour or a letter
// makes the frame different.
class FrameRecord {
 public:
  void Clear() { bytes_.clear(); }
  bool empty() const { return bytes_.empty(); }
  size_t size() const { return bytes_.size(); }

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
  // A coordinate as a whole number of `step`s: a solver settling in its last
  // bits moves nothing on the screen, so it must not count as a change.
  void AddRounded(float value, float step) { Add(static_cast<long long>(std::llround(double(value) / double(step)))); }
  // A position in world units, to a ten-thousandth of a unit (well under a
  // pixel at any distance the camera shows a level from).
  void AddPosition(const vec3& p) {
    for (int i = 0; i < 3; ++i) AddRounded(p[i], kPositionStep);
  }
  // A pose: its axes to 1e-5 (a ten-thousandth of a pixel on a unit-sized
  // piece) and its position as AddPosition.
  void AddPose(const mat4& m) {
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 4; ++r) AddRounded(m[c][r], kAxisStep);
    for (int r = 0; r < 4; ++r) AddRounded(m[3][r], kPositionStep);
  }
  static constexpr float kPositionStep = 1e-4f;
  static constexpr float kAxisStep = 1e-5f;

  // A run of values with its length, so that two runs never read as one.
  template <class T>
  void AddAll(const T* values, size_t count) {
    Add(count);
    Add(values, count * sizeof(T));
  }

  bool operator==(const FrameRecord& o) const { return bytes_ == o.bytes_; }
  void swap(FrameRecord& o) noexcept { bytes_.swap(o.bytes_); }

 private:
  std::vector<unsigned char> bytes_;
};

}  // namespace pincut
