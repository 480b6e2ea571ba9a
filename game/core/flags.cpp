/*
 * Keeps named integers in one process-wide list that TFlag objects join in their constructor and
 * leave in their destructor. Lookups scan the list from the oldest flag, comparing capitals. Flags
 * made by Add are owned by a second list beside it, while other TFlag objects, GameFlags among
 * them, belong to whoever declared them. Nothing here takes a lock, so callers on several threads
 * would need their own.
 */
#include "game/core/flags.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/engine.h"
#include "game/core/log.h"

namespace game {
namespace {

struct FlagList {
  std::vector<TFlag*> all;
  // Flags made by Add; declared after `all` so that they leave it before it is destroyed.
  std::vector<std::unique_ptr<TFlag>> added;
};

FlagList& List() {
  // Built on first use, which is inside the constructor of the first TFlag. It therefore exists
  // before GameFlags is complete and is destroyed after it, so ~TFlag can still reach the list at
  // exit.
  static FlagList list;
  return list;
}

std::string Capitals(std::string_view key) {
  std::string out(key);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

TFlag* FindFirst(std::string_view key) {
  const std::string wanted = Capitals(key);
  for (TFlag* flag : List().all) {
    // Only the searched key is converted here. A Key assigned directly must already be in
    // capitals, or no lookup finds it.
    if (flag->Key == wanted) return flag;
  }
  return nullptr;
}

// Flag values wrap around on overflow instead of being undefined.
int Wrap(int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); }

}  // namespace

TFlag GameFlags;

TFlag::TFlag() { List().all.push_back(this); }

TFlag::~TFlag() {
  auto& all = List().all;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int TFlag::Add(std::string_view key, int value) {
  auto flag = std::make_unique<TFlag>();
  flag->Key = Capitals(key);
  flag->Value = value;
  List().added.push_back(std::move(flag));
  return 0;
}

int TFlag::Check(std::string_view key, engine::Entity entity) {
  if (Get(key) != 0) {
    engine::ShowEntity(entity);
  } else {
    engine::HideEntity(entity);
  }
  return 0;
}

int TFlag::Set(std::string_view key, int value) {
  const std::string wanted = Capitals(key);
  for (TFlag* flag : List().all) {
    if (flag->Key == wanted) flag->Value = value;
  }
  return 0;
}

int TFlag::Switch(std::string_view key) {
  TFlag* flag = FindFirst(key);
  if (flag == nullptr) return 0;
  // The subtraction runs in 64 bits because 1 - (-2147483648) = 2147483649 does not fit an int;
  // Wrap turns it into -2147483647.
  flag->Value = Wrap(int64_t{1} - flag->Value);
  WriteLog("Flag " + std::string(key) + " switched to " + std::to_string(flag->Value));
  return flag->Value;
}

int TFlag::Cycle(std::string_view key, int n) {
  TFlag* flag = FindFirst(key);
  if (flag == nullptr) return 0;
  if (n != 0) {
    const int64_t divisor = n < 0 ? -int64_t{n} : int64_t{n};
    int64_t next = (int64_t{flag->Value} + 1) % divisor;
    // In C++ the remainder takes the sign of the dividend: Value -5 with n = 3 gives -4 % 3 = -1,
    // and adding 3 makes it 2.
    if (next < 0) next += divisor;
    flag->Value = static_cast<int>(next);
  }
  WriteLog("Flag " + std::string(key) + " cycled to " + std::to_string(flag->Value));
  return flag->Value;
}

int TFlag::Get(std::string_view key) {
  const TFlag* flag = FindFirst(key);
  return flag ? flag->Value : 0;
}

const std::vector<TFlag*>& TFlag::All() { return List().all; }

// Destroying the owned flags runs ~TFlag, which takes each one out of the shared list. Pointers to
// them taken from All() dangle afterwards.
void TFlag::RemoveAddedFlags() { List().added.clear(); }

void AddDefaultFlags() {
  struct Default {
    const char* key;
    int value;
  };
  static constexpr Default kDefaults[] = {
      {"DEBUG", 0},     {"VSYNC", 1},       {"DELAY", 0},       {"WIREFRAME", 0}, {"GUI", 1},
      {"CURSOR", 1},    {"FPS", 1},         {"SUSPEND", 0},     {"QUALITY", 1},   {"SHADERMODE", 0},
      {"MODELMODE", 0}, {"LIGHTSWITCH", 1}, {"MOUSELOOK", 0},   {"FOG", 1},       {"LIGHTNING", 0},
      {"BUMPMODE", 1},  {"SPECMODE", 1},    {"DEBUGLIGHTS", 0}, {"SSAO", 1},      {"MAINMENU", 0},
      {"SCROLL", 0},    {"MINIMAP", 0},     {"COMPASS", 0},     {"VISITED", 0},
  };
  for (const Default& d : kDefaults) GameFlags.Add(d.key, d.value);
}

}  // namespace game
