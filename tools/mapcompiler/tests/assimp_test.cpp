// The compiled map read by an independent reader: the file is packed, as maps travel, into a
// zip archive under maps/, and "assimp info --raw" must count the same triangles.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/core/binary.h"
#include "runtime/core/paths.h"
#include "runtime/core/pixmap.h"
#include "tools/mapcompiler/compiler.h"
#include "tools/mapcompiler/tests/map_builder.h"

namespace mapc {
namespace {

// The reflected CRC-32 that zip archives use: one table step per byte, with the register inverted
// before the first byte and after the last. Empty data gives 0.
uint32_t Crc32(const std::vector<uint8_t>& data) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// A zip archive holding one stored (uncompressed) entry.
std::vector<uint8_t> StoredZip(const std::string& name, const std::vector<uint8_t>& data) {
  rt::ByteWriter z;
  const uint32_t crc = Crc32(data), size = static_cast<uint32_t>(data.size());
  // Local and central headers share most fields in the same order, so one lambda writes both. The
  // central one adds 16 bytes, making 46 before the name against 30 for the local one.
  auto header = [&](bool central) {
    z.U32(central ? 0x02014b50u : 0x04034b50u);
    if (central) z.U16(20);  // made by
    z.U16(20);               // needed to extract
    z.U16(0);                // flags
    z.U16(0);                // stored
    z.U16(0);                // time
    z.U16(0x21);             // date: 1980-01-01
    z.U32(crc);
    z.U32(size);
    z.U32(size);
    z.U16(static_cast<uint16_t>(name.size()));
    z.U16(0);  // extra
    if (central) {
      z.U16(0);  // comment
      z.U16(0);  // disk
      z.U16(0);  // internal attributes
      z.U32(0);  // external attributes
      // Zero because the local header is the first thing in the archive.
      z.U32(0);  // offset of the local header
    }
    z.Text(name);
  };
  header(false);
  z.Bytes(data);
  // Everything written so far is the local header and the data, so the size is where the central
  // directory starts. The end record below needs this offset and the directory's length.
  const auto central = static_cast<uint32_t>(z.size());
  header(true);
  const auto centralSize = static_cast<uint32_t>(z.size()) - central;
  z.U32(0x06054b50u);
  z.U16(0);
  z.U16(0);
  // The entry count is written twice: entries on this disk, then entries in all.
  z.U16(1);
  z.U16(1);
  z.U32(centralSize);
  z.U32(central);
  z.U16(0);
  return z.Release();
}

// Needs the assimp command line tool and is skipped where that is not installed.
TEST(MapCompilerAssimp, AnIndependentReaderCountsTheSameTriangles) {
  if (std::system("assimp version > /dev/null 2>&1") != 0) GTEST_SKIP() << "assimp is not installed";
  std::filesystem::create_directories("data/textures/test");
  ASSERT_TRUE(rt::SavePixmapPNG(rt::Pixmap(32, 32, 0xFF808080u), "data/textures/test/a.png"));
  rt::ClearPathCache();
  using testing::BoxBrush;
  using testing::EntityText;
  // A closed room of six slabs with a pillar and a light inside. The door adds a second model, so
  // the reader has to cope with more than the world's faces.
  const std::string text =
      EntityText(
          {{"classname", "worldspawn"}},
          BoxBrush(0, 512, 0, 256, -16, 0, "test/a") + BoxBrush(0, 512, 0, 256, 128, 144, "test/a") +
              BoxBrush(-16, 0, 0, 256, 0, 128, "test/a") + BoxBrush(512, 528, 0, 256, 0, 128, "test/a") +
              BoxBrush(0, 512, -16, 0, 0, 128, "test/a") + BoxBrush(0, 512, 256, 272, 0, 128, "test/b") +
              BoxBrush(200, 232, 100, 132, 0, 128, "test/a")) +
      EntityText(
          {{"classname", "light"}, {"origin", "100 100 64"}, {"_color", "1 0.5 0.5"}, {"light", "300"}}) +
      EntityText({{"classname", "func_door"}}, BoxBrush(300, 316, 0, 256, 0, 128, "test/a"));
  MapError error;
  const auto source = ReadMapSource(text, error);
  ASSERT_TRUE(source) << error.Text();
  const CompiledMap map = CompileMap(*source, CompileOptions{});
  // Two empty results would agree as well, so the map must have triangles before the counts are
  // compared.
  ASSERT_GT(map.TriangleCount(), 0u);
  {
    const std::vector<uint8_t> zip = StoredZip("maps/room.bsp", BuildBspBytes(map));
    // The stream is a temporary, destroyed at the end of this statement; that closes the file
    // before the tool opens it.
    std::ofstream("room.pk3", std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  }
  // Error output is merged into the report, so a failed check below prints what the tool
  // complained about.
  FILE* out = popen("assimp info room.pk3 --raw 2>&1", "r");
  ASSERT_NE(out, nullptr);
  std::string report;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) report += buffer;
  EXPECT_EQ(pclose(out), 0) << report;
  // The newline ties the match to the start of a line. It counts among the 7 characters skipped
  // before the number is read.
  const size_t at = report.find("\nFaces:");
  ASSERT_NE(at, std::string::npos) << report;
  EXPECT_EQ(std::stoul(report.substr(at + 7)), map.TriangleCount()) << report;
  const size_t textures = report.find("Textures (embed.):");
  ASSERT_NE(textures, std::string::npos) << report;
  // The 18 skipped characters are the label itself; stoul passes over the blanks that follow.
  EXPECT_GT(std::stoul(report.substr(textures + 18)), 0u) << "the lightmap lump is read";
  std::filesystem::remove_all("data");
  std::filesystem::remove("room.pk3");
}

}  // namespace
}  // namespace mapc
