/*
 * Stateless text and number helpers, plus a progress counter whose state lives in the caller's
 * struct. Number parsing, number formatting and the millisecond clock come from the runtime, so
 * replacing the clock source there also controls how often the bar moves.
 */
#include "mapeditor/core/utils.h"

#include <algorithm>
#include <cmath>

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
    // The i > 0 test keeps a separator from leading the result: "123456" gets one after the 4 is
    // placed, none after the 1.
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

// Pairs are taken from the left, so a run of zeros vanishes when its length is even and leaves one
// zero when odd.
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
  // After a trailing comma start equals text.size(), where substr still gives an empty view: "1,"
  // reads an empty second part.
  for (int k = 0; k < 3 && start <= text.size(); ++k) {
    size_t comma = text.find(',', start);
    std::string_view part =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    rgb[k] = rt::ToInt(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return rgb;
}

float WrapAngle(float degrees) {
  float turns = degrees / 360.0f;
  // floor rounds towards minus infinity, so -90 gives -0.25 + 1 = 0.75 of a turn, or 270.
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

void AdvanceProgress(ExportProgress& progress, int amount) {
  // Added before the time check, so amounts from calls that skip the bar still show at its next
  // update.
  progress.ExportProgressTotal += amount;
  int64_t now = rt::Millisecs();
  if (now > progress.ExportProgressNext) {
    float value = progress.ExportProgressMax > 0
                      ? static_cast<float>(progress.ExportProgressTotal * 1.0 /
                                           static_cast<double>(progress.ExportProgressMax))
                      : 0.0f;
    if (progress.SetBar) progress.SetBar(value);
    progress.ExportProgressNext = now + 100;
  }
}

int DoNothingA() { return 0; }
int DoNothingB() { return 0; }

}  // namespace editor
