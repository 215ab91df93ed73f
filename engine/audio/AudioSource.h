#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace pincut {

// Plays one clip at a time through the mixer. The fields may be written at any
// time; volume, mute and loop reach a playing sound at the end of the frame
// (or at once through the setters).
//
// Deactivating its object or disabling it stops the sound; activating it again
// plays from the start when playOnAwake is set.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool playOnAwake = true;
  bool loop = false;
  bool mute = false;  // silent, yet it plays on
  float volume = 1;   // 0..1

  void Fields(FieldVisitor& v) override;

  // Plays `clip` from its start (restarting it if it plays). Nothing happens
  // without a clip, or while the source is disabled or its object inactive.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

  void SetMute(bool value);
  void SetVolume(float value);
  void SetLoop(bool value);

  // Pushes volume, mute and loop to the playing voice (the frame loop does this).
  void SyncVoice();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceSettings Settings() const;
  AudioMixer::VoiceId voice_ = 0;
};

}  // namespace pincut
