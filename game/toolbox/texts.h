// The toolbox's number, date and UTF-8 texts: numbers with a decimal comma and dotted
// thousands, fixed decimals, date and file-time stamps, digit and base-2 parsing, and the
// conversion between 16-bit character texts and UTF-8 bytes held one byte per character.
//
// Numbers and dates are written in the C locale, whatever the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace game {

// x with a decimal comma, decimals digits cut (not rounded) after it, "." between thousands
// when group != 0, and "x10^" + exponent for values written with one: 1.234,56 or 1,00x10^20.
std::string FormatNumber(double x, int decimals, int group);
std::string FormatNumber2(double x, int decimals, int group);
// floor(x) + "." + the first n decimals, truncated and padded with zeros ("0" when n = 0);
// exact for up to 18 decimals. For negative x the parts are floor(x) and x - floor(x).
std::string FloatToFixed(float x, int n);
// The local date and time as "YYYY-MM-DD hh.mm.ss".
std::string DateTimeString();
// The same from a date text "DD Mon YYYY" and a time text "hh:mm:ss"; an unknown month
// abbreviation gives an empty month.
std::string DateTimeString(std::string_view date, std::string_view time);
// The file's modification time in local time, formatted by a strftime pattern into at most 255
// characters; "" when the file does not exist.
std::string FileTimeString(const std::string& path, const std::string& pattern);
// The digits of the text read as one decimal number; every other character is skipped.
int DigitsToInt(std::string_view text);
// Each character's digit value (0 for a non-digit) times 2 to the power of its place from the right.
int BinToInt(std::string_view text);
// The base-2 digits at the start of the text, up to the first other character.
int BinStrToInt(std::string_view text);
// Each 16-bit character on its own as one, two or three UTF-8 bytes.
std::string EncodeUTF8(std::u16string_view text);
// UTF-8 bytes to 16-bit characters. Broken sequences: an interrupted two-byte sequence keeps its
// lead byte as a character, an interrupted three-byte one is dropped, four-byte sequences, stray
// continuation bytes and a sequence cut off by the end of the text are dropped.
std::u16string DecodeUTF8(std::string_view bytes);

}  // namespace game
