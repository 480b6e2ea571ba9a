// Image fonts of the 2D layer: an OTF or TTF face rendered by FreeType at one pixel size into
// glyph atlases (8-bit coverage pages), glyph by glyph as text needs them. Text is UTF-8;
// characters below 32 are drawn and measured as nothing. The font's height is its ascent plus
// descent and does not depend on any text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

// Style bit of LoadImageFont: smoothed (anti-aliased, filtered) glyphs; without it glyphs are
// rendered one bit deep and drawn unfiltered.
inline constexpr int FONT_SMOOTH = 4;

// One glyph: its advance and where its coverage bitmap lies in the font's atlas.
struct Glyph {
  int advance = 0;            // pen movement in pixels
  int bearingX = 0;           // left edge of the bitmap relative to the pen
  int bearingY = 0;           // top edge of the bitmap above the baseline
  int width = 0, height = 0;  // bitmap size (0 for blanks)
  int page = 0, atlasX = 0, atlasY = 0;
};

// A page of 8-bit coverage values; version changes whenever glyphs are added to it.
struct AtlasPage {
  int width = 0, height = 0;
  std::vector<uint8_t> coverage;
  uint64_t version = 0;
  // Shelf packing: the top and height of the open shelf, and the next free column on it.
  int shelfTop = 0, shelfHeight = 0, cursorX = 0;
};

class ImageFont {
 public:
  virtual ~ImageFont();
  ImageFont(const ImageFont&) = delete;
  ImageFont& operator=(const ImageFont&) = delete;

  int Height() const { return ascent_ + descent_; }
  int Ascent() const { return ascent_; }
  bool Smooth() const { return smooth_; }
  uint64_t Id() const { return id_; }

  // The glyph of a code point (rendered on first use); nullptr below 32.
  const Glyph* GetGlyph(char32_t codePoint);
  // Sum of the advances of the text's characters (UTF-8), in unscaled pixels.
  float TextWidth(std::string_view text);
  const std::vector<AtlasPage>& Pages() const { return pages_; }

 protected:
  ImageFont(int ascent, int descent, bool smooth);
  // Renders one glyph: fills advance and bearings and the coverage rows (width x height bytes).
  virtual void Render(char32_t codePoint, Glyph& glyph, std::vector<uint8_t>& coverage) = 0;

 private:
  void Place(Glyph& glyph, const std::vector<uint8_t>& coverage);

  int ascent_;
  int descent_;
  bool smooth_;
  uint64_t id_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::vector<AtlasPage> pages_;
};

using FontRef = std::shared_ptr<ImageFont>;

// Loads an image font of the given pixel size from a font file (or from the file's bytes);
// nullptr when the file cannot be read, is no font FreeType knows, or size is not positive.
FontRef LoadImageFont(const std::string& path, int size, int style = FONT_SMOOTH);
FontRef LoadImageFont(std::vector<uint8_t> bytes, int size, int style = FONT_SMOOTH);

// Decodes the UTF-8 character at text[pos] and moves pos past it. A malformed sequence yields
// U+FFFD and moves one byte on.
char32_t NextCodePoint(std::string_view text, size_t& pos);

}  // namespace rt
