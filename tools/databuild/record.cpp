// The written-file record: reading it line by line (broken lines left out) and writing it.
#include "tools/databuild/record.h"

#include <charconv>
#include <optional>
#include <vector>

namespace databuild {
namespace {

// Upper-case A-F fails too, so an accepted digest has one spelling and can be compared as plain
// text.
bool IsMd5(std::string_view text) {
  if (text.size() != 32) return false;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The whole text must be one decimal number. from_chars stops at the first other character, so the
// end pointer is checked as well: "12x" would otherwise pass as 12. A value too large for 64 bits
// comes back as an error and is refused.
std::optional<int64_t> Number(std::string_view text, bool mayBeNegative) {
  if (text.empty() || (text[0] == '-' && !mayBeNegative) || text[0] == '+') return std::nullopt;
  int64_t value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Cuts five fields, each ended by one blank, and takes the rest as the path: in "<md5> 5 -7 5 9 a
// b.png" the path is "a b.png". Two blanks in a row make an empty field, which IsMd5 or Number
// then refuses.
std::optional<std::pair<std::string, WrittenFile>> ParseLine(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (fields.size() < 5) {
    const size_t blank = line.find(' ', at);
    if (blank == std::string_view::npos) return std::nullopt;
    fields.push_back(line.substr(at, blank - at));
    at = blank + 1;
  }
  const std::string_view path = line.substr(at);
  if (path.empty() || !IsMd5(fields[0])) return std::nullopt;
  const auto size = Number(fields[1], false), time = Number(fields[2], true);
  const auto shippedSize = Number(fields[3], false), shippedTime = Number(fields[4], true);
  if (!size || !time || !shippedSize || !shippedTime) return std::nullopt;
  return std::pair{std::string(path),
                   WrittenFile{std::string(fields[0]), *size, *time, *shippedSize, *shippedTime}};
}

}  // namespace

WrittenRecord ParseRecord(std::string_view text) {
  WrittenRecord record;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // The last line may lack its newline. Then end is npos, and npos + 1 would wrap to 0 and hand
    // back the same text forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // When a path occurs twice, the later line wins.
    if (auto entry = ParseLine(line))
      record.insert_or_assign(std::move(entry->first), std::move(entry->second));
  }
  return record;
}

// The map keeps its paths sorted, so equal records give the same text.
std::string FormatRecord(const WrittenRecord& record) {
  std::string text;
  for (const auto& [path, file] : record) {
    if (path.find('\n') != std::string::npos) continue;  // could not be read back
    text += file.md5 + ' ' + std::to_string(file.size) + ' ' + std::to_string(file.time) + ' ' +
            std::to_string(file.shippedSize) + ' ' + std::to_string(file.shippedTime) + ' ' + path + '\n';
  }
  return text;
}

}  // namespace databuild
