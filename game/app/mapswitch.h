// Map switching and the loading screen: LoadGameMap is the one road by which a level is loaded
// (start-up, key X and the menu through StartNewMap, stair cells with a random level). It shows a
// loading picture, frees the old map, loads the new one, reads the level's row and puts the
// player on its start cell. DrawLoadingScreen draws one loading frame; the start-up registers it
// as the loaders' loading screen (game/media/loading.h), so they call it again and again. The two
// beat functions animate it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/handles.h"
#include "runtime/core/beat.h"

namespace game {

// The loading screen's beats (made by the start-up), its fade and spin, and its objects.
extern std::unique_ptr<rt::TBeat> FadeBeat, SpinBeat;
extern float FadeValue;
extern int FadeDirection;
extern float SpinAngle;
extern engine::Entity LoadingBackground, FadeSprite, LoaderCompass;
// The loading pictures found by ScanLoaderBackgrounds.
extern std::vector<std::string> LoaderBackgroundList;

// The current level's row.
extern std::string MapTitle;
extern int MapType, MapAmbient;
// Memory in use before the last load began.
extern int64_t MemoryBefore;

// True while LoadGameMap runs: nothing starts another load or changes the resolution then.
extern bool MapLoadRunning;
// Set by every map load: the stair check does not fire while the player stands on the cell the
// load put him on (StairHoldColumn, StairHoldRow); leaving that cell clears it.
extern bool StairHold;
extern int StairHoldColumn, StairHoldRow;

// Loads the level of that name; an empty name picks a random level of MapFileList (an empty list
// keeps the current map and logs a line). Does nothing while another load runs.
void LoadGameMap(const std::string& name);
// Leaves the menu and the scroll and loads a random level (not while a load runs).
void StartNewMap();
// Fills LoaderBackgroundList with the ".jpg" and ".tga" pictures under folder, lower-cased,
// sub-folders joined with "/"; a picture named "...vorundale title..." also goes to entry 0.
void ScanLoaderBackgrounds(const std::string& folder);
// Index into LoaderBackgroundList of the next loading picture: the first pick of a run is 0,
// later picks avoid the most recent ones; -1 when the list is empty.
int PickLoaderBackground();
// One loading-screen frame: the loading picture, the spinning compass, the logo and the status
// text (Escape ends the program).
void DrawLoadingScreen(const std::string& status, float scale);
// Registers the loading screen's media and makes its sprites (start-up).
void LoadCompassMedia();
// Puts the player on the cell holding the world point (x, z), facing by a map angle (0 east,
// 90 north, 180 west, 270 south; any angle is wrapped into 0..359 first).
void TeleportPlayerTo(int x, int z, float angle);
int FadeBeatTick(rt::TBeat* beat, rt::Event* event);
int SpinBeatTick(rt::TBeat* beat, rt::Event* event);

}  // namespace game
