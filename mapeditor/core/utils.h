// Small text and number helpers of the editor and its export, and the export's progress
// counter. The regular expressions are in mapeditor/core/regex.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

std::string JoinStrings(const std::vector<std::string>& parts);
// Puts the separator in front of every third character from the right, never in front of
// the first: ("1234567", ".") -> "1.234.567".
std::string GroupDigits(std::string_view text, std::string_view separator);
std::string FormatThousands(int value);
std::string StripDigits(std::string_view text);
std::string StripDoubleZero(std::string_view text);
// The first three comma-separated integers; missing or non-numeric parts count as 0.
std::array<int, 3> ParseRgb(std::string_view text);
// An angle in [0, 360).
float WrapAngle(float degrees);
// Maps value from [fromLow, fromHigh] onto [toLow, toHigh]; with clamp the result stays inside
// the target range (either order). An empty source range gives toLow.
float RemapRange(float value, float fromLow, float fromHigh, float toLow, float toHigh, int clamp);

// Progress of a running export: the bar is set to total / max at most every 100 ms.
struct ExportProgress {
  int ExportProgressTotal = 0;
  float ExportProgressMax = 0;
  int64_t ExportProgressNext = 0;
  std::function<void(float)> SetBar;  // sets the progress bar's value, 0 to 1
};
// Adds amount to the total; when the millisecond clock is past the next update time, sets the
// bar (a max of 0 or less shows 0) and schedules the next update 100 ms on.
void AdvanceProgress(ExportProgress& progress, int amount);

int DoNothingA();
int DoNothingB();

}  // namespace editor
