// A bounded little-endian cursor over bytes in memory, used by the binary readers. A read
// past the end returns zero and marks the reader failed, so a reader can read a record and
// test once; Fits tells before an allocation whether a run of records lies inside the data,
// and Records hands out such a run for a reader's own loop over it (the Load functions read
// its values).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace modelforge {

// Little-endian values at `at`; the caller knows the bytes are there.
inline std::uint16_t LoadU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::int16_t LoadI16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(LoadU16(at));
}
inline std::uint32_t LoadU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
inline std::int32_t LoadI32(const std::uint8_t* at) {
  return static_cast<std::int32_t>(LoadU32(at));
}
inline float LoadF32(const std::uint8_t* at) {
  const std::uint32_t bits = LoadU32(at);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t pos() const { return pos_; }
  bool failed() const { return failed_; }

  // True when `count` records of `recordSize` bytes starting at `offset` lie inside the data
  // (negative values never fit; no records fit anywhere). Computed without overflow.
  bool Fits(std::int64_t offset, std::int64_t count, std::int64_t recordSize) const {
    if (count < 0 || recordSize < 0) {
      return false;
    }
    if (count == 0 || recordSize == 0) {
      return true;
    }
    if (offset < 0) {
      return false;
    }
    const auto size = static_cast<std::int64_t>(bytes_.size());
    if (offset > size) {
      return false;
    }
    return count <= (size - offset) / recordSize;
  }

  // The first byte of `count` records of `recordSize` bytes at `offset`, or null when they do
  // not fit (as Fits). An empty run gives the start of the data, which must not be read.
  const std::uint8_t* Records(std::int64_t offset, std::int64_t count, std::int64_t recordSize) const {
    if (!Fits(offset, count, recordSize)) {
      return nullptr;
    }
    if (count == 0 || recordSize == 0) {
      return bytes_.data();
    }
    return bytes_.data() + offset;
  }

  // Moves to `offset`; false (and failed) when it lies outside the data.
  bool Seek(std::int64_t offset) {
    if (offset < 0 || offset > static_cast<std::int64_t>(bytes_.size())) {
      failed_ = true;
      return false;
    }
    pos_ = static_cast<std::size_t>(offset);
    return true;
  }

  std::uint8_t U8() {
    std::uint8_t value = 0;
    Copy(&value, 1);
    return value;
  }
  std::uint16_t U16() {
    std::uint8_t b[2] = {};
    Copy(b, 2);
    return LoadU16(b);
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    std::uint8_t b[4] = {};
    Copy(b, 4);
    return LoadU32(b);
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    std::uint8_t b[4] = {};
    Copy(b, 4);
    return LoadF32(b);
  }
  // A fixed-size name field: its text up to the first zero byte (the whole field when full).
  std::string Name(std::size_t fieldSize) {
    if (!Has(fieldSize)) {
      failed_ = true;
      pos_ = bytes_.size();
      return {};
    }
    const char* start = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += fieldSize;
    return std::string(start, strnlen(start, fieldSize));
  }
  // True when the next `count` bytes equal `text`; the cursor moves past them either way.
  bool Tag(const char* text, std::size_t count) {
    if (!Has(count)) {
      failed_ = true;
      pos_ = bytes_.size();
      return false;
    }
    const bool equal = std::memcmp(bytes_.data() + pos_, text, count) == 0;
    pos_ += count;
    return equal;
  }
  void Skip(std::size_t count) {
    if (!Has(count)) {
      failed_ = true;
      pos_ = bytes_.size();
      return;
    }
    pos_ += count;
  }

 private:
  bool Has(std::size_t count) const { return count <= bytes_.size() - pos_; }
  void Copy(std::uint8_t* out, std::size_t count) {
    if (!Has(count)) {
      failed_ = true;
      pos_ = bytes_.size();
      return;
    }
    std::memcpy(out, bytes_.data() + pos_, count);
    pos_ += count;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace modelforge
