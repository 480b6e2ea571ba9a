// The loading-screen frame that long loads (the media registry, the map loader) draw while they
// run. The program registers its loading screen once the screen's objects exist; with none
// registered a loading frame only polls the system, so timer ticks and hooks keep running.
#pragma once

#include <string>

namespace game {

using LoadingScreenFunction = void (*)(const std::string& status, float scale);

// Makes screen the loading screen of every later loading frame; nullptr leaves only the poll.
void SetLoadingScreen(LoadingScreenFunction screen);

// One loading frame with a status text.
void DrawLoadingFrame(const std::string& status, float scale);

}  // namespace game
