/*
 * Opens faces with FreeType, rasterises glyphs on demand and packs them into atlas pages. A lookup
 * goes from GetGlyph to the cache, and on a miss through the virtual Render to Place, which copies
 * the coverage into the newest page and raises its version so that texture copies can tell they
 * are stale. Text is walked with NextCodePoint. Each face borrows its file bytes and the shared
 * FreeType library, so FreeTypeFont holds both until the face is closed.
 */
#include "runtime/draw2d/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <utility>

#include "runtime/core/files.h"
#include "runtime/draw2d/backend.h"

namespace rt {

namespace {

// Ids start at 1 and are not handed out again, so a cache keyed by id cannot mistake a new font
// for a dead one at the same address.
std::atomic<uint64_t> nextFontId{1};
// Smallest side of a page; Place makes a page larger when a single glyph needs it.
constexpr int kPageSize = 512;
constexpr int kPadding = 1;  // blank border around each glyph so filtering never bleeds

// One FreeType library for the process; fonts keep it alive for as long as they live.
class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  ~FreeTypeLibrary() {
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
  FT_Library Get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// Holds the library only weakly, so it closes with its last font and is opened again on demand.
// After a failed init the empty holder dies on return, and the next call tries afresh.
std::shared_ptr<FreeTypeLibrary> SharedLibrary() {
  static std::weak_ptr<FreeTypeLibrary> shared;
  std::shared_ptr<FreeTypeLibrary> library = shared.lock();
  if (!library) {
    library = std::make_shared<FreeTypeLibrary>();
    shared = library;
  }
  return library->Get() != nullptr ? library : nullptr;
}

// FreeType's 26.6 values count 64 units to the pixel: 64 gives 1 here, while 65 already gives 2.
int Ceil26_6(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }
// Nearest pixel, halves upward: 95 units give 1, 96 units give 2.
int Round26_6(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

class FreeTypeFont final : public ImageFont {
 public:
  // The size must already be set on the face, because ascent and descent come from its size
  // metrics. The descender is negative below the baseline, hence the sign change. Moving the
  // vector keeps its buffer in place, so the face's pointer into the bytes stays valid.
  FreeTypeFont(std::shared_ptr<FreeTypeLibrary> library, std::vector<uint8_t> bytes, FT_Face face,
               bool smooth)
      : ImageFont(Ceil26_6(face->size->metrics.ascender), Ceil26_6(-face->size->metrics.descender), smooth),
        library_(std::move(library)),
        bytes_(std::move(bytes)),
        face_(face) {}
  // The destructor body runs before the members are destroyed, so the face closes while its bytes
  // and library still exist.
  ~FreeTypeFont() override { FT_Done_Face(face_); }

 protected:
  void Render(char32_t codePoint, Glyph& glyph, std::vector<uint8_t>& coverage) override {
    const FT_Int32 flags =
        FT_LOAD_RENDER | (Smooth() ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    // On failure the glyph keeps its zero advance and size, and GetGlyph caches it as a blank.
    if (FT_Load_Char(face_, codePoint, flags) != 0) return;
    const FT_GlyphSlot slot = face_->glyph;
    glyph.advance = Round26_6(slot->advance.x);
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bearingX = slot->bitmap_left;
    glyph.bearingY = slot->bitmap_top;
    coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row) {
      // Rows are stepped by pitch, which may differ from the width because of padding or one-bit
      // packing.
      const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      uint8_t* dst = coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width);
      for (int col = 0; col < glyph.width; ++col) {
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One-bit rows hold eight pixels per byte, highest bit first: column 10 is byte 1, mask
          // 0x20. Spreading them to 0 or 255 lets both styles share one page format.
          dst[col] = (src[col >> 3] & (0x80 >> (col & 7))) != 0 ? 255 : 0;
        } else {
          dst[col] = src[col];
        }
      }
    }
  }

 private:
  std::shared_ptr<FreeTypeLibrary> library_;
  std::vector<uint8_t> bytes_;  // FreeType reads the face from this buffer for its whole life
  FT_Face face_;
};

}  // namespace

ImageFont::ImageFont(int ascent, int descent, bool smooth)
    : ascent_(std::max(ascent, 0)), descent_(std::max(descent, 0)), smooth_(smooth), id_(nextFontId++) {}

ImageFont::~ImageFont() { NotifyFontGone(id_); }

const Glyph* ImageFont::GetGlyph(char32_t codePoint) {
  if (codePoint < 32) return nullptr;
  auto found = glyphs_.find(codePoint);
  if (found != glyphs_.end()) return &found->second;
  Glyph glyph;
  std::vector<uint8_t> coverage;
  Render(codePoint, glyph, coverage);
  // Blanks such as the space take no atlas room but are still cached for their advance.
  if (glyph.width > 0 && glyph.height > 0) Place(glyph, coverage);
  // Map entries keep their address when the table grows, so returned pointers stay valid while the
  // font lives.
  return &glyphs_.emplace(codePoint, glyph).first->second;
}

float ImageFont::TextWidth(std::string_view text) {
  float width = 0.0f;
  for (size_t pos = 0; pos < text.size();) {
    if (const Glyph* glyph = GetGlyph(NextCodePoint(text, pos))) width += static_cast<float>(glyph->advance);
  }
  return width;
}

// Only the last page is ever filled. With the border, a 10 x 12 glyph takes a 12 x 14 cell: on a
// new page it lands at (1, 1) and the next glyph on that shelf starts at column 13.
void ImageFont::Place(Glyph& glyph, const std::vector<uint8_t>& coverage) {
  const int w = glyph.width + 2 * kPadding;
  const int h = glyph.height + 2 * kPadding;
  AtlasPage* page = pages_.empty() ? nullptr : &pages_.back();
  if (page != nullptr && page->cursorX + w > page->width) {
    // The shelf is full: open the next one below it.
    page->shelfTop += page->shelfHeight;
    page->shelfHeight = 0;
    page->cursorX = 0;
  }
  // Also covers a glyph too big for a normal page, which gets a page grown to fit.
  if (page == nullptr || w > page->width || page->shelfTop + h > page->height) {
    AtlasPage fresh;
    fresh.width = std::max(kPageSize, w);
    fresh.height = std::max(kPageSize, h);
    fresh.coverage.assign(static_cast<size_t>(fresh.width) * static_cast<size_t>(fresh.height), 0);
    pages_.push_back(std::move(fresh));
    page = &pages_.back();
  }
  glyph.page = static_cast<int>(pages_.size()) - 1;
  glyph.atlasX = page->cursorX + kPadding;
  glyph.atlasY = page->shelfTop + kPadding;
  for (int row = 0; row < glyph.height; ++row) {
    std::copy_n(coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(glyph.width), glyph.width,
                page->coverage.data() +
                    static_cast<size_t>(glyph.atlasY + row) * static_cast<size_t>(page->width) +
                    static_cast<size_t>(glyph.atlasX));
  }
  page->cursorX += w;
  page->shelfHeight = std::max(page->shelfHeight, h);
  ++page->version;
}

FontRef LoadImageFont(std::vector<uint8_t> bytes, int size, int style) {
  if (size <= 0 || bytes.empty()) return nullptr;
  std::shared_ptr<FreeTypeLibrary> library = SharedLibrary();
  if (!library) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library->Get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
    return nullptr;
  }
  // No font object owns the face yet, so it has to be closed by hand here.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_shared<FreeTypeFont>(std::move(library), std::move(bytes), face,
                                        (style & FONT_SMOOTH) != 0);
}

FontRef LoadImageFont(const std::string& path, int size, int style) {
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return nullptr;
  return LoadImageFont(std::move(*bytes), size, style);
}

// Requires pos < text.size(). The lead byte gives the number of continuation bytes, each adding
// six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC. As errors skip one byte only, C0 80 yields
// U+FFFD twice.
char32_t NextCodePoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + static_cast<size_t>(extra) >= text.size()) {  // the sequence is cut short
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (below the minimum for their length), values past the Unicode range and
  // UTF-16 surrogates.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace rt
