#pragma once

namespace pincut {

// Registers the host bridge (SDKManager) and the vibration plugin component
// (VelaVibrator) with the content loader. Calling it again does nothing more.
void RegisterPlatformTypes();

}  // namespace pincut
