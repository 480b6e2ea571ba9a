// dungeon: the game program.
#include <string>
#include <vector>

#include "game/app/startup.h"

// Moves to the program folder, runs the game and shuts it down before returning its code.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  game::ChangeToProgramFolder();
  const int code = game::Main(args);
  game::ShutDownGame();
  return code;
}
