#pragma once
// Small helpers the screens share: the click sound, showing and hiding a
// referenced piece, and the level loader.
#include "engine/core/SceneObject.h"
#include "game/audio/AudioManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

namespace pincut::screens {

inline void Click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayAudio(3);
}

// Shown and hidden is the active flag of the piece's scene object; an empty
// reference is left alone.
template <class T>
void Show(const Ref<T>& ref, bool shown) {
  if (T* t = ref) t->gameObject()->SetActive(shown);
}
inline void Show(const Ref<SceneObject>& ref, bool shown) {
  if (SceneObject* o = ref) o->SetActive(shown);
}

inline LevelManager* Loader() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->levelManager.get() : nullptr;
}

}  // namespace pincut::screens
