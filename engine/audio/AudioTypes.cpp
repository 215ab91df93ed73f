/*
 * Makes AudioSource known to the type registry and routes the AudioClip asset kind to
 * AudioClip::Load and its shared cache.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace pincut {

void RegisterAudioTypes() {
  TypeRegistry::Register<AudioSource>("AudioSource");
  AssetLoaders::Register(AudioClip::kKind,
                         [](const std::string& path) -> std::shared_ptr<Asset> { return AudioClip::Load(path); });
}

}  // namespace pincut
