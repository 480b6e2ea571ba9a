// MD5 against the RFC 1321 test suite and against the system's md5sum for every length up to 200.
#include "game/map/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace game {
namespace {

TEST(MapMD5, Rfc1321Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(MD5String(text), digest) << '"' << text << '"';
}

std::string SystemMD5(const std::string& bytes) {
  {
    std::ofstream out("md5-input.bin", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  std::FILE* pipe = popen("md5sum md5-input.bin", "r");
  if (pipe == nullptr) return "";
  char digest[33] = {};
  const size_t n = std::fread(digest, 1, 32, pipe);
  pclose(pipe);
  return std::string(digest, n);
}

TEST(MapMD5, MatchesMd5sumForLengths0To200) {
  if (SystemMD5("").size() != 32) GTEST_SKIP() << "md5sum is not available";
  std::string text;
  for (int n = 0; n <= 200; ++n) {
    // Bytes of every value, including those above 127 and NUL.
    ASSERT_EQ(MD5String(text), SystemMD5(text)) << "length " << n;
    text += char((n * 37 + 11) & 0xFF);
  }
}

TEST(MapMD5, Helpers) {
  EXPECT_EQ(HexLE32(1), "01000000");
  EXPECT_EQ(HexLE32(0x12345678), "78563412");
  EXPECT_EQ(RotateLeft32(0x80000001u, 1), 3u);
  EXPECT_EQ(RotateLeft32(0x12345678u, 0), 0x12345678u);
  EXPECT_EQ(HexToLong("ff"), 255);
  EXPECT_EQ(HexToLong("7FFFFFFFFF"), 0x7FFFFFFFFFll);
  // Index 0 reads the first character alone; index i the characters at 2i and 2i + 1 (1-based).
  const std::pair<int, int> cases[] = {{0, 0xA}, {1, 0xBC}, {2, 0xDE}, {3, 0xF}, {4, 0}};
  for (const auto& [index, value] : cases) EXPECT_EQ(HexByteAt("ABCDEF", index), value) << index;
}

}  // namespace
}  // namespace game
