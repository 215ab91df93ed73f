#pragma once

namespace pincut {

// Registers every component and asset type the game's content can name: the
// engine's areas and the game's own. Safe to call more than once.
void RegisterGameTypes();

}  // namespace pincut
