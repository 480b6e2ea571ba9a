#include "game/map/current_map.h"

namespace game {

std::unique_ptr<TBSP> CurrentMap;

}  // namespace game
