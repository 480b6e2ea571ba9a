// Text and number conversions as the runtime does them, always in the C locale:
// text to int (leading blanks skipped, optional sign, "$" hex or "%" binary digits, reading
// stops at the first other character, 0 when there are no digits), text to floating point,
// and the texts of numbers (int in decimal, float as "%#.9g", double as "%#.17lg");
// small byte-text helpers (padding, replacing, removing, splitting, lower case, Latin-1 to UTF-8);
// dates and times as texts, from a replaceable wall clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// 32-bit result; digits past the range wrap around as 32-bit arithmetic does.
int ToInt(std::string_view text);
// The same rules with a 64-bit result.
int64_t ToLong(std::string_view text);
// Leading blanks skipped, then the longest decimal number ("1.5e3", "-.5", "inf"); 0 when none.
double ToDouble(std::string_view text);
float ToFloat(std::string_view text);
// The longest leading plain decimal number (white space, sign, digits, point and fraction,
// exponent; no "inf", "nan" or hex); 0 without one. Saturates at the float range.
float ScanReal(std::string_view text);

std::string IntToString(int64_t value);
std::string FloatToString(float value);    // "%#.9g": 1 -> "1.00000000", 0.25 -> "0.250000000"
std::string DoubleToString(double value);  // "%#.17lg"

// "0" repeated in front of text up to width bytes: ("7", 4) -> "0007".
std::string PadWithZeros(std::string_view text, int width);
// Every occurrence of from, left to right, replaced by to; the replacements are not searched
// again. An empty from changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// The text with no occurrence of what left, also none that removing forms anew:
// ("aabb", "ab") -> "". An empty what changes nothing.
std::string RemoveAll(std::string_view text, std::string_view what);
// The parts between the separators, empty ones included: ("a**b", "*") -> {"a", "", "b"}; the
// parts are views into text. An empty separator gives the whole text as the one part.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);
// A to Z as a to z; every other byte stays.
std::string Lower(std::string_view text);
// Every byte read as a Latin-1 character and written as UTF-8.
std::string Latin1ToUtf8(std::string_view text);

// The wall clock behind CurrentDate and CurrentTime (nullptr restores the system clock).
void SetWallClockSource(std::function<std::time_t()> source);
std::time_t WallClock();
// Local time formatted by a strftime pattern in the C locale (English month names).
std::string FormatTime(const char* pattern, std::time_t when);
std::string CurrentDate();  // "%d %b %Y", e.g. "05 Mar 2026"
std::string CurrentTime();  // "%H:%M:%S"

}  // namespace rt
