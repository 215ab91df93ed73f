#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace pincut {

// A press or value-change event of a UI control, wired in code:
//   button->onClick.AddListener([this] { OnClikNextLevelBtnBtn(); });
// Listeners run in the order they were added. A listener that throws (an empty
// Ref, say) is reported on the engine's error channel and the others still run:
// one broken handler must not take the whole screen with it.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    if (!listener) return 0;
    const int id = ++lastId_;
    listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return int(listeners_.size()); }

  // Listeners added while this runs wait for the next Invoke; listeners removed
  // while it runs still get this one (the list is taken when it starts).
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) {
      try {
        (*e.listener)(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string("UI event listener failed: ") + ex.what());
      } catch (...) {
        Log::Error("UI event listener failed");
      }
    }
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Listener> listener;
  };
  std::vector<Entry> listeners_;
  int lastId_ = 0;
};

}  // namespace pincut
