#include "game/pieces/SpringBox.h"

// Nothing beyond the reset every level item has.
