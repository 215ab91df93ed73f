#pragma once

namespace pincut {

// Registers the UI's component types and its asset kinds (Sprite, Font) with
// the content loader. Calling it again does nothing more.
void RegisterUiTypes();

}  // namespace pincut
