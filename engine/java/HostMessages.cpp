#include "engine/java/HostMessages.h"

#include <deque>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace pincut {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<HostMessage> messages;
  size_t dropped = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Host-supplied names go into the error line; keep a flood from making it huge.
std::string Shown(const std::string& name) {
  constexpr size_t kMax = 80;
  return name.size() <= kMax ? name : name.substr(0, kMax) + "...";
}

}  // namespace

void HostMessages::Post(std::string object, std::string method, std::string argument) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  if (q.messages.size() >= kMaxPending) {
    ++q.dropped;
    return;
  }
  q.messages.push_back({std::move(object), std::move(method), std::move(argument)});
}

size_t HostMessages::Pending() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  return q.messages.size();
}

void HostMessages::Clear() {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.messages.clear();
  q.dropped = 0;
}

void HostMessages::Deliver(Scene& scene) {
  std::deque<HostMessage> batch;
  size_t dropped = 0;
  {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    batch.swap(q.messages);
    dropped = std::exchange(q.dropped, 0);
  }
  if (dropped > 0)
    Log::Error("host messages: " + std::to_string(dropped) + " dropped, more than " + std::to_string(kMaxPending) +
               " were waiting");
  for (const HostMessage& m : batch) {
    SceneObject* target = m.object.empty() ? nullptr : scene.Find(m.object);
    if (!target || !target->activeInHierarchy()) {
      Log::Error("host message " + Shown(m.method) + " dropped: no active object named \"" + Shown(m.object) + "\"");
      continue;
    }
    // A handler may add or destroy components: walk a copy.
    const auto components = target->components();
    bool answered = false;
    for (const auto& c : components) {
      if (c->IsDestroyed()) continue;
      bool threw = true;
      Scene::Invoke(c.get(), "OnMessage", [&] {
        if (c->OnMessage(m.method, m.argument)) answered = true;
        threw = false;
      });
      if (threw) answered = true;  // reported by Invoke already
    }
    if (!answered)
      Log::Error("host message " + Shown(m.method) + " dropped: nothing on \"" + Shown(m.object) + "\" handles it");
  }
}

}  // namespace pincut
