#include "runtime/core/text.h"

#include <locale.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {
namespace {

// The C locale for formatting, whatever the process locale is (Qt sets the user's locale).
locale_t CLocale() {
  // Made at the first call and kept until the program ends, so the handle stays valid for a thread
  // that has it in force.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

// Puts the C locale in force for the calling thread for as long as the object lives, then restores
// what that thread had. snprintf takes no locale argument, so this has to be in scope around it. A
// copy would restore a second time, hence no copying.
class InCLocale {
 public:
  InCLocale() : previous_(uselocale(CLocale())) {}
  ~InCLocale() { uselocale(previous_); }
  InCLocale(const InCLocale&) = delete;
  InCLocale& operator=(const InCLocale&) = delete;

 private:
  locale_t previous_;
};

// Bytes from 1 to the space count as blanks; a zero byte ends the skipping. The unsigned cast
// matters where char is signed: 0xE4 would be negative there and pass as a blank.
size_t SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ' && text[i] != '\0') ++i;
  return i;
}

// Reads blanks, one sign, one base prefix and then digits, in that order. "-$10" gives 16, negated
// modulo 2^64; the callers' signed types turn that into -16. With no digits the value stays 0.
uint64_t ParseDigits(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < text.size() && text[i] == '%') {
    base = 2;
    ++i;
  }
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      break;
    }
    // Letters count as digits up to f whatever the base, so this check ends "12abc" at the a and
    // "%1021" at the 2, the latter with binary 10, which is 2.
    if (digit >= base) break;
    value = value * base + digit;  // unsigned: wraps, never undefined
  }
  // Two's complement negation in unsigned arithmetic, so 2^63 can be negated too.
  return negative ? ~value + 1 : value;
}

// snprintf reports the length it wanted; keep what fits.
std::string Clipped(const char* buffer, int n, size_t capacity) {
  // A negative n is a formatting error and gives an empty text. At n >= capacity the buffer holds
  // capacity - 1 characters and the terminator.
  if (n < 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1);
}

// An empty function stands for the system clock. As a local static it is ready even when called
// while other globals are being initialised.
std::function<std::time_t()>& WallSource() {
  static std::function<std::time_t()> source;
  return source;
}

}  // namespace

// The step through uint32_t keeps the low 32 bits: 2^32 + 1 becomes 1, and 2^31 becomes the
// smallest int.
int ToInt(std::string_view text) { return static_cast<int>(static_cast<uint32_t>(ParseDigits(text))); }

int64_t ToLong(std::string_view text) { return static_cast<int64_t>(ParseDigits(text)); }

double ToDouble(std::string_view text) {
  size_t i = SkipBlanks(text);
  // from_chars accepts a minus but no plus, so the plus is stepped over here.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0.0;
  const char* begin = text.data() + i;
  // from_chars works on a range, so the view needs no terminator, and it ignores the locale.
  const auto result = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return 0.0;
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves value alone here; strtod gives the infinity or the zero with its sign.
    const std::string number(begin, result.ptr);
    // The copy gives strtod_l its terminator and holds just the characters from_chars matched,
    // sign included.
    return strtod_l(number.c_str(), nullptr, CLocale());
  }
  return value;
}

float ToFloat(std::string_view text) { return static_cast<float>(ToDouble(text)); }

float ScanReal(std::string_view text) {
  auto space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0;
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t body = i;
  size_t digits = 0;
  while (i < text.size() && digit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && digit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so ".5" and "3." are numbers while "."
  // and "-" are not.
  if (digits == 0) return 0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    // The exponent is taken over only when it has a digit; otherwise end stays in front of the e,
    // and "1e+" is read as "1".
    if (j < text.size() && digit(text[j])) {
      while (j < text.size() && digit(text[j])) ++j;
      end = j;
    }
  }
  // A plain unsigned number, read as a double; one too large for a float gives the largest
  // float, one too small zero.
  double value = ToDouble(text.substr(body, end - body));
  constexpr double fmax = std::numeric_limits<float>::max();
  if (value > fmax) value = fmax;
  return static_cast<float>(negative ? -value : value);
}

std::string IntToString(int64_t value) {
  // The longest result, the smallest int64_t, has 20 characters. to_chars writes no terminator, so
  // the length comes from result.ptr.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FloatToString(float value) {
  // Must stand before the snprintf call; under a German locale the text would otherwise have a
  // decimal comma. Nine significant digits are enough to get the same float back, as seventeen are
  // for a double.
  InCLocale c;
  char buffer[64];
  return Clipped(buffer, std::snprintf(buffer, sizeof buffer, "%#.9g", static_cast<double>(value)),
                 sizeof buffer);
}

std::string DoubleToString(double value) {
  InCLocale c;
  char buffer[64];
  return Clipped(buffer, std::snprintf(buffer, sizeof buffer, "%#.17lg", value), sizeof buffer);
}

std::string PadWithZeros(std::string_view text, int width) {
  std::string out;
  // Compared as signed 64-bit values, so a negative width adds nothing. The subtraction is reached
  // only when width is larger than the size and cannot wrap.
  if (static_cast<int64_t>(text.size()) < width) out.assign(static_cast<size_t>(width) - text.size(), '0');
  out.append(text);
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would be found at pos again and again without moving on.
  if (from.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  for (size_t hit; (hit = text.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out.append(to);
  }
  out.append(text, pos);
  return out;
}

std::string RemoveAll(std::string_view text, std::string_view what) {
  std::string out(text);
  if (what.empty()) return out;
  // Nothing before the first hit matches; after a removal a new one can only start where its
  // last byte falls just behind the cut.
  for (size_t from = 0, at; (at = out.find(what, from)) != std::string::npos;) {
    out.erase(at, what.size());
    // The search steps back by what.size() - 1, stopping at 0. Removing "abc" from "aabcbc" at 1
    // leaves "abc"; the step back of 2 is cut to 0, where the new occurrence is found.
    from = at >= what.size() - 1 ? at - (what.size() - 1) : 0;
  }
  return out;
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
  // find would report an empty separator at start each time, and the loop would not end.
  if (separator.empty()) return {text};
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos;
       start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  // The rest behind the last separator is added even when empty, so the result has at least one
  // part.
  parts.push_back(text.substr(start));
  return parts;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // A plain range check, because tolower follows the locale and could change bytes above 0x7F.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // The top two bits go into the first byte and the low six into the second: 0xE9 gives C3 A9.
      // Two bytes are enough for values up to 0xFF.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

void SetWallClockSource(std::function<std::time_t()> source) { WallSource() = std::move(source); }

// The source is asked anew at each call, so a replaced clock may move on between calls.
std::time_t WallClock() { return WallSource() ? WallSource()() : std::time(nullptr); }

std::string FormatTime(const char* pattern, std::time_t when) {
  std::tm local{};
  // A time whose year does not fit std::tm has no local form and gives an empty text.
  if (localtime_r(&when, &local) == nullptr) return std::string();
  char buffer[256];
  // strftime_l returns 0 when the result and its terminator do not fit, so a text longer than 255
  // bytes comes out empty, not cut.
  const size_t n = strftime_l(buffer, sizeof buffer, pattern, &local, CLocale());
  return std::string(buffer, n);
}

std::string CurrentDate() { return FormatTime("%d %b %Y", WallClock()); }

std::string CurrentTime() { return FormatTime("%H:%M:%S", WallClock()); }

}  // namespace rt
