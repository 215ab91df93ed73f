#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace pincut {

// A message from the host app to a scene object: the object's name, the
// handler's name and one text argument.
struct HostMessage {
  std::string object;
  std::string method;
  std::string argument;
};

// The host's messages on their way to the main thread. Post from any thread
// (Java threads post through the player class's native sendMessage); the
// scene's HostMessageSystem delivers them between frames. Delivery goes to the
// active object of that name, to every component on it whose OnHostMessage
// answers the method (never to OnMessage, the buttons' entry); a message that
// no component answers, or whose object is missing or inactive, is dropped with
// one line on the engine's error channel.
class HostMessages {
 public:
  // Beyond this many undelivered messages a flood costs the oldest messages
  // that are not kept (counted, and reported at the next delivery).
  static constexpr size_t kMaxPending = 4096;
  // Kept messages may go past kMaxPending, up to this many in all; beyond it
  // even they are dropped, so that a host flooding with them cannot exhaust memory.
  static constexpr size_t kMaxPendingKept = 2 * kMaxPending;

  static void Post(std::string object, std::string method, std::string argument);
  // Messages of `method` are never dropped by a flood (a player's reward rides
  // on them); the others go first, oldest first.
  static void Keep(std::string method);
  // Delivers what was posted before the call; messages posted by a handler
  // wait for the next delivery. Main thread only.
  static void Deliver(Scene& scene);
  static size_t Pending();
  // Empties the queue (the kept methods stay kept).
  static void Clear();
  // A host-supplied text as a log line may show it: long ones are cut.
  static std::string Excerpt(std::string_view text);
};

// Drains HostMessages at the start of every frame of its scene. A component
// that expects messages asks its scene for it: scene->System<HostMessageSystem>().
class HostMessageSystem : public SceneSystem {
 public:
  explicit HostMessageSystem(Scene&) {}
  void FrameBegin(Scene& scene) override { HostMessages::Deliver(scene); }
  // Before input: a message posted before the frame is part of that frame.
  int Order() const override { return -100; }
};

}  // namespace pincut
