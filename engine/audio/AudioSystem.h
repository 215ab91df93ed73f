#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace pincut {

class AudioSource;

// The frame loop's part in audio, one per scene: at the end of every frame it
// hands the sources' settings to the mixer and, when no device is playing,
// advances the mixer by the frame's unscaled time (sound does not slow down
// with the time scale).
class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(Scene&) {}
  void Track(AudioSource* source);
  void Render(Scene& scene) override;

 private:
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace pincut
