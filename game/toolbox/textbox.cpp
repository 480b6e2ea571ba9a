/*
 * Lays out and draws text, builds padded and grouped number texts, and picks random values that
 * avoid recent ones. DrawTextBox has LayoutTextBox break the text into lines and then places them
 * by the flags, while DrawWrappedText cuts its words with SplitFirst and wraps them as it draws.
 * Text is measured with the runtime's current font, so the font must be set before a layout or
 * draw call. NoRepeatHistory seeds its memory from RandomPermutations, and RandomNoRepeat shares
 * one such history among its callers.
 */
#include "game/toolbox/textbox.h"

#include <algorithm>

#include "runtime/core/random.h"
#include "runtime/draw2d/draw2d.h"

namespace game {

namespace {

// Length in 16-bit characters.
int Length16(std::string_view text) {
  // NextCodePoint moves pos forward itself, which is why the loop has no step of its own. A code
  // point from 0x10000 up takes a surrogate pair, hence two.
  int n = 0;
  for (size_t pos = 0; pos < text.size();) n += rt::NextCodePoint(text, pos) >= 0x10000 ? 2 : 1;
  return n;
}

std::string Repeat(std::string_view fill, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += fill;
  return out;
}

}  // namespace

std::vector<std::string> LayoutTextBox(std::string_view text, float width, float scale) {
  // Without a width, a limit far beyond normal line lengths stands in, so the same loop serves
  // both cases.
  const float wrap = width > 0.0f ? width : 100000.0f;
  // Starting with one empty line keeps lines.back() valid and makes an empty text yield one empty
  // line.
  std::vector<std::string> lines(1);
  size_t p = 0;
  while (p < text.size()) {
    // A word runs up to and including the first blank, line feed or control character.
    size_t end = p;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > 32) ++end;
    const std::string word(text.substr(p, end < text.size() ? end - p + 1 : end - p));
    std::string& last = lines.back();
    if (word.back() == '\n') {
      // A line feed ends its word, so the word is placed first and a fresh line is opened after it
      // in either case. A text that ends in a line feed therefore ends with an empty line.
      if (rt::TextWidth(last + word) * scale >= wrap) {
        lines.push_back(" " + word);
      } else {
        last += word;
      }
      lines.emplace_back();
    } else if (rt::TextWidth(last + word) * scale < wrap || last.empty()) {
      last += word;
    } else {
      lines.emplace_back();
      // p has not moved, so the word is measured again. The line is now empty and accepts it even
      // when it is wider than the box; without that rule a too wide word would loop forever.
      continue;  // the same word again, now on the empty line
    }
    p += word.size();
  }
  return lines;
}

void DrawTextBox(std::string_view text, float x, float y, float width, float height, float scale, int flags) {
  const std::vector<std::string> lines = LayoutTextBox(text, width, scale);
  // With no width, centred lines are centred on x itself and right-aligned lines end at x.
  const float alignWidth = width > 0.0f ? width : 0.0f;
  const float lineHeight = rt::TextHeight() * scale;
  const float n = static_cast<float>(lines.size());
  if ((flags & TEXTBOX_MIDDLE) != 0) {
    // With height 100 and three lines of 20, the block starts at y + 50 - 30 = y + 20. A block
    // taller than the box starts above y.
    y = y + height * 0.5f - lineHeight * n * 0.5f;
  } else if ((flags & TEXTBOX_BOTTOM) != 0) {
    y = y + height - lineHeight * n;
  }
  for (const std::string& line : lines) {
    // Lines are drawn at the scale, so they are aligned by their scaled width.
    float lineX = x;
    if ((flags & TEXTBOX_CENTRE) != 0) {
      lineX = x + alignWidth * 0.5f - rt::TextWidth(line) * scale * 0.5f;
    } else if ((flags & TEXTBOX_RIGHT) != 0) {
      lineX = x + alignWidth - rt::TextWidth(line) * scale;
    }
    rt::DrawText(line, lineX, y);
    y += lineHeight;
  }
}

void DrawTextShadow(std::string_view text, int x, int y, int red, int green, int blue, int shadowRed,
                    int shadowGreen, int shadowBlue) {
  rt::SetColor(shadowRed, shadowGreen, shadowBlue);
  rt::DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1));
  rt::SetColor(red, green, blue);
  rt::DrawText(text, static_cast<float>(x), static_cast<float>(y));
}

// Works in two passes: the text becomes a list of words in which an empty entry means a line
// break, then the list is drawn with a running offset cx, cy from (x, y).
void DrawWrappedText(int x, int y, int width, int, std::string_view text) {
  std::vector<std::string> words;
  std::string rest(text);
  while (!rest.empty()) {
    std::string token = SplitFirst(rest, {" ", "\t"});
    if (token.find('\n') == std::string::npos) {
      words.push_back(std::move(token));
      continue;
    }
    while (!token.empty()) {
      // The longer delimiter comes first so that the carriage return of a "\r\n" does not stay on
      // the piece.
      std::string piece = SplitFirst(token, {"\r\n", "\n"});
      if (piece.empty()) continue;
      words.push_back(std::move(piece));
      words.emplace_back();  // a line break after every piece
    }
  }
  float cx = 0.0f, cy = 0.0f;
  for (const std::string& word : words) {
    if (word.empty()) {
      cx = 0.0f;
      cy += rt::TextHeight("jX");
      continue;
    }
    const float w = rt::TextWidth(word);
    // With width 100, a first word of 60 and a blank of 5, the next word starts at 65; if it is 40
    // wide it would end at 105, so it moves to the next line.
    if (cx + w > static_cast<float>(width)) {
      cx = 0.0f;
      cy += rt::TextHeight(word);
    }
    rt::DrawText(word, static_cast<float>(x) + cx, static_cast<float>(y) + cy);
    cx += w + rt::TextWidth(" ");
  }
}

std::string SplitFirst(std::string& text, const std::vector<std::string>& delimiters) {
  if (text.empty() || delimiters.empty()) return {};
  // The order of the list decides, not the position in the text: "a\tb c" with {" ", "\t"} gives
  // "a\tb" and leaves "c".
  for (const std::string& delimiter : delimiters) {
    if (delimiter.empty()) continue;
    const size_t at = text.find(delimiter);
    if (at == std::string::npos) continue;
    std::string token = text.substr(0, at);
    text.erase(0, at + delimiter.size());
    return token;
  }
  std::string token = std::move(text);
  // A moved-from string has an unspecified value, so it is cleared to guarantee that callers
  // looping until it is empty come to an end.
  text.clear();
  return token;
}

std::string PadLeft(std::string_view text, int width, std::string_view fill) {
  const int n = Length16(text);
  if (n > width) return std::string(text);
  // The fill is counted in repeats, not in its own length: "7" to width 3 gives "007" with "0" but
  // "abab7" with "ab".
  return Repeat(fill, width - n) + std::string(text);
}

std::string PadLeft2(std::string_view text, int width, std::string_view fill) {
  return PadLeft(text, width, fill);
}

std::string PadRight(std::string_view text, int width, std::string_view fill) {
  const int n = Length16(text);
  if (n > width) return std::string(text);
  return std::string(text) + Repeat(fill, width - n);
}

std::string PadRight2(std::string_view text, int width, std::string_view fill) {
  return PadRight(text, width, fill);
}

std::string PadMs(std::string_view text, int width) {
  const int n = Length16(text);
  // The comparison comes before the cast, since a negative difference would turn into a huge
  // count.
  return (n < width ? std::string(static_cast<size_t>(width - n), ' ') : std::string()) + std::string(text) +
         "ms";
}

std::string GroupThousands(std::string_view text, std::string_view separator) {
  // Split into characters so that the count is of characters, not bytes.
  std::vector<std::string_view> characters;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    rt::NextCodePoint(text, pos);
    characters.push_back(text.substr(start, pos - start));
  }
  std::string out;
  const size_t n = characters.size();
  for (size_t i = 0; i < n; ++i) {
    // n - i characters remain from here on. For seven characters this holds at i = 1 and i = 4.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += characters[i];
  }
  return out;
}

std::string GroupThousandsDot(std::string_view text) {
  // The minus must not count as a character: "-123" has four, and grouping them would give
  // "-.123".
  if (!text.empty() && text.front() == '-') return "-" + GroupThousands(text.substr(1), ".");
  return GroupThousands(text, ".");
}

std::vector<int32_t> RandomPermutations(int n, int count) {
  n = std::max(n, 0);
  count = std::max(count, 0);
  std::vector<int32_t> table(static_cast<size_t>(count) * static_cast<size_t>(n + 1) + 1, 0);
  std::vector<int32_t> work(static_cast<size_t>(n) + 1, 0);
  for (int r = 1; r <= count; ++r) {
    for (int i = 0; i < n; ++i) work[static_cast<size_t>(i)] = i;
    // Fisher-Yates shuffle: position j swaps with a partner from j to the end, so earlier
    // positions stay fixed. With n below 2 the loop does not run.
    for (int j = 0; j <= n - 2; ++j)
      std::swap(work[static_cast<size_t>(j)], work[static_cast<size_t>(rt::Rand(j, n - 1))]);
    std::copy_n(work.begin(), n, table.begin() + static_cast<ptrdiff_t>(r - 1) * n);
  }
  return table;
}

int NoRepeatHistory::Pick(int low, int high, int first) {
  if (high <= 0) return 0;
  if (high == 1) return 1;
  if (high <= 4) return rt::Rand(1, high);
  bool returnFirst = false;
  if (entries_.empty()) {
    size_ = high / 2;
    entries_ = RandomPermutations(size_, 1);
    if (first != 0) {
      entries_[1] = first - 1;
      returnFirst = true;
    }
  }
  const int k = size_;
  // Drops the oldest value and frees slot k - 1 for the new one. With high 10, k is 5 and the four
  // previous values stay remembered. The two 0 entries behind the k slots never move, so 0 counts
  // as recorded too.
  for (int i = 1; i <= k - 1; ++i) entries_[static_cast<size_t>(i - 1)] = entries_[static_cast<size_t>(i)];
  const auto recorded = [&](int d) {
    return std::find(entries_.begin(), entries_.end(), d) != entries_.end();
  };
  // Draw until a value outside the history comes up, if the range holds one at all.
  const int64_t lo = std::min(low, high), hi = std::max(low, high);
  // A range with more values than there are entries must hold an unrecorded one; otherwise the
  // loop below looks for it. Without this test the redraw could run forever. The 64-bit bounds
  // keep hi - lo + 1 from overflowing.
  bool free = hi - lo + 1 > static_cast<int64_t>(entries_.size());
  for (int64_t v = lo; !free && v <= hi; ++v) free = !recorded(static_cast<int>(v));
  int d = rt::Rand(low, high);
  while (free && recorded(d)) d = rt::Rand(low, high);
  entries_[static_cast<size_t>(k - 1)] = d;
  return returnFirst ? first : d;
}

int RandomNoRepeat(int low, int high, int first) {
  // One history serves all callers, so a value picked for one is also avoided for another, and the
  // first call with high above 4 fixes the size.
  static NoRepeatHistory history;
  return history.Pick(low, high, first);
}

}  // namespace game
