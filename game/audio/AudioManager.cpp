#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace pincut {

void AudioManager::Fields(FieldVisitor& v) { Field(v, "clips", clips); }

void AudioManager::Awake() { Instance = this; }

void AudioManager::isMute(bool value) {
  _isMute = value;
  if (Camera* cam = Camera::main())
    if (auto* source = cam->GetComponent<AudioSource>()) source->mute = value;
}

AudioSource* AudioManager::GetAudioSource() {
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    SceneObject* child = t->GetChild(i)->gameObject();
    if (child->activeSelf()) continue;
    child->SetActive(true);
    return child->GetComponent<AudioSource>();
  }
  return nullptr;
}

void AudioManager::PlayAudio(int index) {
  if (_isMute) return;
  // Check the clip first: a source taken for a clip we do not have would stay
  // busy for ever, since nothing would start its timer.
  if (index < 0 || index >= int(clips.size()) || !clips[index]) {
    Log::Error("no sound clip " + std::to_string(index));
    return;
  }
  AudioSource* source = GetAudioSource();
  if (!source) return;  // every pooled source is busy: this effect is dropped
  source->clip = clips[index];
  source->Play();
  if (auto* timer = source->GetComponent<ClipTimer>()) timer->isRun = true;
}

void AudioManager::PlayGetCoin() { StartRoutine(PlayGetCoinRoutine()); }

Routine AudioManager::PlayGetCoinRoutine() {
  for (int i = 0; i < 4; ++i) {
    PlayAudio(4);
    if (i < 3) co_await Wait::Seconds(0.12);
  }
}

void ClipTimer::Fields(FieldVisitor& v) {
  Field(v, "isRun", isRun);
  Field(v, "timer", timer);
}

void ClipTimer::Update() {
  if (!isRun) return;
  if (++timer >= 250) {
    isRun = false;
    timer = 0;
    gameObject()->SetActive(false);
  }
}

}  // namespace pincut
