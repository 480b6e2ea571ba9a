#include "game/toolbox/texts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/text.h"

namespace game {
namespace {

TEST(ToolboxTexts, FormatNumber) {
  const struct {
    double x;
    int decimals;
    int group;
    const char* expected;
  } cases[] = {
      {1234.5678, 2, 1, "1.234,56"},  // digits are cut, not rounded
      {1234.5678, 0, 0, "1234"},
      {1234.5678, 0, 1, "1.234"},
      {-1234.5, 1, 1, "-1.234,5"},  // no dot directly after the minus
      {-123.0, 1, 1, "-123,0"},
      {-123456.0, 0, 1, "-123.456"},
      {1234567.0, 0, 1, "1.234.567"},
      {1e20, 2, 0, "1,00x10^20"},
      {1e20, 0, 0, "1x10^20"},
      {1e-5, 2, 0, "1,00x10^-5"},
      {0.5, 2, 0, "0,50"},
      {0.0, 3, 1, "0,000"},
      // More decimals than the text holds: the fraction stops before the exponent.
      {1e20, 20, 0, "1,0000000000000000x10^20"},
      {2.0, -1, 0, "2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.x, c.decimals, c.group), c.expected) << c.x << " " << c.decimals;
    EXPECT_EQ(FormatNumber2(c.x, c.decimals, c.group), c.expected) << c.x << " " << c.decimals;
  }
}

TEST(ToolboxTexts, FloatToFixed) {
  const struct {
    float x;
    int n;
    const char* expected;
  } cases[] = {
      {3.0625f, 2, "3.06"},  // the fraction is padded in front, not behind
      {3.7f, 0, "3.0"},
      {3.05f, 2, "3.04"},  // 3.05 held as a float is a little less, and the fraction is
                           // cut
      {12.5f, 3, "12.500"},
      {0.0f, 1, "0.0"},
      {7.0f, 4, "7.0000"},
      {1.5f, 12, "1.500000000000"},  // more decimals than an int holds
      {3e9f, 1, "3000000000.0"},     // a whole part beyond the int range
      {-3.75f, 2, "-4.25"},          // floor and the rest above it
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToFixed(c.x, c.n), c.expected) << c.x << " " << c.n;
}

TEST(ToolboxTexts, DateTimeStringFromTexts) {
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int m = 0; m < 12; ++m) {
    char number[3];
    std::snprintf(number, sizeof number, "%02d", m + 1);
    EXPECT_EQ(DateTimeString(std::string("05 ") + months[m] + " 2026", "14:07:09"),
              std::string("2026-") + number + "-05 14.07.09")
        << months[m];
  }
  EXPECT_EQ(DateTimeString("31 DEC 1999", "23:59:58"), "1999-12-31 23.59.58");
  EXPECT_EQ(DateTimeString("01 Xyz 2020", "00:00:00"), "2020--01 00.00.00");
  EXPECT_EQ(DateTimeString("", ""), "-- ..");
}

// Runs a test body with the local time zone set to UTC, restoring the caller's zone after it.
class UtcZone {
 public:
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

TEST(ToolboxTexts, DateTimeStringOfTheWallClock) {
  UtcZone utc;
  rt::SetWallClockSource([] { return std::time_t{1772719629}; });  // 2026-03-05 14:07:09 UTC
  const std::string stamp = DateTimeString();
  rt::SetWallClockSource(nullptr);
  EXPECT_EQ(stamp, "2026-03-05 14.07.09");
}

TEST(ToolboxTexts, FileTimeString) {
  UtcZone utc;
  std::FILE* file = std::fopen("stamped.txt", "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const utimbuf times{86400 + 3723, 86400 + 3723};  // 1970-01-02 01:02:03
  ASSERT_EQ(utime("stamped.txt", &times), 0);
  EXPECT_EQ(FileTimeString("stamped.txt", "%Y-%m-%d %H:%M:%S"), "1970-01-02 01:02:03");
  EXPECT_EQ(FileTimeString("stamped.txt", "%d %b"), "02 Jan");
  EXPECT_EQ(FileTimeString("stamped.txt", std::string(300, 'x')), "");  // longer than 255: nothing
  EXPECT_EQ(FileTimeString("missing.txt", "%Y"), "");
}

// Switches the whole program to a German locale (decimal comma, German month names), building
// it with localedef into the test folder when the system has none installed.
bool UseGermanLocale() {
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
  std::error_code ec;
  std::filesystem::create_directories("locales", ec);
  if (std::system("localedef -i de_DE -f UTF-8 locales/de_DE.utf8 >/dev/null 2>&1") != 0) return false;
  setenv("LOCPATH", (std::filesystem::current_path() / "locales").c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(ToolboxTexts, NumbersAndDatesIgnoreTheUsersLocale) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!UseGermanLocale()) GTEST_SKIP() << "no German locale and no localedef";
  UtcZone utc;
  std::FILE* file = std::fopen("march.txt", "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  const utimbuf times{1772719629, 1772719629};  // 2026-03-05 14:07:09 UTC
  ASSERT_EQ(utime("march.txt", &times), 0);
  rt::SetWallClockSource([] { return std::time_t{1772719629}; });
  char plain[16];
  std::snprintf(plain, sizeof plain, "%.1f", 1.5);  // what the locale alone would give
  const std::string number = FormatNumber(1234.5678, 2, 1);
  const std::string power = FormatNumber(1e20, 2, 0);
  const std::string stamp = DateTimeString();
  const std::string month = FileTimeString("march.txt", "%b");
  rt::SetWallClockSource(nullptr);
  std::setlocale(LC_ALL, previous.c_str());
  ASSERT_STREQ(plain, "1,5");
  EXPECT_EQ(number, "1.234,56");
  EXPECT_EQ(power, "1,00x10^20");
  EXPECT_EQ(stamp, "2026-03-05 14.07.09");  // a German "Mär" would lose the month
  EXPECT_EQ(month, "Mar");
}

TEST(ToolboxTexts, DigitParsing) {
  const struct {
    const char* text;
    int digits;
    int bin;
    int bin_str;
  } cases[] = {
      // text       DigitsToInt  BinToInt  BinStrToInt
      {"a1b2", 12, 6, 0},
      {"101", 101, 5, 5},
      {"1021", 1021, 13, 2},  // BinToInt weighs every digit; BinStrToInt stops at the 2
      {"-42", 42, 10, 0},     // a minus is skipped like any other character
      {"", 0, 0, 0},
      {"110x1", 1101, 25, 6},
      {" 11", 11, 3, 0},
      {"11111111111111111111111111111111", -954437177, 2147483647, -1},  // 32 ones: wraps, saturates, wraps
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DigitsToInt(c.text), c.digits) << '"' << c.text << '"';
    EXPECT_EQ(BinToInt(c.text), c.bin) << '"' << c.text << '"';
    EXPECT_EQ(BinStrToInt(c.text), c.bin_str) << '"' << c.text << '"';
  }
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(ToolboxTexts, EncodeUTF8) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"Az", "Az"},
      {std::u16string(1, char16_t{0x7F}), Bytes({0x7F})},
      {u"\u00e4", Bytes({195, 164})},
      {std::u16string(1, char16_t{0x80}), Bytes({0xC2, 0x80})},
      {std::u16string(1, char16_t{0x7FF}), Bytes({0xDF, 0xBF})},
      {u"\u20ac", Bytes({226, 130, 172})},
      {std::u16string(1, char16_t{0xFFFF}), Bytes({0xEF, 0xBF, 0xBF})},
      // A character beyond 16 bits is held as two halves, each encoded on its own.
      {u"\U0001F600", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeUTF8(c.text), c.bytes);
    EXPECT_EQ(DecodeUTF8(c.bytes), c.text);
  }
}

TEST(ToolboxTexts, DecodeUTF8BrokenSequences) {
  const struct {
    const char* what;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"two-byte lead interrupted keeps its byte", Bytes({195, 65}), std::u16string{195, 65}},
      {"three-byte sequence interrupted is dropped", Bytes({0xE2, 0x82, 0x41}), u"A"},
      {"interrupting lead starts a new sequence", Bytes({0xC3, 0xC3, 0xA4}), std::u16string{195, 228}},
      {"four-byte sequence is dropped", Bytes({0xF0, 0x9F, 0x98, 0x80, 0x41}), u"A"},
      {"stray continuation bytes are dropped", Bytes({0x80, 0xBF, 0x42}), u"B"},
      {"sequence cut off by the end is dropped", Bytes({0x41, 0xE2, 0x82}), u"A"},
      {"two-byte lead at the end is dropped", Bytes({0x41, 0xC3}), u"A"},
      {"bytes above 0xF7 are dropped", Bytes({0xF8, 0xFF, 0x43}), u"C"},
      {"empty", "", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUTF8(c.bytes), c.text) << c.what;
}

}  // namespace
}  // namespace game
