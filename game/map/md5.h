// MD5 message digest (RFC 1321) of a text taken byte by byte, and two small hexadecimal helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// 32 lower-case hexadecimal digits.
std::string MD5String(std::string_view text);
// The value's four bytes, lowest first, as two lower-case hex digits each: 1 -> "01000000".
std::string HexLE32(uint32_t value);
uint32_t RotateLeft32(uint32_t value, int n);
uint32_t MD5F(uint32_t x, uint32_t y, uint32_t z);
uint32_t MD5G(uint32_t x, uint32_t y, uint32_t z);
uint32_t MD5H(uint32_t x, uint32_t y, uint32_t z);
uint32_t MD5I(uint32_t x, uint32_t y, uint32_t z);
uint32_t MD5FF(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant);
uint32_t MD5GG(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant);
uint32_t MD5HH(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant);
uint32_t MD5II(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t word, int shift, uint32_t constant);
// The text read as a hexadecimal number ("$" + text by the integer rule).
int64_t HexToLong(std::string_view text);
// The piece of the text that begins at 1-based position 2 * index and is two characters long,
// read as hexadecimal; for index 0 that is the first character alone.
int HexByteAt(std::string_view text, int index);

}  // namespace game
