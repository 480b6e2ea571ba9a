// Little-endian byte output for the test-side file builders.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace modelforge::test {

// Collects bytes in a growing vector, low byte first whatever the host's byte order: U16(0x1234)
// appends 34 12. Signed and float values are turned into unsigned bit patterns and go through the
// same path. A builder can write a placeholder, note size() as its offset, and fill it in with
// PatchI32 once the value is known; the four bytes must already exist, as patching neither grows
// the vector nor checks the range.
class LeBytes {
 public:
  std::vector<std::uint8_t> bytes;

  std::size_t size() const { return bytes.size(); }
  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
  void U32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
      U8(static_cast<std::uint8_t>(v >> shift));
    }
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  // `text` in a field of `size` bytes, zero padded (cut when longer).
  void Field(const std::string& text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    }
  }
  void Raw(const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }
  void Append(const std::vector<std::uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
  void PatchI32(std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
      bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    }
  }
};

}  // namespace modelforge::test
