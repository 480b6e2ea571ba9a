#include "mapeditor/core/regex.h"

#include <gtest/gtest.h>

#include <string>

namespace editor {
namespace {

TEST(EditorRegex, MatchGroup) {
  const std::string text = "name=Stone\nKIND=wall\n";
  EXPECT_EQ(RegexMatchGroup(text, "^kind=(\\w+)$", 1), "wall");
  EXPECT_EQ(RegexMatchGroup(text, "^kind=(\\w+)$", 0), "KIND=wall");
  EXPECT_EQ(RegexMatchGroup(text, "^missing", 0), "");
  EXPECT_EQ(RegexMatchGroup(text, "(unclosed", 0), "");
  EXPECT_EQ(RegexMatchGroup(text, "^kind=(\\w+)$", 5), "");
  // "." does not cross a line end.
  EXPECT_EQ(RegexMatchGroup(text, "stone.kind", 0), "");
  // Bytes that are not UTF-8 are matched as bytes.
  EXPECT_EQ(RegexMatchGroup("t\xfcr=\xe4x", "=(.)", 1), "\xe4");
}

TEST(EditorRegex, CountMatches) {
  struct Case {
    std::string text, pattern;
    int want;
  } cases[] = {
      {"W;F\nw;W\nF", "^W", 2},
      {"abab", "ab", 2},
      {"xxa", "x*", 3},  // "xx", "" before a, "" at the end: steps on after empty matches
      {"", "x*", 1},
      {"\xe4\xe4\n\xc4", "\xe4", 2},  // one byte per character, ASCII case folding only
  };
  for (const auto& c : cases) EXPECT_EQ(RegexCountMatches(c.text, c.pattern), c.want) << c.pattern;
}

TEST(EditorRegex, CountMatchesErrorStopsExport) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(RegexCountMatches("abc", "(abc"), ExportFailure);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Error : ", 0), 0u) << out;
}

// A pattern that does not compile and a search past its match limit both stop with a text
// that starts with "Error : ".
TEST(EditorRegex, CompiledPatternErrorsAndLimits) {
  const Regex broken("(abc");
  PatternMatch m;
  try {
    broken.FindFirst("abc", 0, m);
    FAIL() << "no failure";
  } catch (const ExportFailure& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Error : ", 0), 0u) << e.what();
  }
  const Regex lazy("a(.*?)b");
  const std::string text = "a" + std::string(200, 'x') + "b";
  EXPECT_THROW(lazy.FindAll(text, 10), ExportFailure);
  ASSERT_EQ(lazy.FindAll(text).size(), 1u);
  ASSERT_TRUE(lazy.FindFirst("xxAyyB", 0, m));
  EXPECT_EQ(m.Group("xxAyyB", 1), "yy");
  EXPECT_FALSE(lazy.FindFirst("xxAyyB", 3, m));
  // The count prints the same text that it throws.
  testing::internal::CaptureStdout();
  std::string thrown;
  try {
    RegexCountMatches(text, "a(.*?)b(");
  } catch (const ExportFailure& e) {
    thrown = e.what();
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), thrown + "\n");
}

}  // namespace
}  // namespace editor
