// Map entities: the text rules that cut the entities lump into blocks and turn each block into a
// TBSPentities record, the key and number rules they use. The general text helpers (padding,
// replacing, "real" scanning, Latin-1 to UTF-8) are the runtime's (runtime/core/text.h).
//
// The lump is 8-bit text: every byte is one character (Latin-1) while it is parsed; the UTF-8
// forms of the German umlauts are then folded into single characters. The text fields of a
// record are handed out as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct TBSPentities {
  std::string ClassName;
  std::string targetname;
  int pressed = 0;
  std::string target;
  std::string targetmap;
  int spawnflags = 0;
  float angle = 0;
  float pitch = 0;
  float yaw = 0;
  float roll = 0;
  float x = 0;
  float y = 0;
  float z = 0;
  int r = 0;
  int g = 0;
  int b = 0;
  std::string category;
  int entity = 0;
  std::string model;
  float Scale = 0;
  int flare = 0;
  float flarescale = 0;
  int flaresize = 0;
  float Alpha = 0;
  float gold = 0;
  int opened = 0;
  int looted = 0;
  std::string items;
  float health = 0;
  std::string textmessage;
  std::string questiontext;
  std::string questionyes;
  std::string questionno;
  int modelswitch = 0;
  int light = 0;
  int lightradius = 0;
  float lms = 0;
  float l1 = 0;
  float l2 = 0;
  float l3 = 0;
  int moving = 0;
  int shadow = 0;
  int animframe = 0;
  int animtimer = 0;
};

// "integer": the runtime's conversion (leading white space, optional sign, decimal digits, "$"
// base 16, "%" base 2, up to the first other character; 0 without digits).
int ScanInteger(std::string_view text);

float TruncateFloat(float f);
// 1-based: the text after the first start marker at or after position from, up to the next end
// marker (or the end of the text).
std::string GetTextBetween(std::string_view text, std::string_view start, std::string_view end, int from);
std::string GetKeyValue(std::string_view key, std::string_view text);
std::string GetKeyText(std::string_view key, std::string_view text);
// Folds the seven two-byte UTF-8 umlaut forms (Latin-1 characters) into one character each.
std::string ConvertUtf8Umlauts(std::string_view text);

// The block texts of the entities lump: each block found at "{", line feed, quote, cut at the
// next "}", its last two characters dropped, and rewritten into key=value lines.
std::vector<std::string> ParseEntityBlocks(std::span<const uint8_t> lump);
// One record from a block text.
TBSPentities GetEntityValues(std::string_view text);

}  // namespace game
