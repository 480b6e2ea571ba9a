/*
 * Computes an MD5 digest and reads small hexadecimal pieces. MD5String pads the text into 32-bit
 * words and runs each 16-word block through 64 steps, four rounds that each use one of the MD5FF
 * to MD5II helpers. The four state words carry over from block to block and are finally printed by
 * HexLE32. HexToLong and HexByteAt work apart from the digest.
 */
#include "game/map/md5.h"

#include <algorithm>
#include <vector>

#include "runtime/core/text.h"

namespace game {

// The count is reduced to 0..31, and 0 is handled apart because shifting a 32-bit value by 32 is
// undefined. Rotating 0x80000001 by 1 gives 3.
uint32_t RotateLeft32(uint32_t value, int n) {
  n &= 31;
  return n == 0 ? value : (value << n) | (value >> (32 - n));
}

// Each bit of x chooses between y (1) and z (0). MD5G chooses the same way, with z selecting x or
// y.
uint32_t MD5F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
uint32_t MD5G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
uint32_t MD5H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
uint32_t MD5I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// The sums are meant to wrap modulo 2^32, which unsigned arithmetic guarantees. The three helpers
// below differ only in the mixing function.
uint32_t MD5FF(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
  return b + RotateLeft32(a + MD5F(b, c, d) + word + constant, shift);
}
uint32_t MD5GG(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
  return b + RotateLeft32(a + MD5G(b, c, d) + word + constant, shift);
}
uint32_t MD5HH(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
  return b + RotateLeft32(a + MD5H(b, c, d) + word + constant, shift);
}
uint32_t MD5II(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant) {
  return b + RotateLeft32(a + MD5I(b, c, d) + word + constant, shift);
}

// 0x67452301 gives "01234567": the bytes run lowest first, but the high digit leads within each
// byte.
std::string HexLE32(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 4; ++i) {
    const uint32_t byte = (value >> (8 * i)) & 0xFF;
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
  }
  return out;
}

std::string MD5String(std::string_view text) {
  const size_t n = text.size();
  // Leaves room for the 0x80 marker and the 8-byte length: 55 bytes fit in 16 words, while 56 need
  // 32.
  const size_t words = ((n + 8) / 64 + 1) * 16;
  std::vector<uint32_t> x(words, 0);
  // Packs bytes lowest first. The uint8_t cast stops bytes from 0x80 up from being sign-extended
  // over their neighbours.
  for (size_t i = 0; i < n; ++i) x[i / 4] |= uint32_t(uint8_t(text[i])) << (8 * (i % 4));
  // The marker follows the last text byte: for 5 bytes it goes into word 1, shifted by 8.
  x[n / 4] |= uint32_t(0x80) << (8 * (n % 4));
  const uint64_t bits = uint64_t(n) * 8;
  // The length is counted in bits, low word first, so "abc" stores 24 here and 0 in the last word.
  x[words - 2] = uint32_t(bits);
  x[words - 1] = uint32_t(bits >> 32);

  static constexpr uint32_t K[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
      0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
      0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
      0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
      0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
      0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
      0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
  static constexpr int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

  uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
  for (size_t block = 0; block < words; block += 16) {
    const uint32_t* w = &x[block];
    // The state before the block is kept because it is added back after the 64 steps.
    const uint32_t aa = a, bb = b, cc = c, dd = d;
    for (int i = 0; i < 64; ++i) {
      const int round = i / 16;
      int g;
      uint32_t next;
      const int s = S[round][i % 4];
      switch (round) {
        case 0:
          g = i;
          next = MD5FF(a, b, c, d, w[g], s, K[i]);
          break;
        case 1:
          // Each round visits all 16 words in its own order; this one starts at word 1 (i = 16),
          // the next at word 5 (i = 32) and the last at word 0 (i = 48).
          g = (5 * i + 1) % 16;
          next = MD5GG(a, b, c, d, w[g], s, K[i]);
          break;
        case 2:
          g = (3 * i + 5) % 16;
          next = MD5HH(a, b, c, d, w[g], s, K[i]);
          break;
        default:
          g = (7 * i) % 16;
          next = MD5II(a, b, c, d, w[g], s, K[i]);
          break;
      }
      // The order matters: each variable is copied on before it is overwritten, and next was
      // computed from the old values.
      a = d;
      d = c;
      c = b;
      b = next;
    }
    a += aa;
    b += bb;
    c += cc;
    d += dd;
  }
  return HexLE32(a) + HexLE32(b) + HexLE32(c) + HexLE32(d);
}

// The "$" selects base 16, so "ff" is read as 255.
int64_t HexToLong(std::string_view text) { return rt::ToLong("$" + std::string(text)); }

int HexByteAt(std::string_view text, int index) {
  // 1-based start 2 * index, two characters: positions before 1 fall off the front.
  const int first = 2 * index;
  // For "a1b2c3", index 1 covers positions 2 and 3, "1b", which is 27; index 0 leaves only "a",
  // which is 10. Positions past the end are skipped.
  const int last = first + 1;
  std::string piece;
  for (int p = std::max(first, 1); p <= last; ++p) {
    if (size_t(p) <= text.size()) piece += text[size_t(p) - 1];
  }
  return int(HexToLong(piece));
}

}  // namespace game
