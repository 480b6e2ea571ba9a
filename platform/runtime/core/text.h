// Text and number conversions as the runtime does them, always in the C locale:
// text to int (leading blanks skipped, optional sign, "$" hex or "%" binary digits, reading
// stops at the first other character, 0 when there are no digits), text to floating point,
// and the texts of numbers (int in decimal, float as "%#.9g", double as "%#.17lg");
// dates and times as texts, from a replaceable wall clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// 32-bit result; digits past the range wrap around as 32-bit arithmetic does.
int ToInt(std::string_view text);
// The same rules with a 64-bit result.
int64_t ToLong(std::string_view text);
// Leading blanks skipped, then the longest decimal number ("1.5e3", "-.5", "inf"); 0 when none.
double ToDouble(std::string_view text);
float ToFloat(std::string_view text);

std::string IntToString(int64_t value);
std::string FloatToString(float value);    // "%#.9g": 1 -> "1.00000000", 0.25 -> "0.250000000"
std::string DoubleToString(double value);  // "%#.17lg"

// The wall clock behind CurrentDate and CurrentTime (nullptr restores the system clock).
void SetWallClockSource(std::function<std::time_t()> source);
std::time_t WallClock();
// Local time formatted by a strftime pattern in the C locale (English month names).
std::string FormatTime(const char* pattern, std::time_t when);
std::string CurrentDate();  // "%d %b %Y", e.g. "05 Mar 2026"
std::string CurrentTime();  // "%H:%M:%S"

}  // namespace rt
