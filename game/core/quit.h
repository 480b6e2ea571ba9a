// The end of the program: QuitProgram runs the shutdown step that the start-up registers (it
// frees the scene and closes the graphics and the level database), then ends the program with
// exit code 0 through rt::End. The event hook, the launcher, the main menu and the loading
// screen end the game through it.
#pragma once

namespace game {

using ShutDownFunction = void (*)();
// The shutdown step; null until the start-up sets it, and then QuitProgram only ends.
extern ShutDownFunction ShutDownStep;

[[noreturn]] void QuitProgram();

}  // namespace game
