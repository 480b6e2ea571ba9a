/*
 * Turns the raw entities lump into typed records in two stages. ParseEntityBlocks cuts out each
 * block and rewrites it as key=value lines with "*" in place of spaces. GetEntityValues then folds
 * the umlauts and looks up each key by text search, using GetKeyValue for raw values and
 * GetKeyText where spaces and quotes must be restored. Both stages have to agree on the "*" and
 * "=" marks.
 */
#include "game/map/entities.h"

#include <cmath>

#include "game/toolbox/maths.h"
#include "runtime/core/text.h"

namespace game {

namespace {

// The three "*"-separated parts of a key's value; missing parts are empty.
std::vector<std::string> SplitStars(const std::string& value) {
  // "-64*128*24" gives "-64", "128" and "24". The padding lets callers index parts 0 to 2 without
  // checking the count.
  std::vector<std::string> parts;
  for (const std::string_view part : rt::Split(value, "*")) parts.emplace_back(part);
  while (parts.size() < 3) parts.emplace_back();
  return parts;
}

}  // namespace

int ScanInteger(std::string_view text) { return rt::ToInt(text); }

// Rounds toward zero: 2.7 gives 2 and -2.7 gives -2.
float TruncateFloat(float f) { return f >= 0 ? std::floor(f) : std::ceil(f); }

std::string GetTextBetween(std::string_view text, std::string_view start, std::string_view end, int from) {
  // Turns the 1-based position into an offset; 1 and anything lower mean the start of the text.
  const size_t searchFrom = from > 1 ? size_t(from - 1) : 0;
  if (searchFrom > text.size()) return "";
  const size_t s = text.find(start, searchFrom);
  if (s == std::string_view::npos) return "";
  const size_t p = s + start.size();
  const size_t q = text.find(end, p);
  // Without an end marker the rest of the text is taken. The last key of a block relies on this,
  // because ParseEntityBlocks cuts off its line feed.
  return std::string(text.substr(p, q == std::string_view::npos ? std::string_view::npos : q - p));
}

std::string GetKeyValue(std::string_view key, std::string_view text) {
  if (text.find(key) == std::string_view::npos) return "";
  return GetTextBetween(text, key, "\n", 1);
}

// Undoes the block rewriting for readable text: "Say*'hi'" comes back as Say "hi". A star typed in
// the map also becomes a space.
std::string GetKeyText(std::string_view key, std::string_view text) {
  std::string copy(text);
  for (char& c : copy) {
    if (c == '*') c = ' ';
    if (c == '\'') c = '"';
  }
  const size_t k = copy.find(key);
  if (k == std::string::npos) return "";
  const size_t p = k + key.size();
  const size_t q = copy.find('\n', p);
  // The trimming below compares bytes as unsigned; as signed characters, Latin-1 letters such as
  // E4 would be negative and be stripped like white space.
  std::string_view value =
      std::string_view(copy).substr(p, q == std::string::npos ? std::string::npos : q - p);
  while (!value.empty() && uint8_t(value.front()) <= 32) value.remove_prefix(1);
  while (!value.empty() && uint8_t(value.back()) <= 32) value.remove_suffix(1);
  return std::string(value);
}

std::string ConvertUtf8Umlauts(std::string_view text) {
  static constexpr struct {
    char second;
    char result;
  } kPairs[] = {{'\xA4', '\xE4'}, {'\x84', '\xC4'}, {'\xB6', '\xF6'}, {'\x96', '\xD6'},
                {'\xBC', '\xFC'}, {'\x9C', '\xDC'}, {'\x9F', '\xDF'}};
  std::string out(text);
  for (const auto& pair : kPairs) {
    // The closing zero ends each array as a C string. The pair C3 A4, for example, becomes the
    // single byte E4.
    const char from[] = {'\xC3', pair.second, 0};
    const char to[] = {pair.result, 0};
    out = rt::ReplaceAll(out, from, to);
  }
  return out;
}

std::vector<std::string> ParseEntityBlocks(std::span<const uint8_t> lump) {
  std::vector<std::string> blocks;
  // Written as i + 2 < size because size - 2 would wrap around for a lump shorter than two bytes.
  for (size_t i = 0; i + 2 < lump.size(); ++i) {
    if (lump[i] != '{' || lump[i + 1] != '\n' || lump[i + 2] != '"') continue;
    const size_t start = i + 2;
    size_t stop = start;
    while (stop < lump.size() && lump[stop] != '}') ++stop;
    std::string text(reinterpret_cast<const char*>(lump.data() + start), stop - start);
    // Drops the final quote and line feed before the brace; a shorter text becomes empty.
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    // The separator must be replaced while quotes and spaces still exist. The line "origin" "0 8
    // 16" becomes origin=0*8*16 after the steps below.
    text = rt::ReplaceAll(text, "\" \"", "=");
    for (char& c : text) {
      if (c == ' ') c = '*';
    }
    std::erase(text, '"');
    std::erase(text, ';');
    blocks.push_back(std::move(text));
  }
  return blocks;
}

TBSPentities GetEntityValues(std::string_view block) {
  TBSPentities e;
  e.angle = 0;
  // Folding comes first so that every character is one byte when the text fields are converted
  // from Latin-1 to UTF-8.
  const std::string text = ConvertUtf8Umlauts(block);
  auto kv = [&](std::string_view key) { return GetKeyValue(key, text); };
  auto kt = [&](std::string_view key) { return rt::Latin1ToUtf8(GetKeyText(key, text)); };
  e.ClassName = rt::Latin1ToUtf8(kv("classname="));
  e.Scale = rt::ScanReal(kv("modelscale="));
  e.model = kt("model=");
  e.targetname = rt::Latin1ToUtf8(kv("targetname="));
  e.target = rt::Latin1ToUtf8(kv("target="));
  e.targetmap = rt::Latin1ToUtf8(kv("targetmap="));
  e.pressed = ScanInteger(kv("pressed="));
  e.spawnflags = ScanInteger(kv("spawnflags="));
  e.angle = rt::ScanReal(kv("angle="));
  e.gold = rt::ScanReal(kv("gold="));
  e.items = kt("items=");
  e.health = rt::ScanReal(kv("health="));
  e.textmessage = kt("text=");
  e.questiontext = kt("questiontext=");
  e.questionyes = kt("questionyes=");
  e.questionno = kt("questionno=");
  e.lightradius = ScanInteger(kv("light="));
  e.shadow = ScanInteger(kv("_cs="));

  // A missing or zero modelscale means normal size.
  if (e.Scale == 0) e.Scale = 1;
  if (text.find("angle=") != std::string::npos) {
    e.angle = rt::ScanReal(kv("angle="));
    e.yaw = e.angle;
  }
  // The file's second and third coordinates swap places: 10*20*30 gives x 10, y 30, z 20. When
  // both keys exist, position= wins because it is handled last.
  for (std::string_view key : {"origin=", "position="}) {
    if (text.find(key) == std::string::npos) continue;
    const auto p = SplitStars(GetTextBetween(text, key, "\n", 1));
    e.x = std::floor(rt::ScanReal(p[0]));
    e.y = std::floor(rt::ScanReal(p[2]));
    e.z = std::floor(rt::ScanReal(p[1]));
  }
  if (text.find("_color=") != std::string::npos) {
    const auto c = SplitStars(GetTextBetween(text, "_color=", "\n", 1));
    // Colour parts are scaled from 0..1 to 0..255 and cut, so 0.5 gives 127.
    e.r = SaturatingTrunc(double(TruncateFloat(rt::ScanReal(c[0]) * 255.0f)));
    e.g = SaturatingTrunc(double(TruncateFloat(rt::ScanReal(c[1]) * 255.0f)));
    e.b = SaturatingTrunc(double(TruncateFloat(rt::ScanReal(c[2]) * 255.0f)));
  }
  if (text.find("angles=") != std::string::npos) {
    const auto p = SplitStars(GetTextBetween(text, "angles=", "\n", 1));
    // The third part sets the pitch and the negated first part the roll: a third part of 90 gives
    // pitch 270, and 0 gives 0 rather than 360. Yaw comes from angle= above.
    e.pitch = std::fmod(360.0f - rt::ScanReal(p[2]), 360.0f);
    e.roll = -rt::ScanReal(p[0]);
  }
  return e;
}

}  // namespace game
