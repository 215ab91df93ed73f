/*
 * Ties a scene component to one mixer voice through the handle voice_, where 0 means none. Play
 * stops the former voice, takes a new one and has the scene's AudioSystem track the source, which
 * from then on calls SyncVoice every frame while it plays. Disabling or destroying the source
 * stops the voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace pincut {

void AudioSource::Fields(FieldVisitor& v) {
  Field(v, "clip", clip);
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "loop", loop);
  Field(v, "mute", mute);
  Field(v, "volume", volume);
}

VoiceSettings AudioSource::Settings() const { return {std::clamp(volume, 0.0f, 1.0f), mute, loop}; }

void AudioSource::Play() {
  Stop();
  if (!clip || !isActiveAndEnabled()) return;
  voice_ = AudioMixer::Get().Play(clip, Settings());
  // Without a scene the sound still plays, but edited fields reach it only through SyncVoice or
  // the setters.
  if (voice_ != 0 && scene()) scene()->System<AudioSystem>().Track(this);
}

void AudioSource::Stop() {
  if (voice_ != 0) AudioMixer::Get().Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ != 0 && AudioMixer::Get().IsPlaying(voice_); }

float AudioSource::time() const { return voice_ != 0 ? float(AudioMixer::Get().Position(voice_)) : 0.0f; }

void AudioSource::SyncVoice() {
  if (voice_ != 0) AudioMixer::Get().Change(voice_, Settings());
}

void AudioSource::SetMute(bool value) {
  mute = value;
  SyncVoice();
}

void AudioSource::SetVolume(float value) {
  volume = value;
  SyncVoice();
}

void AudioSource::SetLoop(bool value) {
  loop = value;
  SyncVoice();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace pincut
