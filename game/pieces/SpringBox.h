#pragma once
#include "game/pieces/LevelItem.h"

namespace pincut {

// The box a box spring sits on; it only goes back into place on reset.
class SpringBox : public LevelItem {};

}  // namespace pincut
