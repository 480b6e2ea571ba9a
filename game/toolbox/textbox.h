// The toolbox's text box, fixed-width texts and random picks: DrawTextBox lays a text out into
// a word-wrapped, aligned box; DrawTextShadow and DrawWrappedText are simpler text drawers;
// the pad and group family builds fixed-width texts; RandomNoRepeat picks values that do not
// come back too soon. Drawing goes through the runtime's 2D layer with its current font,
// colour, scale, blend and alpha.
//
// Texts are UTF-8; widths of the pad family count 16-bit characters (a character beyond the
// basic plane counts two).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// DrawTextBox flags: 1 centres each line (wins over 2), 2 aligns it right; 4 centres the block
// vertically (wins over 8), 8 aligns it to the bottom.
inline constexpr int TEXTBOX_CENTRE = 1;
inline constexpr int TEXTBOX_RIGHT = 2;
inline constexpr int TEXTBOX_MIDDLE = 4;
inline constexpr int TEXTBOX_BOTTOM = 8;

// The lines DrawTextBox draws, for the wrapping width (width <= 0: no wrapping) and the text
// scale. A word keeps the blank or control character that ends it.
std::vector<std::string> LayoutTextBox(std::string_view text, float width, float scale);
void DrawTextBox(std::string_view text, float x, float y, float width, float height, float scale, int flags);
// The text in the shadow colour at (x + 1, y + 1), then in the main colour at (x, y); the
// colour stays the main colour.
void DrawTextShadow(std::string_view text, int x, int y, int red, int green, int blue, int shadowRed,
                    int shadowGreen, int shadowBlue);
void DrawWrappedText(int x, int y, int width, int unused, std::string_view text);

// Cuts the first token off text at the first delimiter, in array order, that occurs anywhere in
// it (empty delimiters are skipped): the text keeps what follows the delimiter. No delimiter
// found: the whole text, which becomes empty. An empty text or delimiter list: "" and text stays.
std::string SplitFirst(std::string& text, const std::vector<std::string>& delimiters);

// The fill repeated (whole) width - n times before / after the text of n characters; the text
// unchanged when it is longer than width.
std::string PadLeft(std::string_view text, int width, std::string_view fill);
std::string PadLeft2(std::string_view text, int width, std::string_view fill);
std::string PadRight(std::string_view text, int width, std::string_view fill);
std::string PadRight2(std::string_view text, int width, std::string_view fill);
// Blanks up to width before the text, then "ms": ("4", 3) -> "  4ms".
std::string PadMs(std::string_view text, int width);
// The separator before every third character from the right, never before the first:
// ("1234567", ".") -> "1.234.567".
std::string GroupThousands(std::string_view text, std::string_view separator);
// The same with "." for an integer text that may carry a leading minus: "-1234" -> "-1.234".
std::string GroupThousandsDot(std::string_view text);

// n values 0 .. n - 1 shuffled, count times back to back, in a table of count * (n + 1) + 1
// entries whose last count + 1 entries are 0.
std::vector<int32_t> RandomPermutations(int n, int count);

// The history of RandomNoRepeat: sized by the first call that needs it and kept from then on.
class NoRepeatHistory {
 public:
  // A value in low .. high (high 0 gives 0, high 1 gives 1, 2 .. 4 a plain draw in 1 .. high)
  // that differs from the last high / 2 - 1 values picked; the first pick of the history is
  // `first` when that is not 0. Calls with another high keep the first call's history size;
  // a range whose values are all in the history gives a plain draw.
  int Pick(int low, int high, int first);

 private:
  std::vector<int32_t> entries_;
  int size_ = 0;  // k: the history keeps k + 2 entries
};

// Pick on the process-wide history.
int RandomNoRepeat(int low, int high, int first);

}  // namespace game
