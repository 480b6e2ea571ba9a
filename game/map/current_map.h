// The level the game shows: made by the map switch, drawn by the frame loop, rendered small by
// the minimap and read by the debug block.
#pragma once

#include <memory>

#include "game/map/tbsp.h"

namespace game {

extern std::unique_ptr<TBSP> CurrentMap;

}  // namespace game
