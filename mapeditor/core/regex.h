// The regular expressions of the editor and its export. A Regex is compiled once, on bytes
// (8-bit, no UTF check: a Latin-1 byte is one character), caseless and multi-line, with line
// feed as the only newline; greedy unless marked lazy, "." not matching a line end. Every
// search runs under a match limit. RegexMatchGroup and RegexCountMatches take pattern texts
// and keep each pattern compiled after its first use.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pcre2_real_code_8;

namespace editor {

// Raised when the expression layer reports an error (a pattern that does not compile, a
// search past its match limit); its text starts with "Error : ". Stops an export.
class ExportFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The library's own default: searches that stay under it give the same results as without.
inline constexpr uint32_t kDefaultMatchLimit = 10'000'000;

// One match: the whole match and its groups as offsets into the searched text (npos when a
// group did not take part).
struct PatternMatch {
  size_t begin = 0, end = 0;
  std::vector<std::pair<size_t, size_t>> groups;  // index 0 is group 1
  std::string_view Group(std::string_view text, size_t n) const;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // The first match from offset start, or false. Throws ExportFailure on an expression error.
  bool FindFirst(std::string_view text, size_t start, PatternMatch& match,
                 uint32_t matchLimit = kDefaultMatchLimit) const;
  // The successive matches, each search starting at the end of the previous one (one byte
  // further after an empty match). Throws ExportFailure on an expression error.
  std::vector<PatternMatch> FindAll(std::string_view text, uint32_t matchLimit = kDefaultMatchLimit) const;

 private:
  pcre2_real_code_8* code_ = nullptr;
  int error_ = 0;  // the compile error when code_ is null
};

// The text of group `group` (0 the whole match) of the first match; "" when there is none, the
// pattern does not compile or the search fails.
std::string RegexMatchGroup(std::string_view text, std::string_view pattern, int group);
// The number of successive matches (as Regex::FindAll). On an expression error prints the
// error text ("Error : " + the message) and throws ExportFailure with that text.
int RegexCountMatches(std::string_view text, std::string_view pattern);

}  // namespace editor
