/*
 * Runs patterns through PCRE2: the constructor compiles a pattern or keeps its error code,
 * FindFirst runs one search and turns the library's byte offsets into a PatternMatch, and FindAll
 * repeats that along the text. A pattern that does not compile raises nothing until its first
 * search. The two free functions share a process-wide cache of compiled patterns and part ways on
 * errors: RegexMatchGroup answers with an empty string, RegexCountMatches prints the message and
 * rethrows.
 */
#include "mapeditor/core/regex.h"

// Has to be defined before pcre2.h, which uses it to map the plain pcre2_ names to the 8-bit
// functions and types.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace editor {

namespace {

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "regular expression error";
  return reinterpret_cast<const char*>(buffer);
}

[[noreturn]] void Fail(int code) { throw ExportFailure("Error : " + ErrorText(code)); }

struct DataFree {
  void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};
struct ContextFree {
  void operator()(pcre2_match_context* c) const { pcre2_match_context_free(c); }
};

// The patterns given as text, each compiled on its first use and kept.
const Regex& Cached(std::string_view pattern) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<Regex>, std::less<>> cache;
  // The lock covers lookup and insertion, not the searches. The returned reference stays valid
  // afterwards because entries are never erased. A pattern that fails to compile is kept too, so
  // it is not compiled again.
  const std::lock_guard lock(mutex);
  auto it = cache.find(pattern);
  if (it == cache.end()) it = cache.emplace(std::string(pattern), std::make_unique<Regex>(pattern)).first;
  return *it->second;
}

}  // namespace

// Only offsets are stored, so text must be the same text that was searched. A group number past
// the last group gives an empty view, as does a group that took no part.
std::string_view PatternMatch::Group(std::string_view text, size_t n) const {
  if (n == 0) return text.substr(begin, end - begin);
  if (n > groups.size() || groups[n - 1].first == std::string_view::npos) return {};
  return text.substr(groups[n - 1].first, groups[n - 1].second - groups[n - 1].first);
}

Regex::Regex(std::string_view pattern) {
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  PCRE2_SIZE offset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                        PCRE2_CASELESS | PCRE2_MULTILINE, &error_, &offset, context);
  pcre2_compile_context_free(context);
  // Compiled to machine code where the library can; pcre2_match then runs the JIT code (with
  // the same match limit) and falls back to the interpreter otherwise.
  if (code_ != nullptr) (void)pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
}

Regex::~Regex() { pcre2_code_free(code_); }

bool Regex::FindFirst(std::string_view text, size_t start, PatternMatch& match, uint32_t matchLimit) const {
  if (code_ == nullptr) Fail(error_);
  std::unique_ptr<pcre2_match_data, DataFree> data(pcre2_match_data_create_from_pattern(code_, nullptr));
  std::unique_ptr<pcre2_match_context, ContextFree> context(pcre2_match_context_create(nullptr));
  pcre2_set_match_limit(context.get(), matchLimit);
  const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0,
                             data.get(), context.get());
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) Fail(rc);
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
  const uint32_t pairs = pcre2_get_ovector_count(data.get());
  match.begin = ov[0];
  match.end = ov[1];
  match.groups.clear();
  for (uint32_t g = 1; g < pairs; ++g) {
    // rc is one more than the highest group that took part: with three groups and rc 2, groups 2
    // and 3 get npos, so the vector still has one entry per group of the pattern.
    if (static_cast<int>(g) < rc && ov[2 * g] != PCRE2_UNSET) {
      match.groups.emplace_back(ov[2 * g], ov[2 * g + 1]);
    } else {
      match.groups.emplace_back(std::string_view::npos, std::string_view::npos);
    }
  }
  return true;
}

std::vector<PatternMatch> Regex::FindAll(std::string_view text, uint32_t matchLimit) const {
  std::vector<PatternMatch> out;
  size_t start = 0;
  PatternMatch m;
  // start may equal the text size, so an empty match at the very end counts: "a*" on "b" matches
  // at 0 and at 1, then start becomes 2 and the loop ends.
  while (start <= text.size() && FindFirst(text, start, m, matchLimit)) {
    out.push_back(m);
    // An empty match would find itself again: step one byte on.
    start = m.end > m.begin ? m.end : m.end + 1;
  }
  return out;
}

std::string RegexMatchGroup(std::string_view text, std::string_view pattern, int group) {
  if (group < 0) return "";
  PatternMatch m;
  try {
    if (!Cached(pattern).FindFirst(text, 0, m)) return "";
  } catch (const ExportFailure&) {
    return "";
  }
  return std::string(m.Group(text, static_cast<size_t>(group)));
}

int RegexCountMatches(std::string_view text, std::string_view pattern) {
  try {
    return static_cast<int>(Cached(pattern).FindAll(text).size());
  } catch (const ExportFailure& failure) {
    std::printf("%s\n", failure.what());
    std::fflush(stdout);
    throw;
  }
}

}  // namespace editor
