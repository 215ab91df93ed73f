// Feeds arbitrary host messages to the game's bridge: the input is the object,
// the method and the argument, NUL-separated; several messages may follow.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/java/HostMessages.h"
#include "game/GameTypes.h"
#include "game/platform/SDKManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pincut::RegisterGameTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pincut;
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size && parts.size() < 48; ++i) {
    if (data[i] == 0) {
      parts.emplace_back();
    } else {
      parts.back() += char(data[i]);
    }
  }
  Scene scene;
  scene.MakeActive();
  scene.System<HostMessageSystem>();
  scene.CreateObject("SDKManager")->AddComponent<SDKManager>();
  scene.CreateObject("Other");
  // A video request outstanding, so that its answers have something to answer.
  if (SDKManager* sdk = SDKManager::Instance)
    sdk->ShowVideo(
        "1", [] {}, [] {});
  for (size_t i = 0; i + 2 < parts.size() + 2 && i < parts.size(); i += 3)
    HostMessages::Post(parts[i], i + 1 < parts.size() ? parts[i + 1] : "", i + 2 < parts.size() ? parts[i + 2] : "");
  scene.Tick(1.0f / 60);
  scene.Tick(1.0f / 60);
  HostMessages::Clear();
  SDKManager::Instance = nullptr;
  return 0;
}
