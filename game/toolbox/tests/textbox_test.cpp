// Text box layout, fixed-width texts and random picks, drawn through the recording backend
// with a font of fixed metrics (10 pixels a character, 20 high).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/toolbox/textbox.h"
#include "runtime/core/random.h"
#include "runtime/draw2d/draw2d.h"
#include "runtime/draw2d/recording.h"

namespace {

// One recorded text call cut down to what the layout tests compare. The defaulted == lets whole
// vectors of calls be checked at once.
struct Drawn {
  std::string text;
  float x, y;
  bool operator==(const Drawn&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Drawn for failures to print readable texts and positions.
void PrintTo(const Drawn& d, std::ostream* os) { *os << "[" << d.text << "] at " << d.x << "," << d.y; }

// Routes drawing into a recorder and sets the fixed font, so positions can be worked out by hand.
// The backend is global, which is why TearDown takes it out again.
class TextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::SetDrawBackend(recorder);
    rt::SetImageFont(rt::MakeFixedMetricFont(10, 20));
  }
  void TearDown() override { rt::SetDrawBackend(nullptr); }

  // Keeps only the text calls, in the order they were made, so the expected lists also fix the
  // drawing order.
  std::vector<Drawn> DrawnTexts() const {
    std::vector<Drawn> out;
    for (const rt::DrawCall& call : recorder->CallsOf(rt::DrawCall::Kind::Text))
      out.push_back({call.text, call.x, call.y});
    return out;
  }

  std::shared_ptr<rt::RecordingBackend> recorder = std::make_shared<rt::RecordingBackend>(800, 600);
};

TEST_F(TextDrawing, TextBoxWrapsAndAligns) {
  struct Case {
    const char* name;
    std::string text;
    float width, height, scale;
    int flags;
    std::vector<Drawn> expected;  // for the box at (100, 50)
  };
  // "Hello " is 60 wide with its blank, and the w would make 70, beyond 65. Right-aligned lines
  // start at 100 + 65 - 60 = 105 and 100 + 65 - 10 = 155, centred ones at 100 + 5 / 2 = 102.5. Two
  // lines are 40 high, so in a height of 100 the middle starts at 50 + 30 = 80 and the bottom at
  // 50 + 60 = 110. At scale 2 "Hello " is 120 wide, and centring moves it left of the box to 72.5.
  const Case cases[] = {
      {"one word per line", "Hello w", 65, 0, 1, 0, {{"Hello ", 100, 50}, {"w", 100, 70}}},
      {"right", "Hello w", 65, 0, 1, game::TEXTBOX_RIGHT, {{"Hello ", 105, 50}, {"w", 155, 70}}},
      {"centre wins over right",
       "Hello w",
       65,
       0,
       1,
       game::TEXTBOX_CENTRE | game::TEXTBOX_RIGHT,
       {{"Hello ", 102.5f, 50}, {"w", 127.5f, 70}}},
      {"middle", "Hello w", 65, 100, 1, game::TEXTBOX_MIDDLE, {{"Hello ", 100, 80}, {"w", 100, 100}}},
      {"middle wins over bottom",
       "Hello w",
       65,
       100,
       1,
       game::TEXTBOX_MIDDLE | game::TEXTBOX_BOTTOM,
       {{"Hello ", 100, 80}, {"w", 100, 100}}},
      {"a closing line feed adds an empty line that counts",
       "ab\n",
       0,
       100,
       1,
       game::TEXTBOX_BOTTOM,
       {{"ab\n", 100, 110}, {"", 100, 130}}},
      {"width 0 never wraps and centres on x",
       "abc def",
       0,
       0,
       1,
       game::TEXTBOX_CENTRE,
       {{"abc def", 65, 50}}},
      {"an over-wide word stays whole on its line",
       "abcdefghij k",
       50,
       0,
       1,
       0,
       {{"abcdefghij ", 100, 50}, {"k", 100, 70}}},
      {"empty text", "", 50, 0, 1, 0, {{"", 100, 50}}},
      {"an overflowing word with a line feed opens a line with a blank",
       "aaaa bbbb\n",
       75,
       0,
       1,
       0,
       {{"aaaa ", 100, 50}, {" bbbb\n", 100, 70}, {"", 100, 90}}},
      {"line feeds break lines", "a\nb c", 1000, 0, 1, 0, {{"a\n", 100, 50}, {"b c", 100, 70}}},
      {"scale widens the words and the line step",
       "Hello w",
       65,
       0,
       2,
       game::TEXTBOX_CENTRE,
       {{"Hello ", 72.5f, 50}, {"w", 122.5f, 90}}},
  };
  for (const Case& c : cases) {
    // The recorder collects across calls, so without this each case would also see the texts of
    // the cases before it.
    recorder->ClearCalls();
    game::DrawTextBox(c.text, 100, 50, c.width, c.height, c.scale, c.flags);
    EXPECT_EQ(DrawnTexts(), c.expected) << c.name;
  }
}

TEST_F(TextDrawing, TextBoxWithoutFontDrawsEveryWordOnOneLine) {
  rt::SetImageFont(nullptr);
  // With the fixture's font a single letter is already 10 wide and would overflow the width of 5;
  // with no font set the text is not broken at all.
  EXPECT_EQ(game::LayoutTextBox("a b c", 5, 1), std::vector<std::string>{"a b c"});
}

TEST_F(TextDrawing, ShadowFirstThenMainColourWhichStays) {
  // The first colour is the main one and the second, 1, 2, 3, is the shadow's. The shadow goes one
  // pixel right and down, and comes first so that the main text covers it.
  game::DrawTextShadow("hi", 10, 20, 255, 255, 0, 1, 2, 3);
  const auto calls = recorder->CallsOf(rt::DrawCall::Kind::Text);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].x, 11);
  EXPECT_EQ(calls[0].y, 21);
  EXPECT_EQ(calls[0].state.red, 1);
  EXPECT_EQ(calls[0].state.blue, 3);
  EXPECT_EQ(calls[1].x, 10);
  EXPECT_EQ(calls[1].state.green, 255);
  EXPECT_EQ(rt::CurrentDrawState().red, 255);
  EXPECT_EQ(rt::CurrentDrawState().blue, 0);
}

TEST_F(TextDrawing, WrappedTextBreaksAtWidthAndLineFeeds) {
  // Each word is a call of its own and the blanks are not drawn, unlike the text box, which draws
  // whole lines. The \r\n counts as one break: "dd" is 20 below "cc", not 40.
  game::DrawWrappedText(5, 7, 50, 0, "aa bb cc\r\ndd\nee");
  const std::vector<Drawn> expected = {
      {"aa", 5, 7},  {"bb", 35, 7},  // 30 + 20 is not beyond 50
      {"cc", 5, 27},                 // 60 + 20 is
      {"dd", 5, 47},                 // after the line break of "cc"
      {"ee", 5, 67},
  };
  EXPECT_EQ(DrawnTexts(), expected);
}

TEST(TextTools, SplitFirstCutsAtTheFirstDelimiterInArrayOrder) {
  struct Case {
    std::string text;
    std::vector<std::string> delimiters;
    std::string token, rest;
  };
  // When no delimiter is found the whole text is the token and nothing remains, but an empty
  // delimiter list gives an empty token and leaves the text alone. An empty delimiter is passed
  // over. "\r\n" has to stand before "\n", or the token would keep the \r.
  const Case cases[] = {
      {"a\tb c", {" ", "\t"}, "a\tb", "c"},  // the blank is tried first, wherever it stands
      {" abc", {" "}, "", "abc"},
      {"abc", {" "}, "abc", ""},
      {"", {" "}, "", ""},
      {"abc", {}, "", "abc"},
      {"abc", {"", "b"}, "a", "c"},
      {"x\r\ny", {"\r\n", "\n"}, "x", "y"},
      {"gr\xc3\xb6\xc3\x9f"
       "e b",
       {" "},
       "gr\xc3\xb6\xc3\x9f"
       "e",
       "b"},
  };
  for (const Case& c : cases) {
    // SplitFirst writes the rest back into its argument, so it works on a copy and the case stays
    // intact for the failure message.
    std::string text = c.text;
    EXPECT_EQ(game::SplitFirst(text, c.delimiters), c.token) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(TextTools, FixedWidthTexts) {
  struct Case {
    std::string got, expected;
  };
  // The fill is added once for each missing character: "7" lacks 2 of 3, so "ab" goes in twice and
  // the result is 5 long. A text that is long enough, or a negative length, changes nothing. PadMs
  // pads before it adds the unit, so 3 covers the digits only.
  const Case cases[] = {
      {game::PadLeft("12", 4, "0"), "0012"},
      {game::PadLeft("12345", 4, "0"), "12345"},
      {game::PadLeft("1234", 4, "0"), "1234"},
      {game::PadLeft2("7", 3, "ab"), "abab7"},  // a longer fill is repeated whole
      {game::PadLeft("x", 3, ""), "x"},
      {game::PadLeft("x", -2, "0"), "x"},
      {game::PadRight("Memory", 10, "."), "Memory...."},
      {game::PadRight2("Memory", 10, "."), "Memory...."},
      {game::PadRight("Gr\xc3\xb6\xc3\x9f"
                      "e",
                      7, "."),
       "Gr\xc3\xb6\xc3\x9f"
       "e.."},                                                            // characters, not bytes
      {game::PadRight("\xf0\x9f\x98\x80", 3, "."), "\xf0\x9f\x98\x80."},  // beyond the basic plane: two
      {game::PadMs("4", 3), "  4ms"},
      {game::PadMs("1234", 3), "1234ms"},
      {game::PadMs("123", 3), "123ms"},
      {game::GroupThousands("1234567", "."), "1.234.567"},
      {game::GroupThousands("123", "."), "123"},
      {game::GroupThousands("1000", "."), "1.000"},
      {game::GroupThousands("123456", ","), "123,456"},
      {game::GroupThousands("", "."), ""},
      {game::GroupThousandsDot("-123"), "-123"},
      {game::GroupThousandsDot("-1234"), "-1.234"},
      {game::GroupThousandsDot("-123456"), "-123.456"},
      {game::GroupThousandsDot("9876543"), "9.876.543"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(RandomPicks, PermutationTablesHoldShuffledBlocksAndZeros) {
  rt::SeedRnd(7);
  const std::vector<int32_t> table = game::RandomPermutations(4, 3);
  // The sizes in this test all fit (n + 1) * blocks + 1 with negative arguments taken as 0: 5 * 3
  // + 1 = 16 here. The blocks are packed n apart, so they fill 12 entries and 4 zeros remain.
  ASSERT_EQ(table.size(), 16u);
  for (int r = 0; r < 3; ++r) {
    std::vector<int32_t> block(table.begin() + r * 4, table.begin() + r * 4 + 4);
    // Sorting a block has to give 0 to 3 exactly, which proves a permutation whatever the shuffle
    // did.
    std::sort(block.begin(), block.end());
    EXPECT_EQ(block, (std::vector<int32_t>{0, 1, 2, 3}));
  }
  for (size_t i = 12; i < 16; ++i) EXPECT_EQ(table[i], 0);
  EXPECT_EQ(game::RandomPermutations(0, 2), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(game::RandomPermutations(1, 1), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(game::RandomPermutations(-3, -1), (std::vector<int32_t>{0}));
}

TEST(RandomPicks, EveryPermutationIsEquallyLikely) {
  rt::SeedRnd(11);
  std::map<std::vector<int32_t>, int> seen;
  for (int i = 0; i < 6000; ++i) {
    const std::vector<int32_t> table = game::RandomPermutations(3, 1);
    // The key takes just the first three entries, the permutation itself, and leaves out the zeros
    // behind it.
    ++seen[{table.begin(), table.begin() + 3}];
  }
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [permutation, count] : seen) {
    // 6000 draws over 6 permutations give 1000 each on average, with a standard deviation of about
    // 29. The bounds lie more than five of these away, yet a clearly skewed shuffle falls outside.
    EXPECT_GT(count, 850);
    EXPECT_LT(count, 1150);
  }
}

TEST(RandomPicks, SmallRangesTouchNoHistory) {
  rt::SeedRnd(3);
  game::NoRepeatHistory history;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(history.Pick(0, 0, 1), 0);
    EXPECT_EQ(history.Pick(0, 1, 1), 1);
    // The low bound is 0, but the result still has to start at 1.
    const int three = history.Pick(0, 3, 1);
    EXPECT_GE(three, 1);
    EXPECT_LE(three, 3);
  }
}

// Checks that each result after the first lies in 1 .. high and differs from the results of
// the `memory` calls before it (not counting the first call's, which was not recorded).
void ExpectNoRepeats(const std::vector<int>& results, int high, size_t memory) {
  for (size_t i = 1; i < results.size(); ++i) {
    ASSERT_GE(results[i], 1) << i;
    ASSERT_LE(results[i], high) << i;
    // Looks back over at most `memory` results and never at index 0. For i = 6 and memory 4 that
    // is 2 to 5, for i = 3 it is 1 and 2. The test i > memory keeps the unsigned subtraction from
    // wrapping.
    for (size_t j = std::max<size_t>(1, i > memory ? i - memory : 0); j < i; ++j) {
      ASSERT_NE(results[i], results[j]) << "call " << i << " repeats call " << j;
    }
  }
}

TEST(RandomPicks, NoRepeatAvoidsTheRecentPicks) {
  rt::SeedRnd(1234);
  game::NoRepeatHistory history;
  std::vector<int> results;
  for (int i = 0; i < 10000; ++i) results.push_back(history.Pick(0, 10, 1));
  // The third argument is the answer to the very first call on a fresh history; later calls draw
  // at random.
  EXPECT_EQ(results[0], 1);
  ExpectNoRepeats(results, 10, 4);
  // Every allowed value keeps coming up.
  for (int v = 1; v <= 10; ++v) EXPECT_NE(std::count(results.begin(), results.end(), v), 0) << v;
}

TEST(RandomPicks, NoRepeatWithoutFirstChoiceReturnsTheDraw) {
  rt::SeedRnd(99);
  game::NoRepeatHistory history;
  std::vector<int> results;
  for (int i = 0; i < 2000; ++i) results.push_back(history.Pick(0, 7, 0));
  ExpectNoRepeats(results, 7, 2);  // k = 3: the last two picks are avoided
}

TEST(RandomPicks, NoRepeatKeepsItsHistorySizeAndNeverLoopsForever) {
  rt::SeedRnd(5);
  game::NoRepeatHistory history;
  // These calls fix the history size for a high bound of 10, which is why the larger range below
  // is still checked with a memory of 4.
  for (int i = 0; i < 50; ++i) history.Pick(0, 10, 1);
  // A larger range later: the history stays at the size of the first call.
  std::vector<int> results;
  for (int i = 0; i < 2000; ++i) results.push_back(history.Pick(0, 100, 1));
  ExpectNoRepeats(results, 100, 4);
  // A range whose only value is in the history gives that value.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(history.Pick(7, 7, 0), 7);
}

TEST(RandomPicks, TheProcessWideHistoryStartsWithTheFirstChoice) {
  rt::SeedRnd(42);
  // RandomNoRepeat shares one history across the process, so this has to be its first call there;
  // an earlier one from another test would use up the fixed first answer.
  EXPECT_EQ(game::RandomNoRepeat(0, 6, 1), 1);
  for (int i = 0; i < 100; ++i) {
    const int v = game::RandomNoRepeat(0, 6, 1);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 6);
  }
}

}  // namespace
