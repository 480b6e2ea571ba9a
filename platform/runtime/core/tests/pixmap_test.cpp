// Pixmap loading and saving, checked against stb_image as an independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

#include "runtime/core/pixmap.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Pictures made in memory are saved by the rt functions and read back by stb_image, and files made
// here with libpng or byte by byte are read by both, so an error shared by the project's own
// writer and reader would still show. Pixels are compared as 32-bit ARGB words, row by row from
// the top, the form that PixelsOf and DecodeWithStb both give. Files pass through the working
// directory under fixed names, and some loops overwrite one file for each case. The last test cuts
// or alters good files, or forges headers, and expects the loaders to give nothing.
Bytes ReadFile(const std::string& path) {
  Bytes bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[4096];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
  }
  return bytes;
}

// An existing file is replaced, and the stream closes on return, so a caller can load the file at
// once.
void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture whose every pixel differs, with varying alpha.
rt::Pixmap Pattern(int w, int h) {
  rt::Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // In the 13 by 7 picture nothing wraps: at x = 12, y = 6 alpha is 255 - 84 = 171, red 240,
      // green 180 and blue 72. In a 16 by 16 one red passes 255 at x = 13, where the mask turns
      // 260 into 4.
      const uint32_t a = static_cast<uint32_t>(255 - x * 7) & 0xFF;
      const uint32_t r = static_cast<uint32_t>(x * 20) & 0xFF;
      const uint32_t g = static_cast<uint32_t>(y * 30) & 0xFF;
      const uint32_t b = static_cast<uint32_t>(x * y) & 0xFF;
      p.WritePixel(x, y, (a << 24) | (r << 16) | (g << 8) | b);
    }
  }
  return p;
}

// A smooth picture (JPEG keeps it within a few levels).
rt::Pixmap Gradient(int w, int h) {
  rt::Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Dividing by w - 1 makes the last column reach exactly 255. Both sides must be at least 2,
      // since 1 would divide by zero.
      const auto r = static_cast<uint32_t>(x * 255 / (w - 1));
      const auto g = static_cast<uint32_t>(y * 255 / (h - 1));
      p.WritePixel(x, y, 0xFF000000u | (r << 16) | (g << 8) | 128u);
    }
  }
  return p;
}

// argb holds the rows from the top down and stays empty when stb_image cannot decode the bytes.
struct StbImage {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
};

// Decodes with stb_image alone and packs the result as ARGB.
StbImage DecodeWithStb(const Bytes& bytes) {
  StbImage out;
  int channels = 0;
  // The final 4 asks for four channels whatever the file holds, so the loop below can step by 4
  // even for grey files.
  stbi_uc* rgba =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &out.w, &out.h, &channels, 4);
  if (rgba == nullptr) return out;
  for (int i = 0; i < out.w * out.h; ++i) {
    const stbi_uc* p = rgba + i * 4;
    // stb_image gives the bytes as R, G, B, A: 10 20 30 80 in hex becomes 0x80102030. Widening
    // before the shift keeps an alpha of 128 or more out of the sign bit of an int.
    out.argb.push_back((uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
  }
  stbi_image_free(rgba);
  return out;
}

std::vector<uint32_t> PixelsOf(const rt::Pixmap& p) {
  return std::vector<uint32_t>(p.Pixels(), p.Pixels() + static_cast<size_t>(p.Width()) * p.Height());
}

// The shift is 24 for alpha, 16 for red, 8 for green and 0 for blue. The result is signed so that
// two channels can be subtracted.
int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

}  // namespace

TEST(Pixmap, PixelAccessOutsideIsHarmless) {
  rt::Pixmap p(3, 2, 0x11223344u);
  EXPECT_EQ(p.ReadPixel(2, 1), 0x11223344u);
  // With rows of 3, an unchecked write to (3, 0) would land on (0, 1) and stay inside the storage.
  // That is why all six pixels are compared below.
  p.WritePixel(3, 0, 1);
  p.WritePixel(-1, 0, 1);
  p.WritePixel(0, 2, 1);
  EXPECT_EQ(p.ReadPixel(3, 0), 0u);
  EXPECT_EQ(p.ReadPixel(0, -1), 0u);
  EXPECT_EQ(PixelsOf(p), std::vector<uint32_t>(6, 0x11223344u));
  EXPECT_TRUE(rt::Pixmap(0, 5).Empty());
  EXPECT_TRUE(rt::Pixmap(-3, 5).Empty());
}

TEST(PixmapPNG, SaveThenIndependentReadGivesTheSamePixels) {
  const rt::Pixmap src = Pattern(13, 7);
  ASSERT_TRUE(rt::SavePixmapPNG(src, "pattern.png", 9));
  const StbImage stb = DecodeWithStb(ReadFile("pattern.png"));
  EXPECT_EQ(stb.w, 13);
  EXPECT_EQ(stb.h, 7);
  EXPECT_EQ(stb.argb, PixelsOf(src));
  // The project's reader is checked after stb_image, so a failure from here on alone points to
  // loading, not saving.
  const auto back = rt::LoadPixmap("pattern.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(PixelsOf(*back), PixelsOf(src));
}

TEST(PixmapPNG, RgbDropsTheAlphaChannel) {
  const rt::Pixmap src = Pattern(13, 7);
  ASSERT_TRUE(rt::SavePixmapPNG(src, "rgb.png", 0, rt::PngFormat::Rgb));
  const Bytes bytes = ReadFile("rgb.png");
  // The PNG signature takes 8 bytes, the chunk length and type 4 each, and width and height 4
  // each, which puts the bit depth at 24 and the colour type at 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8);  // IHDR bit depth
  EXPECT_EQ(bytes[25], 2);  // IHDR colour type: RGB
  const StbImage stb = DecodeWithStb(bytes);
  std::vector<uint32_t> opaque = PixelsOf(src);
  // stb_image fills in 255 for the alpha the file lacks. The colours must be the source's own, not
  // scaled by the alpha that was dropped.
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  EXPECT_EQ(stb.argb, opaque);
}

namespace {

// The depth must be one that PNG allows for the colour type. WriteTestPng also counts on depths
// below 8 having one sample per pixel.
struct PngSpec {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlaced;
  bool linearGamma;  // a gAMA chunk of 1.0, which must not change the stored values
};

// Writes a 5x3 PNG of the given kind with libpng directly; sample values follow x and y.
void WriteTestPng(const std::string& path, const PngSpec& spec) {
  const int w = 5;
  const int h = 3;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT macros return without a value, so this function has to stay void.
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};
    png_set_PLTE(png, info, palette, 4);
    // The two values belong to the first two palette entries: the first is fully transparent and
    // the second half so. Entries without a value are opaque.
    png_byte alpha[2] = {0, 128};
    png_set_tRNS(png, info, alpha, 2, nullptr);
  }
  if (spec.linearGamma) png_set_gAMA(png, info, 1.0);
  // This writes the chunks set so far, so the palette, transparency and gamma have to be set
  // before it.
  png_write_info(png, info);
  int channels = 1;
  if (spec.colorType == PNG_COLOR_TYPE_RGB) channels = 3;
  if (spec.colorType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
  if (spec.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  const int bytesPerSample = spec.bitDepth == 16 ? 2 : 1;
  // One byte per sample is more than the packed depths need: five 1-bit pixels fill one byte of
  // the five. The zero fill matters, as packed samples are ORed in.
  std::vector<std::vector<uint8_t>> rows(
      h, std::vector<uint8_t>(static_cast<size_t>(w * channels * bytesPerSample), 0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < channels; ++c) {
        const int index = x * channels + c;
        if (spec.bitDepth == 16) {
          // PNG stores the high byte first: x = 1, y = 1, c = 0 gives 17000, or 0x4268, written as
          // 0x42 and 0x68.
          const int v = (x * 13000 + y * 4000 + c * 997) % 65536;
          rows[y][static_cast<size_t>(index * 2)] = static_cast<uint8_t>(v >> 8);
          rows[y][static_cast<size_t>(index * 2 + 1)] = static_cast<uint8_t>(v);
        } else if (spec.bitDepth == 8) {
          // With up to three channels the largest value is 200 + 40 + 14 = 254, so nothing wraps.
          // For a palette, % 4 keeps the index within the four entries.
          const int v = x * 50 + y * 20 + c * 7;
          rows[y][static_cast<size_t>(index)] =
              static_cast<uint8_t>(spec.colorType == PNG_COLOR_TYPE_PALETTE ? v % 4 : v);
        } else {
          // Packed samples: palette indexes 0..3 or grey levels of bitDepth bits, high bits first.
          const int maxValue = spec.colorType == PNG_COLOR_TYPE_PALETTE ? 3 : (1 << spec.bitDepth) - 1;
          const int v = (x + y) % (maxValue + 1);
          const int perByte = 8 / spec.bitDepth;
          // At 2 bits, x = 0 gets shift 6 and x = 3 shift 0, and x = 4 starts the next byte at
          // shift 6 again.
          const int shift = 8 - spec.bitDepth * (1 + x % perByte);
          rows[y][static_cast<size_t>(x / perByte)] |= static_cast<uint8_t>(v << shift);
        }
      }
    }
  }
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // Given the whole picture, libpng goes through the Adam7 passes itself, so interlaced kinds need
  // no code of their own.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

}  // namespace

TEST(PixmapPNG, EveryColourTypeReadsAsStored) {
  const PngSpec specs[] = {
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, false, false},
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey 4 interlaced", PNG_COLOR_TYPE_GRAY, 4, true, false},
      {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"palette 2 with transparency", PNG_COLOR_TYPE_PALETTE, 2, false, false},
      {"palette 8 interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, false},
      {"rgb 8 linear gamma", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"rgba 16 linear gamma", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, true},
      {"rgb 16 interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
  };
  for (const PngSpec& spec : specs) {
    SCOPED_TRACE(spec.name);
    WriteTestPng("kind.png", spec);
    // stb_image keeps the high byte of a 16-bit sample and the project's reader must do the same:
    // 13000 is 0x32C8 and has to read as 0x32, while scaling to 255 would round to 0x33.
    const StbImage stb = DecodeWithStb(ReadFile("kind.png"));
    ASSERT_EQ(stb.w, 5);
    const auto ours = rt::LoadPixmap("kind.png");
    ASSERT_TRUE(ours);
    EXPECT_EQ(PixelsOf(*ours), stb.argb);
  }
}

TEST(PixmapPNG, CompressionLevelIsApplied) {
  const rt::Pixmap src = Gradient(256, 64);
  ASSERT_TRUE(rt::SavePixmapPNG(src, "l0.png", 0));
  ASSERT_TRUE(rt::SavePixmapPNG(src, "l9.png", 9));
  // Level 0 stores the 256 * 64 * 4 = 65536 bytes of pixels uncompressed, while the regular
  // gradient shrinks well at 9. The level may change the size but not the pixels, as the next line
  // checks.
  EXPECT_GT(fs::file_size("l0.png"), 2 * fs::file_size("l9.png"));
  EXPECT_EQ(PixelsOf(*rt::LoadPixmap("l0.png")), PixelsOf(*rt::LoadPixmap("l9.png")));
}

TEST(PixmapJPEG, SaveThenIndependentReadIsCloseAndQualityMatters) {
  const rt::Pixmap src = Gradient(64, 48);
  ASSERT_TRUE(rt::SavePixmapJPEG(src, "shot.jpg", 100));
  ASSERT_TRUE(rt::SavePixmapJPEG(src, "low.jpg", 5));
  EXPECT_GT(fs::file_size("shot.jpg"), fs::file_size("low.jpg"));
  const StbImage stb = DecodeWithStb(ReadFile("shot.jpg"));
  ASSERT_EQ(stb.w, 64);
  ASSERT_EQ(stb.h, 48);
  // The largest error over blue, green and red of all pixels. Alpha is checked exactly, since JPEG
  // has none and stb_image fills in 255.
  int worst = 0;
  for (size_t i = 0; i < stb.argb.size(); ++i) {
    EXPECT_EQ(Channel(stb.argb[i], 24), 255);
    for (int shift : {0, 8, 16}) {
      worst = std::max(worst, std::abs(Channel(stb.argb[i], shift) - Channel(src.Pixels()[i], shift)));
    }
  }
  EXPECT_LE(worst, 6);
  const auto ours = rt::LoadPixmap("shot.jpg");
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->Width(), 64);
  // Both readers decode the same file here, so they must agree exactly. A change of decoder or of
  // its settings can break this line while the tolerance above still holds.
  EXPECT_EQ(PixelsOf(*ours), stb.argb);
}

TEST(PixmapJPEG, IdentifyAgreesOnSizeWhenAvailable) {
  if (std::system("identify -version > /dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
  ASSERT_TRUE(rt::SavePixmapJPEG(Gradient(40, 30), "id.jpg", 80));
  ASSERT_TRUE(rt::SavePixmapPNG(Pattern(9, 4), "id.png", 6));
  // The doubled backslash leaves \n for identify to expand, giving one line per file in the order
  // of the arguments.
  ASSERT_EQ(std::system("identify -format '%m %w %h\\n' id.jpg id.png > id.txt"), 0);
  const Bytes text = ReadFile("id.txt");
  EXPECT_EQ(std::string(text.begin(), text.end()), "JPEG 40 30\nPNG 9 4\n");
}

TEST(PixmapSave, FailureLeavesNoFileAndKeepsTheOldOne) {
  EXPECT_FALSE(rt::SavePixmapPNG(Pattern(2, 2), "no/such/folder/x.png"));
  EXPECT_FALSE(rt::SavePixmapJPEG(Pattern(2, 2), "no/such/folder/x.jpg"));
  // These three bytes are no picture, so finding them again shows that the refused save of an
  // empty pixmap left the file alone.
  WriteFile("keep.png", Bytes{1, 2, 3});
  EXPECT_FALSE(rt::SavePixmapPNG(rt::Pixmap(), "keep.png"));
  EXPECT_EQ(ReadFile("keep.png"), (Bytes{1, 2, 3}));
  // Replacing an existing file works, and no temporary file stays behind.
  ASSERT_TRUE(rt::SavePixmapPNG(Pattern(2, 2), "keep.png"));
  EXPECT_TRUE(rt::LoadPixmap("keep.png"));
  // Names that begin with "keep" are counted, so files of other tests do not matter, but a
  // leftover such as keep.png.tmp would make it 2.
  int files = 0;
  for (const auto& entry : fs::directory_iterator("."))
    files += entry.path().filename().string().rfind("keep", 0) == 0;
  EXPECT_EQ(files, 1);
}

// TGA ----------------------------------------------------------------------------------------

namespace {

// Types 3 and 11 go with depth 8, the others with 24 or 32. EncodeTga relies on this and does not
// check it.
struct TgaSpec {
  int type;   // 2 true colour, 3 grey, 10/11 their RLE forms
  int depth;  // 8, 24, 32
  bool topDown;
};

// Sizes are stored low byte first in 16 bits, so 65535 is the largest that fits. Bytes left at
// zero mean, among other things, that there is no colour map.
Bytes TgaHeader(int type, int depth, int w, int h, bool topDown, int idLength = 0) {
  Bytes b(18, 0);
  b[0] = static_cast<uint8_t>(idLength);
  b[2] = static_cast<uint8_t>(type);
  b[12] = static_cast<uint8_t>(w);
  b[13] = static_cast<uint8_t>(w >> 8);
  b[14] = static_cast<uint8_t>(h);
  b[15] = static_cast<uint8_t>(h >> 8);
  b[16] = static_cast<uint8_t>(depth);
  // The low four bits give the number of alpha bits and 0x20 puts the first row at the top, so a
  // 32-bit top-down file has 0x28.
  b[17] = static_cast<uint8_t>((depth == 32 ? 8 : 0) | (topDown ? 0x20 : 0));
  for (int i = 0; i < idLength; ++i) b.push_back('i');
  return b;
}

// TGA stores blue, green, red, then alpha: 0x80402010 becomes 10 20 40 80 in hex. Depth 8 keeps
// the lowest byte alone as the grey level.
void AppendPixel(Bytes& b, uint32_t argb, int depth) {
  if (depth == 8) {
    b.push_back(static_cast<uint8_t>(argb));
    return;
  }
  b.push_back(static_cast<uint8_t>(argb));
  b.push_back(static_cast<uint8_t>(argb >> 8));
  b.push_back(static_cast<uint8_t>(argb >> 16));
  if (depth == 32) b.push_back(static_cast<uint8_t>(argb >> 24));
}

// Repeats what AppendPixel loses: 0x80402010 is expected back as 0xFF101010 at depth 8, as
// 0xFF402010 at 24 and unchanged at 32.
uint32_t Expected(uint32_t argb, int depth) {
  if (depth == 8) {
    const uint32_t v = argb & 0xFF;
    return 0xFF000000u | (v << 16) | (v << 8) | v;
  }
  return depth == 24 ? (argb | 0xFF000000u) : argb;
}

// Encodes src as a TGA; RLE types use runs for repeated pixels and raw packets otherwise, with
// packets running across row ends.
Bytes EncodeTga(const rt::Pixmap& src, const TgaSpec& spec) {
  // The three id bytes make each file also check that a reader skips the id before the pixels.
  Bytes b = TgaHeader(spec.type, spec.depth, src.Width(), src.Height(), spec.topDown, 3);
  std::vector<uint32_t> order;
  for (int row = 0; row < src.Height(); ++row) {
    // Bottom-up files start with the last row: of five rows, the first one stored is y = 4.
    const int y = spec.topDown ? row : src.Height() - 1 - row;
    for (int x = 0; x < src.Width(); ++x) order.push_back(src.ReadPixel(x, y));
  }
  if (spec.type == 2 || spec.type == 3) {
    for (uint32_t px : order) AppendPixel(b, px, spec.depth);
    return b;
  }
  size_t i = 0;
  while (i < order.size()) {
    size_t run = 1;
    while (i + run < order.size() && run < 128 && order[i + run] == order[i]) ++run;
    if (run > 1) {
      // The top bit marks a run and the other seven hold its length less one, hence the limit of
      // 128. Five equal pixels give 0x84 and one pixel.
      b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      AppendPixel(b, order[i], spec.depth);
      i += run;
    } else {
      // A raw packet ends once a pixel equals the one before it. For A B C C it takes A B C, with
      // count byte 2, and the second C starts the next packet.
      size_t raw = 1;
      while (i + raw < order.size() && raw < 128 && order[i + raw] != order[i + raw - 1]) ++raw;
      b.push_back(static_cast<uint8_t>(raw - 1));
      for (size_t k = 0; k < raw; ++k) AppendPixel(b, order[i + k], spec.depth);
      i += raw;
    }
  }
  return b;
}

// A picture with runs (for RLE) and distinct pixels.
rt::Pixmap RunsAndDetail(int w, int h) {
  rt::Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // In the 11 by 5 picture the left five columns are equal. The first row gives a run of 5,
      // then a raw packet of 7 that takes the next row's first pixel, so packets do cross row
      // ends.
      const uint32_t v = x < w / 2 ? 0x80402010u : (static_cast<uint32_t>(x * 17 + y * 5) * 0x01030507u);
      p.WritePixel(x, y, v);
    }
  }
  return p;
}

}  // namespace

TEST(PixmapTGA, EveryTypeDepthAndOriginMatchesStb) {
  const rt::Pixmap src = RunsAndDetail(11, 5);
  for (const TgaSpec& spec : {TgaSpec{2, 24, false}, TgaSpec{2, 32, false}, TgaSpec{2, 32, true},
                              TgaSpec{3, 8, false}, TgaSpec{3, 8, true}, TgaSpec{10, 24, true},
                              TgaSpec{10, 32, false}, TgaSpec{11, 8, false}, TgaSpec{10, 32, true}}) {
    SCOPED_TRACE(testing::Message() << "type " << spec.type << " depth " << spec.depth << " top "
                                    << spec.topDown);
    const Bytes file = EncodeTga(src, spec);
    const auto ours = rt::LoadTGA(file.data(), file.size());
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->Width(), 11);
    ASSERT_EQ(ours->Height(), 5);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 11; ++x) {
        ASSERT_EQ(ours->ReadPixel(x, y), Expected(src.ReadPixel(x, y), spec.depth)) << x << "," << y;
      }
    }
    // stb_image reads grey TGAs as grey and expands them the same way.
    EXPECT_EQ(DecodeWithStb(file).argb, PixelsOf(*ours));
    WriteFile("t.tga", file);
    // The same bytes also go through the general loader, which has to reach the same pixels from a
    // file.
    const auto viaChain = rt::LoadPixmap("t.tga");
    ASSERT_TRUE(viaChain);
    EXPECT_EQ(PixelsOf(*viaChain), PixelsOf(*ours));
  }
}

TEST(PixmapTGA, ColourMapOfATrueColourImageIsSkipped) {
  Bytes b = TgaHeader(2, 24, 1, 1, false);
  b[1] = 1;   // colour map present
  b[5] = 2;   // two entries
  b[7] = 24;  // of three bytes
  // The map's 2 * 3 = 6 bytes lie between header and pixels. A reader that did not skip them would
  // give 0xFFEEEEEE.
  for (int i = 0; i < 6; ++i) b.push_back(0xEE);
  AppendPixel(b, 0x00123456u, 24);
  const auto p = rt::LoadTGA(b.data(), b.size());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->ReadPixel(0, 0), 0xFF123456u);
}

TEST(PixmapBroken, EveryBrokenFileFailsCleanly) {
  const rt::Pixmap pattern = Pattern(16, 16);
  ASSERT_TRUE(rt::SavePixmapPNG(pattern, "good.png"));
  ASSERT_TRUE(rt::SavePixmapJPEG(Gradient(32, 32), "good.jpg", 90));
  const Bytes png = ReadFile("good.png");
  const Bytes jpg = ReadFile("good.jpg");
  const Bytes tga = EncodeTga(RunsAndDetail(8, 8), TgaSpec{10, 32, false});

  auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); };
  // The bytes are taken by value, so the good file stays whole for the other cases.
  auto patched = [](Bytes b, size_t at, uint8_t v) {
    b[at] = v;
    return b;
  };
  // At four bytes a pixel this 18-byte file claims about 17 GB.
  Bytes hugeTga = TgaHeader(2, 32, 65535, 65535, false);
  // A PNG header (with a valid CRC) claiming 100000 x 100000 pixels.
  Bytes hugePng = png;
  // Width is at offset 16 and height at 20, high byte first: 0x000186A0 is 100000.
  for (size_t at : {size_t{16}, size_t{20}}) {
    hugePng[at] = 0;
    hugePng[at + 1] = 0x01;
    hugePng[at + 2] = 0x86;
    hugePng[at + 3] = 0xA0;
  }
  // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12. Without a new
  // one the file could be refused for its checksum and the size would go untested.
  const uLong crc = crc32(0, hugePng.data() + 12, 17);
  for (int i = 0; i < 4; ++i)
    hugePng[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  Bytes rleOverrun = TgaHeader(10, 24, 2, 1, false);
  rleOverrun.insert(rleOverrun.end(), {0xFF, 1, 2, 3});  // a run of 128 pixels into an image of 2

  // Cutting 20 bytes off the PNG takes the 12-byte end chunk and the last 8 bytes of the chunk
  // before it.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x89}},
      {"png signature only", cut(png, 8)},
      {"png cut in the header", cut(png, 20)},
      {"png cut in the data", cut(png, png.size() - 20)},
      {"png too large", hugePng},
      {"jpeg markers only", cut(jpg, 4)},
      {"jpeg cut in the scan", cut(jpg, jpg.size() / 2)},
      {"tga header only", TgaHeader(2, 24, 4, 4, false)},
      {"tga cut in the pixels", cut(tga, tga.size() - 3)},
      {"tga rle run past the end", rleOverrun},
      {"tga too large", hugeTga},
      {"tga of zero width", TgaHeader(2, 24, 0, 4, false)},
      {"tga of 16 bits", patched(TgaHeader(2, 16, 1, 1, false), 16, 16)},
      {"tga colour-mapped type", patched(tga, 2, 1)},
      {"tga id longer than the file", patched(TgaHeader(2, 24, 1, 1, false), 0, 200)},
      {"text",
       Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!', '!'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(rt::LoadPixmapFromMemory(c.bytes.data(), c.bytes.size()));
    // TGA has no signature at its start, so foreign bytes have to fail by their header fields: in
    // the text case the type byte is 'l', 108, which is no TGA type.
    EXPECT_FALSE(rt::LoadTGA(c.bytes.data(), c.bytes.size()));
    WriteFile("broken.bin", c.bytes);
    EXPECT_FALSE(rt::LoadPixmap("broken.bin"));
  }
  EXPECT_FALSE(rt::LoadPixmap("missing.png"));
  // A folder has to fail like a missing file.
  EXPECT_FALSE(rt::LoadPixmap("."));
}
