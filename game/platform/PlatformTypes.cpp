/*
 * Ties two component types to the names content uses, so both strings must match the content.
 */
#include "game/platform/PlatformTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/audio/VelaVibrator.h"
#include "game/platform/SDKManager.h"

namespace pincut {

void RegisterPlatformTypes() {
  TypeRegistry::Register<SDKManager>("SDKManager");
  TypeRegistry::Register<VelaVibrator>("VelaVibrator");
}

}  // namespace pincut
