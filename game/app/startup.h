// The program's entry and start-up: the command line, the start-up sequence InitGame (log,
// beats, databases, locale, flags, loader scan, graphics, camera and player, media, HUD, first
// map), the shutdown, and Main with its loop.
#pragma once

#include <string>
#include <vector>

namespace game {

// The language of the locale texts at start-up.
inline const std::string DefaultLanguage = "EN";
// The main camera's field of view in degrees.
inline constexpr int FieldOfView = 120;

// args[0] is the program path; args[1] becomes StartMapName, args[2] AutoLaunch.
void ReadCommandLine(const std::vector<std::string>& args);
// Makes the folder of the running executable the working folder; false when it cannot.
bool ChangeToProgramFolder();
// Releases the beats and the torch timer, frees the scene and closes the graphics (before the
// program ends; nothing is saved).
void ShutDownGame();
void CreatePlayerAndCamera();
void LoadGuiMedia();
void LoadMedia();
void InitGame();
// The step of InitGame that opens the graphics; returns once they are open. ShowLauncher (the
// launcher window) by default; tests without a launcher put OpenWithoutLauncher in its place.
using LaunchStepFunction = void (*)();
extern LaunchStepFunction LaunchStep;
// Lists the maps and opens the graphics at the current size, windowed; ends the program with
// code 1 when they cannot open.
void OpenWithoutLauncher();
// Gives the menu and the end of the program their actions (StartNewMap, ShutDownGame), sets the
// desktop values and the timing, reads the command line, runs InitGame and adds the event hook.
void StartGame(const std::vector<std::string>& args);
// StartGame, then frames until the application is asked to terminate. Returns the exit code.
int Main(const std::vector<std::string>& args);

}  // namespace game
