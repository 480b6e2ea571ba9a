/*
 * Turns numbers, dates and 16-bit texts into strings and parses digit texts back. The number
 * formatters work on the runtime's text of the value and borrow the grouping and padding helpers
 * of the text box code. The date functions cut fixed columns out of their input, so they depend on
 * its exact layout. EncodeUTF8 and DecodeUTF8 mirror each other on single 16-bit units, surrogates
 * included.
 */
#include "game/toolbox/texts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>

#include "game/toolbox/maths.h"
#include "game/toolbox/textbox.h"
#include "runtime/core/files.h"
#include "runtime/core/text.h"

namespace game {
namespace {

// Truncates toward zero; NaN gives 0 and values beyond the 64-bit range give its nearest end.
int64_t Trunc64(double x) {
  // The range checks must come before the cast, because converting NaN or an out-of-range double
  // to an integer is undefined in C++.
  if (std::isnan(x)) return 0;
  if (x >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (x <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(x);
}

std::string Mid(std::string_view text, size_t start, size_t count) {
  // substr throws when start lies beyond the end; this makes a too short date or time give empty
  // parts instead.
  if (start >= text.size()) return {};
  return std::string(text.substr(start, count));
}

}  // namespace

// Splits the plain text of x at the point and the exponent and joins the pieces anew. If that text
// is "1234.56", two decimals with grouping give "1234" and "56", then "1.234,56". Digits are cut
// from the text, so nothing is rounded.
std::string FormatNumber(double x, int decimals, int group) {
  const std::string s = rt::DoubleToString(x);
  int exponent = 0;
  // Both searches start at 1, so a first character is never taken for the exponent mark or the
  // point.
  const size_t e = s.find('e', 1);
  if (e != std::string::npos) exponent = rt::ToInt(std::string_view(s).substr(e + 1));
  std::string integer = s;
  std::string fraction;
  const size_t point = s.find('.', 1);
  if (point != std::string::npos) {
    integer = s.substr(0, point);
    // The fraction never reaches into the exponent part.
    const size_t end = e != std::string::npos ? e : s.size();
    const size_t available = end - point - 1;
    const size_t take = decimals > 0 ? std::min(available, static_cast<size_t>(decimals)) : 0;
    fraction = s.substr(point + 1, take);
  }
  if (group != 0) integer = GroupThousandsDot(integer);
  if (exponent != 0) {
    const std::string power = "x10^" + std::to_string(exponent);
    if (!fraction.empty()) return integer + "," + fraction + power;
    return integer.empty() ? std::string() : integer + power;
  }
  return fraction.empty() ? integer : integer + "," + fraction;
}

std::string FormatNumber2(double x, int decimals, int group) { return FormatNumber(x, decimals, group); }

std::string FloatToFixed(float x, int n) {
  // 64-bit parts: whole numbers beyond the int range and up to 18 decimals stay exact.
  const int64_t whole = Trunc64(std::floor(double{x}));
  const float rest = x - static_cast<float>(whole);
  const int64_t fraction = Trunc64(double{rest} * std::pow(10.0, static_cast<double>(n)));
  return rt::IntToString(whole) + "." + PadLeft(rt::IntToString(fraction), n, "0");
}

std::string DateTimeString(std::string_view date, std::string_view time) {
  // The second and third letters of the twelve month names, in calendar order. These pairs are all
  // different, and each stands at the same offset as its number in kNumbers: "May" gives "AY" at
  // 8, where "05" stands.
  static constexpr std::string_view kLetters = "ANEBARPRAYUNULUGEPCTOVEC";
  static constexpr std::string_view kNumbers = "010203040506070809101112";
  std::string letters = Mid(date, 4, 2);
  for (char& c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string month;
  // The length check matters because searching for an empty text succeeds at 0 and would read as
  // January.
  const size_t p = letters.size() == 2 ? kLetters.find(letters) : std::string_view::npos;
  if (p != std::string_view::npos) month = std::string(kNumbers.substr(p, 2));
  return Mid(date, 7, 4) + "-" + month + "-" + Mid(date, 0, 2) + " " + Mid(time, 0, 2) + "." +
         Mid(time, 3, 2) + "." + Mid(time, 6, 2);
}

std::string DateTimeString() { return DateTimeString(rt::CurrentDate(), rt::CurrentTime()); }

std::string FileTimeString(const std::string& path, const std::string& pattern) {
  const std::optional<std::time_t> when = rt::FileTime(path);
  return when ? rt::FormatTime(pattern.c_str(), *when) : std::string();
}

int DigitsToInt(std::string_view text) {
  // Unsigned arithmetic: a long run of digits wraps around instead of being undefined.
  uint32_t value = 0;
  uint32_t place = 1;
  // Runs from the right so that the first digit met has place 1. The place grows on digits alone:
  // "1a2" gives 2 + 1 * 10 = 12.
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c < '0' || c > '9') continue;
    value += static_cast<uint32_t>(c - '0') * place;
    place *= 10;
  }
  return static_cast<int>(value);
}

int BinToInt(std::string_view text) {
  int sum = 0;
  const size_t length = text.size();
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    const int digit = rt::ToInt(std::string_view(&c, 1));
    // The leftmost character has the highest power: "101" gives 4 + 0 + 1 = 5. Digits above 1 are
    // weighted the same way, so "12" gives 2 + 2 = 4.
    sum = SaturatingTrunc(static_cast<double>(sum) +
                          digit * std::pow(2.0, static_cast<double>(length - 1 - i)));
  }
  return sum;
}

// The "%" prefix makes rt::ToInt read the digits as base 2.
int BinStrToInt(std::string_view text) { return rt::ToInt("%" + std::string(text)); }

std::string EncodeUTF8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t ch : text) {
    const unsigned c = ch;
    if (c <= 127) {
      out += static_cast<char>(c);
    } else if (c < 2048) {
      out += static_cast<char>(0xC0 + (c >> 6));
      out += static_cast<char>(0x80 + (c & 63));
    } else {
      // Splits 16 bits into 4, 6 and 6: 0x20AC becomes E2 82 AC. A surrogate takes this branch as
      // well, so a pair ends up as six bytes.
      out += static_cast<char>(0xE0 + (c >> 12));
      out += static_cast<char>(0x80 + ((c >> 6) & 63));
      out += static_cast<char>(0x80 + (c & 63));
    }
  }
  return out;
}

std::u16string DecodeUTF8(std::string_view bytes) {
  std::u16string out;
  unsigned payload = 0;
  unsigned lead = 0;
  int expected = 0;  // continuation bytes still to come
  int length = 0;    // bytes of the sequence in progress
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(bytes[i]);
    if (expected > 0) {
      if ((b & 0xC0) == 0x80) {
        payload = payload << 6 | (b & 63);
        // Emitted once the last continuation byte is in. Three bytes carry 4 + 6 + 6 = 16 bits, so
        // the value fits one char16_t.
        if (--expected == 0) out += static_cast<char16_t>(payload);
        continue;
      }
      // Interrupted: a two-byte lead stands for itself, a three-byte sequence is lost; the
      // interrupting byte starts over.
      if (length == 2) out += static_cast<char16_t>(lead);
      expected = 0;
    }
    // Continuation bytes without a lead and leads from 0xF0 up match no branch and are skipped.
    // The bytes after such a lead are skipped too, because expected is still 0.
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
    } else if ((b & 0xE0) == 0xC0) {
      payload = b & 31;
      lead = b;
      expected = 1;
      length = 2;
    } else if ((b & 0xF0) == 0xE0) {
      payload = b & 15;
      lead = b;
      expected = 2;
      length = 3;
    }
  }
  return out;
}

}  // namespace game
