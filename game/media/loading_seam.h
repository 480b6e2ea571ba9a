// The loading-screen frame that the media registry draws while it loads. The loading screen
// itself belongs to the map switch; until it is built, this draws nothing and only polls the
// system (so timer ticks and hooks keep running during a load). It is a weak definition that
// the loading screen's own definition replaces.
#pragma once

#include <string>

namespace game {

void DrawLoadingScreen(const std::string& status, float scale);

}  // namespace game
