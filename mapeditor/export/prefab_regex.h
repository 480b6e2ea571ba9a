// The five patterns of prefab placement, compiled once on bytes (8-bit, no UTF check) with the
// editor's settings: caseless, multi-line, line feed as newline. Every search runs under a
// match limit; any error of the expression layer becomes an ExportFailure whose text starts
// with "Error : ".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace editor {

enum class PrefabPattern { FuncGroup, Brush, BrushCount, FuncBrush, Entity };

// One match: the whole match and its groups as offsets into the searched text (npos when a
// group did not take part).
struct PatternMatch {
  size_t begin = 0, end = 0;
  std::vector<std::pair<size_t, size_t>> groups;  // index 0 is group 1
  std::string_view Group(std::string_view text, size_t n) const;
};

inline constexpr uint32_t kDefaultMatchLimit = 10'000'000;

// The successive matches of pattern in text, each search starting at the end of the previous
// one (one byte further after an empty match). Throws ExportFailure on an expression error.
std::vector<PatternMatch> FindAll(PrefabPattern pattern, std::string_view text,
                                  uint32_t matchLimit = kDefaultMatchLimit);
// The first match from offset start, or false. Throws ExportFailure on an expression error.
bool FindFirst(PrefabPattern pattern, std::string_view text, size_t start, PatternMatch& match,
               uint32_t matchLimit = kDefaultMatchLimit);

}  // namespace editor
