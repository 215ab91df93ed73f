/*
 * Logs an error when either Init is called, and writes the text given to ShowTootip to the game
 * log.
 */
#include "game/ui/NextWaveScreens.h"

#include "engine/core/Log.h"

namespace pincut {

void LuckBoxUI::Init() { Log::Error("the lucky box screen is not in this build"); }
void GiftUI::Init() { Log::Error("the gift screen is not in this build"); }
void Tootip::ShowTootip(const std::string& text) { Log::Game(text); }

}  // namespace pincut
