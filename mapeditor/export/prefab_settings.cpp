/*
 * Turns the lines of a settings text into the prefab texts of a PrefabTable. LoadPrefabSettings
 * finds and reads the settings file and hands its bytes to ApplyPrefabSettings, which maps the key
 * of a line to table fields and calls LoadPrefabFile for them. That looks the name up inside the
 * prefab folder and returns the bytes as they are or in the joined form. A prefab that cannot be
 * read costs only its own entry: it becomes "0", is reported on the console and listed in
 * unreadable, and reading goes on.
 */
#include "mapeditor/export/prefab_settings.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "runtime/core/paths.h"
#include "runtime/core/text.h"

namespace editor {

namespace {

namespace fs = std::filesystem;

// Takes an unsigned char so that bytes from 128 up, negative where char is signed, do not count as
// blanks. The CR of a CR LF ending is trimmed through this.
bool IsTrimmed(unsigned char c) { return c <= 32 || c == 127; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && IsTrimmed(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The lines are views into bytes, which must outlive them. "a\nb\n" gives "a" and "b"; empty input
// gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    const size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      // At least one line is always read; a final LF does not start another line.
      if (start < bytes.size() || lines.empty()) lines.push_back(bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec || size > kMaxPrefabFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  bytes.resize(static_cast<size_t>(size));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Cut to what was really read, in case the file became shorter after its size was taken.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

// The custom number of a key: its text with every "custom" removed, read as a decimal integer
// (blanks skipped, optional sign, digits up to the first other character, 0 without digits).
// nullopt when it lies outside the table.
std::optional<int> CustomNumber(const std::string& key) {
  const std::string rest = rt::RemoveAll(key, "custom");
  size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) negative = rest[i++] == '-';
  long long value = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
    value = value * 10 + (rest[i] - '0');
    // Checked at each digit, so value is at most 998 before the next step and a long row of digits
    // cannot overflow.
    if (value >= kPrefabCustomSlots) return std::nullopt;
  }
  // "-0" still counts as 0, while "-5" is refused.
  if (negative && value != 0) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

// Two lines "{" and " }" become "{#}#*****"; empty input becomes "#*****".
std::string JoinPrefabLines(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 8);
  for (std::string_view line : SplitLines(bytes)) {
    out += Trim(line);
    out += '#';
  }
  out += kPrefabEndMark;
  return out;
}

std::string LoadPrefabFile(const std::string& base, bool whole, const std::string& prefabFolder,
                           const ConsoleFn& console, std::vector<std::string>* unreadable) {
  const std::string path = base + ".map";
  std::string name =
      path.compare(0, prefabFolder.size(), prefabFolder) == 0 ? path.substr(prefabFolder.size()) : path;
  // A line such as "block=" leaves just the extension as name. It yields "0" without a console
  // line or an entry in unreadable.
  if (name == ".map") return "0";
  // Found whatever the case of its name, and only inside the prefab folder.
  const std::optional<std::string> found = rt::ResolveInRoot(prefabFolder, name);
  std::optional<std::string> bytes = found ? ReadRegularFile(*found) : std::nullopt;
  if (!bytes) {
    console("ERROR: Loading " + path);
    if (unreadable) unreadable->push_back(name);
    return "0";
  }
  if (whole) return *bytes;
  console("Loading Prefab: " + name);
  return JoinPrefabLines(*bytes);
}

void ApplyPrefabSettings(std::string_view text, const std::string& prefabFolder, PrefabTable& table,
                         const ConsoleFn& console) {
  // Fields that no line of the text names keep the empty string of this fresh table.
  table = PrefabTable{};
  struct Named {
    const char* key;
    std::vector<std::pair<const char*, std::string PrefabTable::*>> files;
  };
  using T = PrefabTable;
  // Maps a key to its files: the suffix goes between the given name and ".map", so "door=iron"
  // reads iron_X.map and iron_Y.map. The key must match exactly, including case; "door =iron" has
  // the key "door " and matches nothing.
  static const std::vector<Named> named = {
      {"door", {{"_X", &T::PREFAB_DOOR_X}, {"_Y", &T::PREFAB_DOOR_Y}}},
      {"secretdoor", {{"_X", &T::PREFAB_SECRETDOOR_X}, {"_Y", &T::PREFAB_SECRETDOOR_Y}}},
      {"stairup",
       {{"_N", &T::PREFAB_STAIR_UP_N},
        {"_E", &T::PREFAB_STAIR_UP_E},
        {"_S", &T::PREFAB_STAIR_UP_S},
        {"_W", &T::PREFAB_STAIR_UP_W}}},
      {"stairdown",
       {{"_N", &T::PREFAB_STAIR_DOWN_N},
        {"_E", &T::PREFAB_STAIR_DOWN_E},
        {"_S", &T::PREFAB_STAIR_DOWN_S},
        {"_W", &T::PREFAB_STAIR_DOWN_W}}},
      {"doortowall", {{"_X", &T::PREFAB_DOORTOWALL_X}, {"_Y", &T::PREFAB_DOORTOWALL_Y}}},
      {"block", {{"", &T::PREFAB_BLOCK}}},
      {"dig", {{"", &T::PREFAB_DIG}}},
      {"bookshelf", {{"", &T::PREFAB_BOOKSHELF}}},
      {"grave", {{"", &T::PREFAB_GRAVE}}},
      {"ceiling", {{"", &T::PREFAB_CEILING}}},
      {"column", {{"", &T::PREFAB_COLUMN}}},
      {"tree", {{"", &T::PREFAB_TREE}}},
      {"inn", {{"", &T::PREFAB_INN}}},
      {"well", {{"", &T::PREFAB_WELL}}},
  };
  int customCount = 0;
  for (std::string_view raw : SplitLines(text)) {
    const std::string_view line = Trim(raw);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key(line.substr(0, eq));
    std::string_view value = line.substr(eq + 1);
    // The value ends at a second "=", so "block=a=b" names "a".
    value = value.substr(0, value.find('='));
    // LoadPrefabFile appends ".map" itself; removing it here lets "stone" and "stone.map" name the
    // same file.
    const std::string base = prefabFolder + rt::RemoveAll(value, ".map");
    for (const Named& n : named) {
      if (key != n.key) continue;
      for (const auto& [suffix, field] : n.files)
        table.*field = LoadPrefabFile(base + suffix, false, prefabFolder, console, &table.unreadable);
    }
    // Any key containing "custom" counts, refused numbers included, so the count in the console
    // line can differ from the slot number.
    if (key.find("custom") != std::string::npos) {
      ++customCount;
      console("Loading Custom Prefab #" + std::to_string(customCount) + ": " + std::string(value));
      const std::optional<int> number = CustomNumber(key);
      if (!number) {
        console("ERROR: Custom prefab number out of range (0 to 998): " + key);
        continue;
      }
      table.PREFAB_CUSTOM[static_cast<size_t>(*number)] =
          LoadPrefabFile(base, true, prefabFolder, console, &table.unreadable);
      // Holds the number of the last accepted custom line, not how many there were: custom5
      // followed by custom2 leaves 2.
      table.PREFAB_CUSTOMS = *number;
    }
  }
}

bool LoadPrefabSettings(const std::string& path, const std::string& prefabFolder, PrefabTable& table,
                        const ConsoleFn& console) {
  const size_t slash = path.find_last_of("/\\");
  console("-----= PARSING " + (slash == std::string::npos ? path : path.substr(slash + 1)) +
          " PREFABS =-----");
  // Reset before the file is looked up, so that a missing file also leaves an empty table;
  // ApplyPrefabSettings resets again for those who call it directly.
  table = PrefabTable{};
  const std::optional<std::string> found = rt::ResolvePath(path);
  std::optional<std::string> bytes = found ? ReadRegularFile(*found) : std::nullopt;
  if (!bytes) return false;
  ApplyPrefabSettings(*bytes, prefabFolder, table, console);
  return true;
}

}  // namespace editor
