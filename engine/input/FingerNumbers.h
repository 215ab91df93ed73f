#pragma once
#include <algorithm>
#include <cstdint>
#include <map>

namespace pincut {

// Fingers as the engine numbers them: from 0, in the order they touched, each
// taking the lowest number no finger on the screen holds; a backend's own ids
// (SDL's, the browser's) can be anything.
class FingerNumbers {
 public:
  // The number of the backend's finger `id`; with `release` it is then free again.
  int Of(int64_t id, bool release) {
    auto it = numbers_.find(id);
    int number;
    if (it != numbers_.end()) {
      number = it->second;
    } else {
      number = 0;
      while (std::any_of(numbers_.begin(), numbers_.end(), [&](const auto& f) { return f.second == number; })) ++number;
      numbers_[id] = number;
    }
    if (release) numbers_.erase(id);
    return number;
  }

 private:
  std::map<int64_t, int> numbers_;
};

}  // namespace pincut
