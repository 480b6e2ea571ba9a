// Known answers for the runtime's text and number conversions and its byte-text helpers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/text.h"

TEST(ToInt, KnownAnswers) {
  // A sign must touch its digits or prefix, so "- 5" is 0, and "0x10" ends at the x. Large values
  // keep their low 32 bits: $FFFFFFFF gives -1, and 4294967297, which is 2^32 + 1, gives 1.
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"", 0},
      {"42", 42},
      {"  42", 42},
      {"\t\r\n 7", 7},
      {"-17", -17},
      {"+5", 5},
      {"12abc", 12},
      {"1.9", 1},
      {"abc", 0},
      {"- 5", 0},
      {"--5", 0},
      {"$FF", 255},
      {"$ff", 255},
      {"-$10", -16},
      {"$", 0},
      {"$G1", 0},
      {"$1g", 1},
      {"$FFFFFFFF", -1},
      {"%1011", 11},
      {"%1021", 2},
      {"-%11", -3},
      {"%", 0},
      {"%2", 0},
      {"0x10", 0},
      {"2147483647", 2147483647},
      {"2147483648", std::numeric_limits<int>::min()},
      {"4294967297", 1},
      {"007", 7},
      {"12 34", 12},
      {"1e3", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::ToInt(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ToLong, KeepsSixtyFourBits) {
  // Ten F digits are 40 bits, 2^40 - 1, which a 32-bit step on the way would cut off.
  EXPECT_EQ(rt::ToLong("$FFFFFFFFFF"), 1099511627775LL);
  // The digits alone make 2^63, one more than int64_t can hold; the value fits once the sign is
  // applied.
  EXPECT_EQ(rt::ToLong("-9223372036854775808"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(rt::ToLong("$7fffffffffffffff"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(rt::ToLong(" %101"), 5);
}

TEST(ToDouble, KnownAnswers) {
  // The decimal separator is the point, so "1,5" ends at the comma. "1e-400" is below the smallest
  // double and becomes zero.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1.5", 1.5}, {"  -2.5e3x", -2500.0}, {"abc", 0.0}, {"", 0.0},  {".5", 0.5},
      {"+3", 3.0},  {"1,5", 1.0},           {"7.", 7.0},  {"-", 0.0}, {"1e-400", 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::ToDouble(c.text), c.value) << '"' << c.text << '"';
  }
  // Too large a number becomes an infinity with its sign here, whereas ScanReal below stops at the
  // largest float.
  EXPECT_EQ(rt::ToDouble("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(rt::ToDouble("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(rt::ToFloat("0.9"), 0.9f);
}

TEST(ScanReal, PlainDecimalsOnlyAndSaturating) {
  // An exponent without digits is left out, so "1e+" reads as 1. "1e99" fits a double but not a
  // float, and "-1e400" fits neither; both end at the float limit with their sign.
  const std::pair<const char*, float> cases[] = {
      {"1.5e2x", 150.0f},
      {" -.5", -0.5f},
      {"1e", 1.0f},
      {"1e+", 1.0f},
      {"inf", 0.0f},
      {"nan", 0.0f},
      {"0x10", 0.0f},
      {"", 0.0f},
      {".", 0.0f},
      {"-", 0.0f},
      {"3.", 3.0f},
      {"1e-99", 0.0f},
      {"1e99", std::numeric_limits<float>::max()},
      {"-1e400", -std::numeric_limits<float>::max()},
      {"+2.25", 2.25f},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(rt::ScanReal(text), value) << '"' << text << '"';
}

TEST(TextHelpers, PadWithZeros) {
  EXPECT_EQ(rt::PadWithZeros("7", 4), "0007");
  EXPECT_EQ(rt::PadWithZeros("12345", 4), "12345");
  // A negative width must not turn into a huge unsigned one.
  EXPECT_EQ(rt::PadWithZeros("7", -1), "7");
}

TEST(TextHelpers, ReplaceAllIsOnePassAndRemoveAllRemovesWhatItForms) {
  // One table serves both functions, with from as the text to remove. In "aabcbc" taking out "abc"
  // leaves "abc" again, so RemoveAll ends with nothing where ReplaceAll makes one replacement.
  const struct {
    const char *text, *from, *to, *replaced, *removed;
  } cases[] = {
      {"models/a/models/b", "models/", "data/", "data/a/data/b", "a/b"},
      {"aaa", "a", "aa", "aaaaaa", ""},  // replacements are not searched again
      {"aabb", "ab", "", "ab", ""},      // a removal can join a new occurrence
      {"aabcbc", "abc", "-", "a-bc", ""},
      {"abc", "", "z", "abc", "abc"},  // an empty pattern changes nothing
      {"", "a", "b", "", ""},
      {"ab", "abc", "z", "ab", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::ReplaceAll(c.text, c.from, c.to), c.replaced) << c.text << " / " << c.from;
    EXPECT_EQ(rt::RemoveAll(c.text, c.from), c.removed) << c.text << " / " << c.from;
  }
}

TEST(TextHelpers, SplitKeepsEmptyParts) {
  using Parts = std::vector<std::string_view>;
  // N separators give N + 1 parts, so the empty text still has one. With ", " the text "b,, c" is
  // cut at the second comma, since a blank does not follow the first.
  const struct {
    const char *text, *separator;
    Parts parts;
  } cases[] = {
      {"1*2*3", "*", {"1", "2", "3"}},
      {"a**b*", "*", {"a", "", "b", ""}},
      {"", "*", {""}},
      {"x", "*", {"x"}},
      {"a, b,, c", ", ", {"a", "b,", "c"}},
      {"a*b", "", {"a*b"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::Split(c.text, c.separator), c.parts) << c.text << " / " << c.separator;
}

TEST(TextHelpers, LowerTouchesOnlyAsciiCapitals) {
  EXPECT_EQ(rt::Lower("Textures/ALPHA_Wall.TGA"), "textures/alpha_wall.tga");
  // '@' and '[' lie on either side of A-Z, '`' and '{' on either side of a-z, so a range that is
  // off by one shows up.
  EXPECT_EQ(rt::Lower("\xC4@[`{"), "\xC4@[`{");  // Latin-1 and the neighbours of A-Z stay
}

TEST(TextHelpers, Latin1ToUtf8) {
  EXPECT_EQ(rt::Latin1ToUtf8("plain ASCII\n"), "plain ASCII\n");
  EXPECT_EQ(rt::Latin1ToUtf8("caf\xE9 \xC4\xDF"), "caf\xC3\xA9 \xC3\x84\xC3\x9F");
  // 0x80 and 0xFF are the first and the last byte that need two bytes in UTF-8.
  EXPECT_EQ(rt::Latin1ToUtf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
  // The length is given because a string made from the bare literal would end at the zero byte.
  EXPECT_EQ(rt::Latin1ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(NumberTexts, FloatAsNineSignificantDigitsWithPointAndZeros) {
  // The '#' flag keeps trailing zeros and the point, hence "123456792." with its bare point;
  // 123456792 is the float nearest to 123456789. The exponent form starts at 1e9 and below 1e-4.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.0f, "1.00000000"},      {128.0f, "128.000000"},       {0.25f, "0.250000000"},
      {0.0f, "0.00000000"},      {-128.0f, "-128.000000"},     {0.1f, "0.100000001"},
      {1e20f, "1.00000002e+20"}, {123456789.0f, "123456792."}, {1e-5f, "9.99999975e-06"},
      {-0.0f, "-0.00000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::FloatToString(c.value), c.text);
  }
}

TEST(NumberTexts, DoubleAsSeventeenSignificantDigits) {
  // The first two cases are floats widened to double: the digits show the error a float carries,
  // which 0.1 as a true double has only in the last place.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {static_cast<double>(0.9f), "0.89999997615814209"},
      {static_cast<double>(1.1f), "1.1000000238418579"},
      {1.0, "1.0000000000000000"},
      {1e20, "1.0000000000000000e+20"},
      {0.1, "0.10000000000000001"},
      {-2.5, "-2.5000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::DoubleToString(c.value), c.text);
  }
  EXPECT_EQ(rt::IntToString(-2147483648LL), "-2147483648");
  EXPECT_EQ(rt::IntToString(0), "0");
}

TEST(DateTexts, UseTheWallClockAndEnglishNames) {
  const char* oldTz = std::getenv("TZ");
  // Copied before setenv, which may invalidate the text behind oldTz. The pointer is used
  // afterwards only to tell an unset TZ from one that was set.
  const std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  // localtime_r need not look at TZ again by itself, so tzset has to follow each change of the
  // variable.
  tzset();
  rt::SetWallClockSource([] { return std::time_t{1772719629}; });  // 2026-03-05 14:07:09 UTC
  EXPECT_EQ(rt::CurrentDate(), "05 Mar 2026");
  EXPECT_EQ(rt::CurrentTime(), "14:07:09");
  // FormatTime takes its time as an argument, so the replaced clock has no effect here. The epoch
  // was a Thursday.
  EXPECT_EQ(rt::FormatTime("%Y-%m-%d %H:%M:%S", 0), "1970-01-01 00:00:00");
  EXPECT_EQ(rt::FormatTime("%A %B", 0), "Thursday January");
  rt::SetWallClockSource(nullptr);
  // The two clocks are read one after the other, so a few seconds of difference are allowed.
  EXPECT_NEAR(static_cast<double>(rt::WallClock()), static_cast<double>(std::time(nullptr)), 5.0);
  if (oldTz) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The programs run under the user's locale (Qt sets it): numbers and dates must not follow it.
TEST(NumberTexts, IgnoreTheProcessLocale) {
  const std::string dir = (std::filesystem::current_path() / "locales").string();
  // The locale is compiled into the working directory, so the test needs no installed German
  // locale, only the localedef tool and its sources.
  const std::string build = "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 > /dev/null 2>&1";
  std::filesystem::create_directories(dir);
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "cannot build a German locale here";
  // glibc searches LOCPATH for compiled locales, so it has to be set before setlocale.
  setenv("LOCPATH", dir.c_str(), 1);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    unsetenv("LOCPATH");
    GTEST_SKIP() << "German locale not usable";
  }
  char probe[16];
  // Without this proof the checks below would also pass if the C locale were still in force.
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale is really in force
  EXPECT_EQ(rt::FloatToString(0.25f), "0.250000000");
  EXPECT_EQ(rt::DoubleToString(-2.5), "-2.5000000000000000");
  EXPECT_EQ(rt::ToDouble("1.5"), 1.5);
  // The German comma must not be taken as a decimal point on reading either.
  EXPECT_EQ(rt::ToFloat("1,5"), 1.0f);
  EXPECT_EQ(rt::ScanReal("1.5"), 1.5f);
  EXPECT_EQ(rt::FormatTime("%b", 1772719629), "Mar");
  // The locale belongs to the whole process and would carry over into later tests.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
}
