/*
 * Pins the text form of a grid in both directions: cells joined by semicolons, rows by line feeds,
 * short input padded with empty cells and long input cut at 36. Inputs are the castle grid of the
 * fixture and small texts built on the spot.
 */
#include "mapeditor/core/grid.h"

#include <gtest/gtest.h>

#include "mapeditor/core/tests/fixture.h"

namespace editor {
namespace {

TEST(GridText, RoundTripOfAFullGrid) {
  Grid g = fixture::CastleMatrix();
  std::string text = GridToText(g);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 35);
  EXPECT_NE(text.back(), '\n');
  EXPECT_EQ(ParseGridText(text), g);
  EXPECT_EQ(GridToText(ParseGridText(text)), text);
  // Line k is row k, cell j column j.
  EXPECT_EQ(ParseGridText(text)[5][4], "D");
  EXPECT_EQ(ParseGridText(text)[2][2], "X3");
}

TEST(GridText, OddShapes) {
  struct Case {
    std::string text;
    int x, y;
    std::string want;
  } cases[] = {
      {"A;B\nC", 1, 0, "B"},     {"A;B\nC", 0, 1, "C"}, {"A;B\nC", 1, 1, ""},  // missing cells read as empty
      {"A;B\r\nC\r", 1, 0, "B"},  // "\r" before a line end is dropped
      {"A;B\r\nC\r", 0, 1, "C"}, {"", 35, 35, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGridText(c.text)[c.x][c.y], c.want) << c.text;
}

TEST(GridText, ExtraLinesAndCellsAreCutOff) {
  std::string text;
  for (int y = 0; y < 37; ++y) {
    for (int x = 0; x < 37; ++x) text += (x ? ";" : "") + std::to_string(x) + "-" + std::to_string(y);
    text += "\n";
  }
  Grid g = ParseGridText(text);
  EXPECT_EQ(g[35][35], "35-35");
  std::string back = GridToText(g);
  EXPECT_EQ(back.find("36-"), std::string::npos);
  // 36 rows with 35 separators each, 1260 in total; a surviving 37th cell or row would raise the
  // count.
  EXPECT_EQ(std::count(back.begin(), back.end(), ';'), 36 * 35);
}

TEST(GridText, MatrixToStringTrimsBlanks) {
  Grid g;
  // These two cells stand at the ends of the text, so their outer blanks are the ones trimmed.
  g[0][0] = " W";
  g[35][35] = "F ";
  std::string text = MatrixToString(g);
  EXPECT_EQ(text.front(), 'W');
  EXPECT_EQ(text.back(), 'F');
}

}  // namespace
}  // namespace editor
