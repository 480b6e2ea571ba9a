// Height banks: wrapping peeks and pokes, bilinear samples, resampling, and the height image
// reader with its broken and oversized inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/toolbox/heightbank.h"

namespace {

rt::Bank BankOf(const std::vector<int>& bytes) {
  rt::Bank bank(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) bank.PokeByte(static_cast<int64_t>(i), bytes[i]);
  return bank;
}

std::vector<int> BytesOf(const rt::Bank& bank) {
  std::vector<int> bytes;
  for (size_t i = 0; i < bank.Size(); ++i) bytes.push_back(bank.PeekByte(static_cast<int64_t>(i)));
  return bytes;
}

// An 18-byte header with the width and height at bytes 12 and 14, then the pixel bytes.
std::vector<uint8_t> HeightImage(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> file(18, 0);
  file[2] = 3;  // uncompressed greyscale
  file[12] = static_cast<uint8_t>(width & 255);
  file[13] = static_cast<uint8_t>(width >> 8);
  file[14] = static_cast<uint8_t>(height & 255);
  file[15] = static_cast<uint8_t>(height >> 8);
  file[16] = 8;
  for (uint8_t p : pixels) file.push_back(p);
  return file;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

size_t OpenFileCount() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(HeightBankPeekPoke, OffsetsWrapIntoTheBank) {
  rt::Bank bank(16);
  for (int i = 0; i < 16; ++i) bank.PokeByte(i, 100 + i);
  struct Case {
    int x, y, width, offset, expected;
  };
  const Case cases[] = {
      {3, 3, 4, 1, 100},    // 3 + 12 + 1 = 16 wraps to byte 0
      {1, 2, 4, 0, 109},    // inside
      {-1, 0, 4, 0, 115},   // negative offsets wrap to the end, never before the start
      {0, -1, 4, -1, 111},  // -5 -> 11
      {0, 0, 4, -33, 115},  // several turns backwards
      {5, 1000000, 4000, 0, 100 + (5 + 1000000LL * 4000) % 16},  // products beyond 32 bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::HeightBankPeek(bank, c.x, c.y, c.width, c.offset), c.expected)
        << c.x << "," << c.y << " w" << c.width << " +" << c.offset;
  }
}

TEST(HeightBankPeekPoke, PokeWritesTheLowByteAtTheWrappedOffset) {
  rt::Bank bank(16);
  game::HeightBankPoke(bank, 300, 1, 0, 4);
  EXPECT_EQ(bank.PeekByte(1), 44);
  game::HeightBankPoke(bank, 7, -1, 0, 4);
  EXPECT_EQ(bank.PeekByte(15), 7);
  game::HeightBankPoke(bank, -1, 4, 4, 4);  // 20 wraps to 4; -1's low byte is 255
  EXPECT_EQ(bank.PeekByte(4), 255);
}

TEST(HeightBankPeekPoke, EmptyBankReadsZeroAndIgnoresWrites) {
  rt::Bank empty;
  EXPECT_EQ(game::HeightBankPeek(empty, 3, 2, 4, 1), 0);
  game::HeightBankPoke(empty, 9, 3, 2, 4);
  EXPECT_EQ(empty.Size(), 0u);
}

TEST(SampleHeightBank, BilinearWithZeroOutsideTheField) {
  const rt::Bank row = BankOf({0, 100});
  const rt::Bank square = BankOf({0, 100, 200, 50});
  struct Case {
    const rt::Bank* bank;
    int width, height;
    float x, y;
    int expected;
  };
  const Case cases[] = {
      {&row, 2, 1, 1.5f, 0.0f, 50},   // right neighbour outside counts 0
      {&row, 2, 1, -0.5f, 0.0f, 0},   // left neighbour outside, x 0 holds 0
      {&row, 2, 1, 1.0f, 0.0f, 100},  // on the last column the missing weight is 0
      {&row, 2, 1, 0.25f, 0.0f, 25},
      {&square, 2, 2, 0.5f, 0.5f, 87},  // (50 + 125) / 2 truncated
      {&square, 2, 2, 1.0f, 1.0f, 50},
      {&square, 2, 2, 0.0f, -0.5f, 0},  // half of row 0 and half of the missing row above
      {&square, 2, 2, 1.0f, 1.5f, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::SampleHeightBank(*c.bank, c.width, c.height, c.x, c.y), c.expected) << c.x << "," << c.y;
  }
}

TEST(SampleHeightBank, FarOutsideReadsThroughTheWrapWithoutLeavingTheBank) {
  const rt::Bank square = BankOf({0, 100, 200, 50});
  // x0 = -3 lies left of the field and counts 0; x1 = -2 is no column just outside, so it is
  // read through the wrap: offset -2 is byte 2 (200), weighted one half.
  EXPECT_EQ(game::SampleHeightBank(square, 2, 2, -2.5f, 0.0f), 100);
  EXPECT_EQ(game::SampleHeightBank(rt::Bank(), 2, 2, 0.5f, 0.5f), 0);
  // Coordinates beyond the int range saturate instead of overflowing (checked by the sanitizers).
  (void)game::SampleHeightBank(square, 2, 2, 1e30f, -1e30f);
}

TEST(ResampleHeightBank, FactorOneCopiesSampleBySample) {
  const rt::Bank field = BankOf({10, 20, 30, 40, 50, 60});
  EXPECT_EQ(BytesOf(game::ResampleHeightBank(field, 3, 2, 1.0f)), BytesOf(field));
}

TEST(ResampleHeightBank, FactorTwoKeepsTheCorners) {
  const rt::Bank field = BankOf({0, 90, 180, 30});
  const rt::Bank big = game::ResampleHeightBank(field, 2, 2, 2.0f);
  ASSERT_EQ(big.Size(), 16u);
  EXPECT_EQ(game::HeightBankPeek(big, 0, 0, 4, 0), 0);
  EXPECT_EQ(game::HeightBankPeek(big, 3, 0, 4, 0), 90);
  EXPECT_EQ(game::HeightBankPeek(big, 0, 3, 4, 0), 180);
  EXPECT_EQ(game::HeightBankPeek(big, 3, 3, 4, 0), 30);
  EXPECT_EQ(game::HeightBankPeek(big, 1, 0, 4, 0), 30);  // one third of the way to 90
}

TEST(ResampleHeightBank, DegenerateSizesAreGuarded) {
  const rt::Bank column = BankOf({10, 20, 30});
  // A field one sample wide: every new column repeats it, no division by zero.
  const rt::Bank wide = game::ResampleHeightBank(column, 1, 3, 2.0f);
  ASSERT_EQ(wide.Size(), 12u);  // 2 x 6
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(game::HeightBankPeek(wide, 0, y, 2, 0), game::HeightBankPeek(wide, 1, y, 2, 0)) << y;
  }
  EXPECT_EQ(game::HeightBankPeek(wide, 0, 0, 2, 0), 10);
  EXPECT_EQ(game::HeightBankPeek(wide, 0, 5, 2, 0), 30);
  // A factor so small that the new field has no byte: an empty bank, nothing poked.
  EXPECT_EQ(game::ResampleHeightBank(column, 1, 3, 0.1f).Size(), 0u);
  EXPECT_EQ(game::ResampleHeightBank(column, 1, 3, -1.0f).Size(), 0u);
  // A size beyond the limit is refused rather than allocated.
  EXPECT_EQ(game::ResampleHeightBank(column, 1024, 1024, 100.0f).Size(), 0u);
}

TEST(LoadHeightBank, ReadsThePixelsIntoA524288ByteBank) {
  WriteFile("field.tga", HeightImage(3, 2, {1, 2, 3, 4, 5, 6}));
  const size_t filesBefore = OpenFileCount();
  const rt::Bank bank = game::LoadHeightBank("field.tga");
  EXPECT_EQ(OpenFileCount(), filesBefore);  // the file is closed again
  ASSERT_EQ(bank.Size(), 524288u);
  EXPECT_EQ(game::HeightBankPeek(bank, 2, 1, 3, 0), 6);
  EXPECT_EQ(game::HeightBankPeek(bank, 0, 0, 3, 0), 1);
  EXPECT_EQ(bank.PeekByte(6), 0);
}

TEST(LoadHeightBank, BrokenFilesGiveTheFullBankWithWhatCouldBeRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<int> first;  // the bank's first bytes
  };
  std::vector<uint8_t> header = HeightImage(4, 4, {});
  const Case cases[] = {
      {"empty file", {}, {0, 0}},
      {"header cut before the size", std::vector<uint8_t>(header.begin(), header.begin() + 13), {0, 0}},
      {"header only", header, {0, 0}},
      {"fewer pixels than the size says", HeightImage(4, 4, {9, 8, 7}), {9, 8, 7, 0}},
      {"zero width", HeightImage(0, 4, {9, 8}), {0, 0}},
  };
  for (const Case& c : cases) {
    WriteFile("broken.tga", c.bytes);
    const rt::Bank bank = game::LoadHeightBank("broken.tga");
    ASSERT_EQ(bank.Size(), 524288u) << c.name;
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(bank.PeekByte(static_cast<int64_t>(i)), c.first[i]) << c.name;
  }
  EXPECT_EQ(game::LoadHeightBank("missing.tga").Size(), 524288u);
}

TEST(LoadHeightBank, ImageLargerThanTheBankIsClippedToIt) {
  std::vector<uint8_t> pixels(1024 * 1024);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i / 1024);
  WriteFile("big.tga", HeightImage(1024, 1024, pixels));
  const rt::Bank bank = game::LoadHeightBank("big.tga");
  ASSERT_EQ(bank.Size(), 524288u);
  EXPECT_EQ(bank.PeekByte(0), 0);
  EXPECT_EQ(bank.PeekByte(524287), 511 & 255);  // the last byte that fits: row 511
}

TEST(SaveHeightBank, WritesTheRawBytesThatLoadingReadsBack) {
  const rt::Bank field = BankOf({5, 6, 7, 8});
  ASSERT_TRUE(game::SaveHeightBank(field, "raw.bin"));
  EXPECT_EQ(std::filesystem::file_size("raw.bin"), 4u);
  std::ifstream in("raw.bin", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, (std::vector<char>{5, 6, 7, 8}));
  EXPECT_FALSE(game::SaveHeightBank(field, "no/such/folder/raw.bin"));
}

TEST(PixmapToHeightBank, TakesTheRedChannelRowByRow) {
  rt::Pixmap picture(2, 2);
  picture.WritePixel(0, 0, 0xFF0A0000u);
  picture.WritePixel(1, 0, 0xFF14FFFFu);
  picture.WritePixel(0, 1, 0xFF1E0000u);
  picture.WritePixel(1, 1, 0x80280000u);
  ASSERT_TRUE(rt::SavePixmapPNG(picture, "heights.png"));
  const std::optional<rt::Bank> bank = game::PixmapToHeightBank("heights.png");
  ASSERT_TRUE(bank.has_value());
  EXPECT_EQ(BytesOf(*bank), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_FALSE(game::PixmapToHeightBank("missing.png").has_value());
}

TEST(HeightBankToPixmap, GreyPixelsOrAlphaOfTheHeights) {
  const rt::Bank field = BankOf({0, 100, 200, 255, 7, 9});
  const rt::Pixmap grey = game::HeightBankToPixmap(field, 3, 2, 0);
  ASSERT_EQ(grey.Width(), 3);
  ASSERT_EQ(grey.Height(), 2);
  EXPECT_EQ(grey.ReadPixel(1, 0), 0xFF646464u);
  EXPECT_EQ(grey.ReadPixel(0, 1), 0xFFFFFFFFu);
  const rt::Pixmap alpha = game::HeightBankToPixmap(field, 3, 2, 1);
  EXPECT_EQ(alpha.ReadPixel(2, 0), 0xC8FFFFFFu);
  EXPECT_TRUE(game::HeightBankToPixmap(field, 0, 2, 0).Empty());
}

}  // namespace
