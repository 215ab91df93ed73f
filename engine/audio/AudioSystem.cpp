/*
 * Keeps a list of sources that have started a voice and serves them once per frame.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace pincut {

void AudioSystem::Track(AudioSource* source) {
  if (std::none_of(sources_.begin(), sources_.end(), [&](const Ref<AudioSource>& r) { return r.get() == source; }))
    sources_.push_back(source);
}

void AudioSystem::Render(Scene& scene) {
  // Pruned first, so the loop below meets no empty Ref; settings then reach the voices before the
  // headless mix uses them.
  sources_.erase(
      std::remove_if(sources_.begin(), sources_.end(), [](const Ref<AudioSource>& r) { return !r || !r->isPlaying(); }),
      sources_.end());
  for (const Ref<AudioSource>& r : sources_) r->SyncVoice();
  AudioMixer::Get().AdvanceHeadless(scene.clock().unscaledDeltaTime);
}

}  // namespace pincut
