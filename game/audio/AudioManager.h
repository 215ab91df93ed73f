#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace pincut {

class AudioClip;
class AudioSource;

// Plays the effects by number on a pool of child sources (inactive = free).
class AudioManager : public Component {
 public:
  static inline Ref<AudioManager> Instance;
  std::vector<std::shared_ptr<AudioClip>> clips;

  void Fields(FieldVisitor& v) override;
  void Awake() override;

  bool isMute() const { return _isMute; }
  void isMute(bool value);
  AudioSource* GetAudioSource();
  void PlayAudio(int index);
  void PlayGetCoin();

 private:
  bool _isMute = false;
  Routine PlayGetCoinRoutine();
};

// Hands its pooled source back 250 frames after it started.
class ClipTimer : public Component {
 public:
  bool isRun = false;
  int32_t timer = 0;

  void Fields(FieldVisitor& v) override;
  void Update() override;
  void Rectyle() { isRun = true; }
};

}  // namespace pincut
