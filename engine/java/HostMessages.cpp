/*
 * Holds messages from the host in one mutex-guarded queue until the main thread hands them to
 * scene components. Post appends and, when the queue is full, makes room or drops; Keep marks
 * method names that a flood may not evict. Deliver takes the whole queue at once and runs handlers
 * without the lock, so posting threads do not wait for game code. Losses are only counted in Post
 * and logged by Deliver.
 */
#include "engine/java/HostMessages.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace pincut {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<HostMessage> messages;
  std::set<std::string, std::less<>> kept;
  size_t dropped = 0;

  // Takes no lock, so the caller must already hold the mutex, as Post does.
  bool IsKept(std::string_view method) const { return kept.find(method) != kept.end(); }
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

std::string HostMessages::Excerpt(std::string_view text) {
  constexpr size_t kMax = 80;
  return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

void HostMessages::Keep(std::string method) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.kept.insert(std::move(method));
}

void HostMessages::Post(std::string object, std::string method, std::string argument) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  if (q.messages.size() >= kMaxPending) {
    // Room comes from the oldest message that may go; with none, only a kept
    // message gets in, and only up to the hard limit.
    const auto victim =
        std::find_if(q.messages.begin(), q.messages.end(), [&](const HostMessage& m) { return !q.IsKept(m.method); });
    // With 4096 waiting, evicting one keeps the count at 4096. If all 4096 are kept, an unkept
    // newcomer is dropped, while a kept one is added until 8192 wait.
    if (victim != q.messages.end()) {
      q.messages.erase(victim);
      ++q.dropped;
    } else if (!q.IsKept(method) || q.messages.size() >= kMaxPendingKept) {
      ++q.dropped;
      return;
    }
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
    // Handlers may call Post, which locks this non-recursive mutex, so it must be released before
    // any of them runs.
    batch.swap(q.messages);
    dropped = std::exchange(q.dropped, 0);
  }
  if (dropped > 0)
    Log::Error("host messages: " + std::to_string(dropped) + " dropped, more than " + std::to_string(kMaxPending) +
               " were waiting");
  for (const HostMessage& m : batch) {
    SceneObject* target = m.object.empty() ? nullptr : scene.Find(m.object);
    if (!target || !target->activeInHierarchy()) {
      Log::Error("host message " + Excerpt(m.method) + " dropped: no active object named \"" + Excerpt(m.object) +
                 "\"");
      continue;
    }
    // A handler may add or destroy components: walk a copy.
    const auto components = target->components();
    bool answered = false;
    for (const auto& c : components) {
      if (c->IsDestroyed()) continue;
      // Cleared only when the handler returns, so an exception that Invoke swallows leaves it
      // true.
      bool threw = true;
      Scene::Invoke(c.get(), "OnHostMessage", [&] {
        if (c->OnHostMessage(m.method, m.argument)) answered = true;
        threw = false;
      });
      if (threw) answered = true;  // reported by Invoke already
    }
    if (!answered)
      Log::Error("host message " + Excerpt(m.method) + " dropped: nothing on \"" + Excerpt(m.object) + "\" handles it");
  }
}

}  // namespace pincut
