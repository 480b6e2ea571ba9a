/*
 * Runs the prefab patterns over byte text with PCRE2 and reports matches as offsets. FindAll
 * repeats FindFirst, which takes the compiled pattern from Get, matches with data and a context of
 * its own, and copies the offsets into a PatternMatch. Since that holds no text, Group must be
 * given the same text that was searched. The compiled table is the only state kept between calls;
 * it is built on first use.
 */
#include "mapeditor/export/prefab_regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "mapeditor/core/utils.h"

namespace editor {

namespace {

// Get indexes its table by enum value, so the order here must stay that of PrefabPattern. The dot
// stops at a line feed, so (.*?) crosses line borders only in the joined form, where # stands for
// them.
constexpr std::array<const char*, 5> kPatterns = {
    R"(\{\#"classname" "func_group"\#(.*?)\}\#\}\#\/\/\s[entity])",
    R"(\/\/ brush (.*?)\#(.*?)\})",
    R"(\/\/ [brush [0-9]]*)",
    R"((\{\#"classname" "func_brush"\#(.*?)\}\#\}\#)\/\/\s[entity])",
    R"(\/\/ entity (.*?)\#(.*?)\})",
};

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
    return "regular expression error";
  return reinterpret_cast<const char*>(buffer);
}

[[noreturn]] void Fail(int code) {
  throw ExportFailure("Error : " + ErrorText(code));
}

struct Compiled {
  pcre2_code* code = nullptr;
  int error = 0;
};

// A pattern that fails to compile does not throw here: its error code stays in the table and
// FindFirst throws it, so the other patterns keep working.
const Compiled& Get(PrefabPattern p) {
  static std::array<Compiled, 5> table;
  static std::once_flag once;
  std::call_once(once, [] {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    for (size_t i = 0; i < kPatterns.size(); ++i) {
      PCRE2_SIZE offset = 0;
      table[i].code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPatterns[i]), PCRE2_ZERO_TERMINATED,
                                    PCRE2_CASELESS | PCRE2_MULTILINE, &table[i].error, &offset, context);
      // Compiled to machine code where the library can; pcre2_match then runs the JIT code
      // (with the same match limit) and falls back to the interpreter otherwise.
      if (table[i].code != nullptr)
        (void)pcre2_jit_compile(table[i].code, PCRE2_JIT_COMPLETE);
    }
    pcre2_compile_context_free(context);
  });
  return table[static_cast<size_t>(p)];
}

struct DataFree {
  void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};
struct ContextFree {
  void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};

}  // namespace

std::string_view PatternMatch::Group(std::string_view text, size_t n) const {
  if (n == 0)
    return text.substr(begin, end - begin);
  if (n > groups.size() || groups[n - 1].first == std::string_view::npos)
    return {};
  return text.substr(groups[n - 1].first, groups[n - 1].second - groups[n - 1].first);
}

bool FindFirst(PrefabPattern pattern, std::string_view text, size_t start, PatternMatch& match,
               uint32_t matchLimit) {
  const Compiled& c = Get(pattern);
  if (c.code == nullptr)
    Fail(c.error);
  // Sized from the pattern, so there is one pair for the whole match and one per group, and rc
  // cannot be 0 (too few pairs).
  std::unique_ptr<pcre2_match_data, DataFree> data(pcre2_match_data_create_from_pattern(c.code, nullptr));
  std::unique_ptr<pcre2_match_context, ContextFree> context(pcre2_match_context_create(nullptr));
  pcre2_set_match_limit(context.get(), matchLimit);
  const int rc = pcre2_match(c.code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                             data.get(), context.get());
  if (rc == PCRE2_ERROR_NOMATCH)
    return false;
  // Running into matchLimit also gives a negative code, so it throws rather than passing for "no
  // match".
  if (rc < 0)
    Fail(rc);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
  const uint32_t pairs = pcre2_get_ovector_count(data.get());
  match.begin = ov[0];
  match.end = ov[1];
  match.groups.clear();
  for (uint32_t g = 1; g < pairs; ++g) {
    // rc is the highest group that took part plus 1: with two groups and rc 2, group 2 gets npos.
    if (static_cast<int>(g) < rc && ov[2 * g] != PCRE2_UNSET)
      match.groups.emplace_back(ov[2 * g], ov[2 * g + 1]);
    else
      match.groups.emplace_back(std::string_view::npos, std::string_view::npos);
  }
  return true;
}

std::vector<PatternMatch> FindAll(PrefabPattern pattern, std::string_view text, uint32_t matchLimit) {
  std::vector<PatternMatch> out;
  size_t start = 0;
  PatternMatch m;
  while (start <= text.size() && FindFirst(pattern, text, start, m, matchLimit)) {
    out.push_back(m);
    // An empty match at 7 restarts at 8; restarting at 7 would find it again without end.
    start = m.end > m.begin ? m.end : m.end + 1;
  }
  return out;
}

}  // namespace editor
