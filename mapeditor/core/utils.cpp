#include "mapeditor/core/utils.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "runtime/core/clock.h"
#include "runtime/core/text.h"

namespace editor {

std::string JoinStrings(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += p;
  return out;
}

std::string GroupDigits(std::string_view text, std::string_view separator) {
  std::string out;
  int count = 0;
  for (size_t i = text.size(); i-- > 0;) {
    out.insert(out.begin(), text[i]);
    ++count;
    if (count % 3 == 0 && i > 0) out.insert(0, separator);
  }
  return out;
}

std::string FormatThousands(int value) { return GroupDigits(rt::IntToString(value), "."); }

std::string StripDigits(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c < '0' || c > '9') out += c;
  return out;
}

std::string StripDoubleZero(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '0' && i + 1 < text.size() && text[i + 1] == '0') {
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::array<int, 3> ParseRgb(std::string_view text) {
  std::array<int, 3> rgb{0, 0, 0};
  size_t start = 0;
  for (int k = 0; k < 3 && start <= text.size(); ++k) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    rgb[k] = rt::ToInt(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return rgb;
}

float WrapAngle(float degrees) {
  float turns = degrees / 360.0f;
  float wrapped = (turns - std::floor(turns)) * 360.0f;
  // A tiny negative angle rounds up to a whole turn; keep the result inside [0, 360).
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

float RemapRange(float value, float fromLow, float fromHigh, float toLow, float toHigh, int clamp) {
  if (fromHigh == fromLow) return toLow;
  float r = toLow + (value - fromLow) / (fromHigh - fromLow) * (toHigh - toLow);
  if (clamp) {
    float lo = std::min(toLow, toHigh);
    float hi = std::max(toLow, toHigh);
    if (r < lo) r = lo;
    if (r > hi) r = hi;
  }
  return r;
}

namespace {

struct CodeFree {
  void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};
struct DataFree {
  void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};
using Code = std::unique_ptr<pcre2_code, CodeFree>;
using MatchData = std::unique_ptr<pcre2_match_data, DataFree>;

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "regular expression error";
  return reinterpret_cast<const char*>(buffer);
}

// Compiles on bytes, caseless and multi-line; the error code and message on failure.
Code Compile(std::string_view pattern, std::string* error) {
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);
  Code compiled(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_CASELESS | PCRE2_MULTILINE, &code, &offset, context));
  pcre2_compile_context_free(context);
  if (!compiled && error) *error = ErrorText(code);
  return compiled;
}

}  // namespace

std::string RegexMatchGroup(std::string_view text, std::string_view pattern, int group) {
  Code code = Compile(pattern, nullptr);
  if (!code || group < 0) return "";
  MatchData data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                       data.get(), nullptr);
  if (rc <= 0 || group >= rc) return "";
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
  if (ov[2 * group] == PCRE2_UNSET) return "";
  return std::string(text.substr(ov[2 * group], ov[2 * group + 1] - ov[2 * group]));
}

int RegexCountMatches(std::string_view text, std::string_view pattern) {
  std::string error;
  Code code = Compile(pattern, &error);
  auto fail = [](const std::string& message) {
    std::printf("Error : %s\n", message.c_str());
    std::fflush(stdout);
    throw ExportFailure(message);
  };
  if (!code) fail(error);
  MatchData data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
  int count = 0;
  PCRE2_SIZE start = 0;
  while (start <= text.size()) {
    int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start,
                         0, data.get(), nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) fail(ErrorText(rc));
    ++count;
    PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    // An empty match would find itself again: step one byte on.
    start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
  }
  return count;
}

void AdvanceProgress(ExportProgress& progress, int amount) {
  progress.ExportProgressTotal += amount;
  int64_t now = rt::Millisecs();
  if (now > progress.ExportProgressNext) {
    float value = progress.ExportProgressMax > 0
                      ? static_cast<float>(progress.ExportProgressTotal * 1.0 / static_cast<double>(progress.ExportProgressMax))
                      : 0.0f;
    if (progress.SetBar) progress.SetBar(value);
    progress.ExportProgressNext = now + 100;
  }
}

int DoNothingA() { return 0; }
int DoNothingB() { return 0; }

}  // namespace editor
