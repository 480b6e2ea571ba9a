// Byte banks: a resizable block of bytes with byte, 16-bit, 32-bit and float peeks and pokes
// (little-endian, at any byte offset) and transfers to and from streams. A peek that does not
// fit inside the bank gives 0 and a poke that does not fit changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

class Stream;

class Bank {
 public:
  explicit Bank(size_t size = 0) : bytes_(size, 0) {}

  size_t Size() const { return bytes_.size(); }
  // New bytes are 0; the old bytes that fit are kept.
  void Resize(size_t size) { bytes_.resize(size, 0); }
  uint8_t* Buf() { return bytes_.data(); }
  const uint8_t* Buf() const { return bytes_.data(); }

  int PeekByte(int64_t offset) const;   // 0 .. 255
  int PeekShort(int64_t offset) const;  // 0 .. 65535
  int32_t PeekInt(int64_t offset) const;
  float PeekFloat(int64_t offset) const;
  void PokeByte(int64_t offset, int value);
  void PokeShort(int64_t offset, int value);
  void PokeInt(int64_t offset, int32_t value);
  void PokeFloat(int64_t offset, float value);

  // Reads up to count bytes from the stream into the bank at offset (clipped to the bank);
  // returns how many were read.
  size_t Read(Stream& stream, int64_t offset, int64_t count);
  // Writes count bytes of the bank from offset (clipped to the bank); returns how many.
  size_t Write(Stream& stream, int64_t offset, int64_t count) const;

 private:
  bool Fits(int64_t offset, int64_t count) const;
  // The byte at offset, which Fits has checked.
  const uint8_t* At(int64_t offset) const { return bytes_.data() + offset; }
  uint8_t* At(int64_t offset) { return bytes_.data() + offset; }

  std::vector<uint8_t> bytes_;
};

}  // namespace rt
