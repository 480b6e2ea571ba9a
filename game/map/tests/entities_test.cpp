// Entity blocks, their key rules and the number helpers they rest on.
#include "game/map/entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/toolbox/maths.h"

namespace game {
namespace {

std::vector<std::string> Blocks(const std::string& lump) {
  return ParseEntityBlocks(std::span(reinterpret_cast<const uint8_t*>(lump.data()), lump.size()));
}

// The lines must end with a newline, because the closing brace follows them directly and the
// parser drops two characters before it, normally the last quote and that newline. A wrong block
// count is reported but does not stop the test, hence the empty record instead of an index into
// nothing.
TBSPentities One(const std::string& lines) {
  const auto blocks = Blocks("{\n" + lines + "}\n");
  EXPECT_EQ(blocks.size(), 1u);
  return blocks.empty() ? TBSPentities{} : GetEntityValues(blocks[0]);
}

TEST(MapEntityBlocks, CutAndRewritten) {
  const auto blocks = Blocks(
      "{\n\"classname\" \"light\"\n\"origin\" \"10 20 30\"\n\"light\" \"300\"\n}\n"
      "{\r\n\"classname\" \"crlf\"\n}\n"
      "{\n\"classname\" \"a;b\"\n\"text\" \"x\"\n}"
      "{\n\"classname\" \"open\"\n\"model\" \"m\"\n");
  // Four blocks are written but three come back: a brace followed by a carriage return does not
  // open a block.
  ASSERT_EQ(blocks.size(), 3u);
  // Quotes go, the gap between key and value becomes an equals sign, and spaces inside a value
  // become stars.
  EXPECT_EQ(blocks[0], "classname=light\norigin=10*20*30\nlight=300");
  EXPECT_EQ(blocks[1], "classname=ab\ntext=x");
  // No closing brace: the block runs to the end of the lump, still losing two characters.
  EXPECT_EQ(blocks[2], "classname=open\nmodel=m");
}

TEST(MapEntityBlocks, ShortAndBraceInValue) {
  // A block with no content still counts and gives an empty string, with or without its closing
  // brace; dropping two characters must not go below zero length.
  EXPECT_EQ(Blocks("{\n\"}"), std::vector<std::string>{""});
  EXPECT_EQ(Blocks("{\n\""), std::vector<std::string>{""});
  // The text before the first closing brace ends in: text" "a. Dropping two characters takes the a
  // and the quote before it, then the remaining quote is removed and the space becomes a star.
  const auto cut = Blocks("{\n\"text\" \"a}b\"\n}");
  ASSERT_EQ(cut.size(), 1u);
  // The brace inside the value ends the block: only the key survives.
  EXPECT_EQ(cut[0], "text*");
  // No equals sign follows the key any more, so the lookup finds no value.
  EXPECT_EQ(GetEntityValues(cut[0]).textmessage, "");
}

TEST(MapEntityValues, FieldTable) {
  struct Case {
    const char* name;
    std::string lines;
    void (*check)(const TBSPentities&);
  };
  const Case cases[] = {
      {"angles with angle", "\"angles\" \"10 20 30\"\n\"angle\" \"90\"\n",
       [](const TBSPentities& e) {
         // The third number gives pitch as 360 - 30 = 330 and the first gives roll, negated. Yaw
         // comes from the angle key alone; the middle number, 20, is not used, as the next case
         // shows with a yaw of 0. For 400 the pitch is 360 - 400 = -40, and the remainder keeps
         // that sign.
         EXPECT_FLOAT_EQ(e.pitch, 330);
         EXPECT_FLOAT_EQ(e.yaw, 90);
         EXPECT_FLOAT_EQ(e.roll, -10);
         EXPECT_FLOAT_EQ(e.angle, 90);
       }},
      {"angles without angle", "\"angles\" \"10 20 30\"\n",
       [](const TBSPentities& e) {
         EXPECT_FLOAT_EQ(e.yaw, 0);
         EXPECT_FLOAT_EQ(e.pitch, 330);
       }},
      {"pitch keeps the dividend's sign", "\"angles\" \"0 0 400\"\n",
       [](const TBSPentities& e) { EXPECT_FLOAT_EQ(e.pitch, -40); }},
      {"colour", "\"_color\" \"1 0.5 0\"\n",
       [](const TBSPentities& e) {
         // Each part is multiplied by 255 and truncated: 0.5 gives 127.5, then 127.
         EXPECT_EQ(e.r, 255);
         EXPECT_EQ(e.g, 127);
         EXPECT_EQ(e.b, 0);
       }},
      {"huge colour saturates", "\"_color\" \"1e30 -1e30 nan\"\n",
       [](const TBSPentities& e) {
         // Converting a float outside the int range is undefined in C++, so the value is clamped
         // first and a NaN becomes 0.
         EXPECT_EQ(e.r, std::numeric_limits<int>::max());
         EXPECT_EQ(e.g, std::numeric_limits<int>::min());
         EXPECT_EQ(e.b, 0);
       }},
      {"questiontext before text", "\"questiontext\" \"Open it?\"\n\"text\" \"Hello\"\n",
       [](const TBSPentities& e) {
         // The key is searched for as plain text, so the search for text= first matches the end of
         // questiontext=. The order of the keys in the map therefore matters.
         EXPECT_EQ(e.textmessage, "Open it?");
         EXPECT_EQ(e.questiontext, "Open it?");
       }},
      {"semicolon dropped", "\"targetname\" \"a;b\"\n",
       [](const TBSPentities& e) { EXPECT_EQ(e.targetname, "ab"); }},
      {"apostrophe only in free texts", "\"text\" \"it's\"\n\"target\" \"it's\"\n",
       [](const TBSPentities& e) {
         // In free texts an apostrophe stands for a double quote, which cannot be written inside a
         // quoted value; names such as target keep it.
         EXPECT_EQ(e.textmessage, "it\"s");
         EXPECT_EQ(e.target, "it's");
       }},
      {"spaces back in free texts only", "\"items\" \"two  keys \"\n\"targetmap\" \"a b\"\n",
       [](const TBSPentities& e) {
         // The stars turn back into spaces and the trailing one is trimmed, while the double space
         // inside stays. A targetmap keeps its star.
         EXPECT_EQ(e.items, "two  keys");
         EXPECT_EQ(e.targetmap, "a*b");
       }},
      {"model keeps spaces", "\"model\" \"models/props/big chest.md3\"\n",
       [](const TBSPentities& e) { EXPECT_EQ(e.model, "models/props/big chest.md3"); }},
      {"umlaut pairs fold", "\"text\" \"T\xC3\xBCr \xC3\xA4 \xC3\x9F\"\n",
       [](const TBSPentities& e) { EXPECT_EQ(e.textmessage, "T\xC3\xBCr \xC3\xA4 \xC3\x9F"); }},
      {"other bytes stay Latin-1", "\"text\" \"caf\xE9 \xC3\xA9\"\n",
       [](const TBSPentities& e) { EXPECT_EQ(e.textmessage, "caf\xC3\xA9 \xC3\x83\xC2\xA9"); }},
      {"position overrides origin", "\"origin\" \"1 2 3\"\n\"position\" \"10.7 -20.2 30\"\n",
       [](const TBSPentities& e) {
         // Coordinates are rounded down, not towards zero, so -20.2 becomes -21. The file's third
         // number is the height and lands in y, its second in z.
         EXPECT_FLOAT_EQ(e.x, 10);
         EXPECT_FLOAT_EQ(e.y, 30);
         EXPECT_FLOAT_EQ(e.z, -21);
       }},
      {"missing origin part reads 0", "\"origin\" \"5 6\"\n",
       [](const TBSPentities& e) {
         EXPECT_FLOAT_EQ(e.x, 5);
         EXPECT_FLOAT_EQ(e.z, 6);
         EXPECT_FLOAT_EQ(e.y, 0);
       }},
      {"scale absent is 1", "\"classname\" \"x\"\n",
       [](const TBSPentities& e) { EXPECT_FLOAT_EQ(e.Scale, 1); }},
      {"scale read", "\"modelscale\" \"2.5\"\n\"model\" \"m\"\n",
       [](const TBSPentities& e) {
         EXPECT_FLOAT_EQ(e.Scale, 2.5f);
         EXPECT_EQ(e.model, "m");
       }},
      {"integers", "\"light\" \"300\"\n\"_cs\" \"$1F\"\n\"spawnflags\" \"%101\"\n\"pressed\" \"-3x\"\n",
       [](const TBSPentities& e) {
         // A dollar sign introduces hexadecimal and a percent sign binary: $1F is 31 and %101 is
         // 5. Reading stops at the first character that does not fit, so -3x is -3.
         EXPECT_EQ(e.lightradius, 300);
         EXPECT_EQ(e.shadow, 31);
         EXPECT_EQ(e.spawnflags, 5);
         EXPECT_EQ(e.pressed, -3);
       }},
      {"reals", "\"gold\" \"1.5e2\"\n\"health\" \"abc\"\n",
       [](const TBSPentities& e) {
         EXPECT_FLOAT_EQ(e.gold, 150);
         EXPECT_FLOAT_EQ(e.health, 0);
       }},
  };
  for (const Case& c : cases) {
    // The checks are plain functions that do not know their case, so the trace adds the case name
    // to a failure.
    SCOPED_TRACE(c.name);
    c.check(One(c.lines));
  }
}

TEST(MapNumberScanners, IntegerTable) {
  // Scanning ends at the first digit invalid for the base: %102 reads binary 10, which is 2, and
  // 0x10 stops at the x and gives 0. A sign comes before the base mark, as in -$10.
  const std::pair<const char*, int> cases[] = {
      {" 12x", 12}, {"-3", -3}, {"$1F", 31}, {"$ff", 255},  {"%101", 5}, {"%102", 2},
      {"", 0},      {"abc", 0}, {"+7", 7},   {"-$10", -16}, {"0x10", 0}, {"  \t42", 42},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ScanInteger(text), value) << '"' << text << '"';
}

TEST(MapTextHelpers, Table) {
  EXPECT_EQ(GetTextBetween("a=1\nb=2\n", "b=", "\n", 1), "2");
  // Without the end mark the result runs to the end of the text, which the last key of a block
  // relies on, since no newline follows it.
  EXPECT_EQ(GetTextBetween("a=1\nb=2", "b=", "\n", 1), "2");
  // The last argument picks which occurrence of the start mark to use, counted from 1.
  EXPECT_EQ(GetTextBetween("x=1\nx=2\n", "x=", "\n", 2), "2");
  EXPECT_EQ(GetTextBetween("abc", "z", "\n", 1), "");
  EXPECT_EQ(GetKeyValue("b=", "a=1\nb=two*words"), "two*words");
  EXPECT_EQ(GetKeyValue("c=", "a=1"), "");
  // Unlike GetKeyValue, which returns the stars as stored, this turns them into spaces and trims
  // both ends.
  EXPECT_EQ(GetKeyText("b=", "b=**two*words*\nc=1"), "two words");
  EXPECT_EQ(TruncateFloat(-2.7f), -2.0f);
  EXPECT_EQ(TruncateFloat(2.7f), 2.0f);
  // Each two-byte pair listed here folds into a single Latin-1 byte. Other pairs are left as two
  // separate characters, which is why C3 A9 comes out as four bytes in the field table.
  EXPECT_EQ(ConvertUtf8Umlauts("\xC3\x84\xC3\x96\xC3\x9C\xC3\xB6\xC3\xA4"), "\xC4\xD6\xDC\xF6\xE4");
  EXPECT_EQ(SaturatingTrunc(1e300), std::numeric_limits<int>::max());
  // Truncation goes towards zero, so -2.9 gives -2, where rounding down would give -3.
  EXPECT_EQ(SaturatingTrunc(-2.9), -2);
}

}  // namespace
}  // namespace game
