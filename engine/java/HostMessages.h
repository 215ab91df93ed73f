#pragma once
#include <cstddef>
#include <string>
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
// active object of that name, to every component on it whose OnMessage answers
// the method; a message that no component answers, or whose object is missing
// or inactive, is dropped with one line on the engine's error channel.
class HostMessages {
 public:
  // Beyond this many undelivered messages a flooding host loses the newest
  // ones (counted, and reported at the next delivery).
  static constexpr size_t kMaxPending = 4096;

  static void Post(std::string object, std::string method, std::string argument);
  // Delivers what was posted before the call; messages posted by a handler
  // wait for the next delivery. Main thread only.
  static void Deliver(Scene& scene);
  static size_t Pending();
  static void Clear();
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
