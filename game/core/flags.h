// Named integer flags: the game's switches (display options, debug views, menu states).
//
// Every TFlag object is kept in one list of the type, in creation order; the operations called
// through any object (the game uses GameFlags) work on that whole list. Keys are stored in
// capitals and looked up in capitals, so lookups ignore letter case. Adding a key twice makes
// two flags: the first one answers Get, Switch and Cycle, Set changes both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/handles.h"

namespace game {

class TFlag {
 public:
  std::string Key;
  int Value = 0;

  // Appends the new flag to the type's list (Key "", Value 0).
  TFlag();
  // Takes the flag out of the list.
  ~TFlag();
  TFlag(const TFlag&) = delete;
  TFlag& operator=(const TFlag&) = delete;

  // Adds a new flag with the key in capitals; no test for an existing key. Returns 0.
  int Add(std::string_view key, int value);
  // Shows the entity when Get(key) != 0, else hides it. Returns 0.
  int Check(std::string_view key, engine::Entity entity);
  // Sets every flag of the key. Returns 0.
  int Set(std::string_view key, int value);
  // The first flag of the key becomes 1 - Value; logs "Flag <key> switched to <value>" with the
  // key as given. Returns the new value, or 0 (and no line) for an unknown key.
  int Switch(std::string_view key);
  // The first flag of the key becomes (Value + 1) modulo n, never negative; n = 0 leaves the
  // value. Logs "Flag <key> cycled to <value>". Returns the new value, or 0 for an unknown key.
  int Cycle(std::string_view key, int n);
  // Value of the first flag of the key; 0 when there is none.
  static int Get(std::string_view key);

  // Every flag in creation order.
  static const std::vector<TFlag*>& All();
  // For tests: forgets every flag made by Add, so a test starts from the objects alone.
  static void RemoveAddedFlags();
};

// The object through which the game calls the flag operations.
extern TFlag GameFlags;

// Adds the game's 24 flags with their start values, in the start-up's order.
void AddDefaultFlags();

}  // namespace game
