// Little-endian binary data in memory: the values at a byte address, a bounded reading cursor
// over a byte span and a writer that appends to a byte buffer. Header only, so that parsers
// inline their reads.
//
// ByteReader: a read past the end returns zero (or empty text), moves the cursor to the end and
// marks the reader failed, so a parser reads a whole record and tests once. Fits tells before an
// allocation whether a run of records lies inside the data; Records hands out such a run for a
// parser's own loop over it (the Load functions read its values); Part gives a reader of the
// next bytes alone (a chunk inside its parent).
//
// ByteWriter: values are appended to its bytes; the Patch functions overwrite fields written
// earlier (a directory entry, a length). A patch that does not lie inside what was written is
// dropped and marks the writer failed.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// Little-endian values at `at`; the caller knows the bytes are there.
inline std::uint16_t LoadU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::int16_t LoadI16(const std::uint8_t* at) { return static_cast<std::int16_t>(LoadU16(at)); }
inline std::uint32_t LoadU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
inline std::int32_t LoadI32(const std::uint8_t* at) { return static_cast<std::int32_t>(LoadU32(at)); }
inline std::uint64_t LoadU64(const std::uint8_t* at) {
  return static_cast<std::uint64_t>(LoadU32(at)) | (static_cast<std::uint64_t>(LoadU32(at + 4)) << 32);
}
inline float LoadF32(const std::uint8_t* at) { return std::bit_cast<float>(LoadU32(at)); }

// Little-endian values stored at `at`; the caller knows the bytes are there.
inline void StoreU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void StoreU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void StoreU64(std::uint8_t* at, std::uint64_t value) {
  StoreU32(at, static_cast<std::uint32_t>(value));
  StoreU32(at + 4, static_cast<std::uint32_t>(value >> 32));
}

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  std::size_t pos() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  bool failed() const { return failed_; }

  // True when `count` records of `recordSize` bytes starting at `offset` lie inside the data
  // (a negative count or size never fits; an empty run fits at any offset). Computed without
  // overflow.
  bool Fits(std::int64_t offset, std::int64_t count, std::int64_t recordSize) const {
    if (count < 0 || recordSize < 0) return false;
    if (count == 0 || recordSize == 0) return true;
    if (offset < 0) return false;
    const auto size = static_cast<std::int64_t>(bytes_.size());
    if (offset > size) return false;
    return count <= (size - offset) / recordSize;
  }

  // The first byte of `count` records of `recordSize` bytes at `offset`, or null when they do
  // not fit (as Fits). An empty run gives the start of the data, which must not be read (null
  // over empty data: test Fits, not the pointer, to tell whether records fit).
  const std::uint8_t* Records(std::int64_t offset, std::int64_t count, std::int64_t recordSize) const {
    if (!Fits(offset, count, recordSize)) return nullptr;
    if (count == 0 || recordSize == 0) return bytes_.data();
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
    const std::uint8_t* at = Take(1);
    return at ? *at : 0;
  }
  std::uint16_t U16() {
    const std::uint8_t* at = Take(2);
    return at ? LoadU16(at) : 0;
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    const std::uint8_t* at = Take(4);
    return at ? LoadU32(at) : 0;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() { return std::bit_cast<float>(U32()); }

  // A fixed-size name field: its text up to the first zero byte (the whole field when full).
  std::string Name(std::size_t fieldSize) {
    const auto* at = reinterpret_cast<const char*>(Take(fieldSize));
    return at ? std::string(at, strnlen(at, fieldSize)) : std::string();
  }
  // Text ended by a zero byte; the cursor moves past the zero. No zero before the end: failed.
  std::string CString() {
    if (AtEnd()) {
      Fail();
      return {};
    }
    const auto* start = reinterpret_cast<const char*>(bytes_.data() + pos_);
    const std::size_t length = strnlen(start, Remaining());
    if (length == Remaining()) {
      Fail();
      return {};
    }
    pos_ += length + 1;
    return std::string(start, length);
  }
  // True when the next `count` bytes equal `text`; the cursor moves past them either way.
  bool Tag(const char* text, std::size_t count) {
    const std::uint8_t* at = Take(count);
    return at && std::memcmp(at, text, count) == 0;
  }
  void Skip(std::size_t count) { Take(count); }

  // A reader of the next `count` bytes alone; this one moves past them. When they are not there
  // (or count is negative) both readers are failed and the part is empty.
  ByteReader Part(std::int64_t count) {
    if (count < 0 || static_cast<std::uint64_t>(count) > Remaining()) {
      Fail();
      ByteReader empty({});
      empty.failed_ = true;
      return empty;
    }
    const std::size_t start = pos_;
    pos_ += static_cast<std::size_t>(count);
    return ByteReader(bytes_.subspan(start, static_cast<std::size_t>(count)));
  }

 private:
  void Fail() {
    failed_ = true;
    pos_ = bytes_.size();
  }
  // The next `count` bytes, the cursor moved past them; null (and failed) when they are not there.
  const std::uint8_t* Take(std::size_t count) {
    if (count > Remaining()) {
      Fail();
      return nullptr;
    }
    const std::uint8_t* at = bytes_.data() + pos_;
    pos_ += count;
    return at;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

class ByteWriter {
 public:
  ByteWriter() = default;
  // Reserves room for `capacity` bytes, so that a writer of a known size never reallocates.
  explicit ByteWriter(std::size_t capacity) { bytes_.reserve(capacity); }

  std::size_t size() const { return bytes_.size(); }
  bool failed() const { return failed_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Hands the bytes over; the writer is empty afterwards.
  std::vector<std::uint8_t> Release() { return std::exchange(bytes_, {}); }

  void U8(std::uint8_t value) { bytes_.push_back(value); }
  void U16(std::uint16_t value) {
    std::uint8_t b[2];
    StoreU16(b, value);
    Bytes(b, 2);
  }
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void U32(std::uint32_t value) {
    std::uint8_t b[4];
    StoreU32(b, value);
    Bytes(b, 4);
  }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

  void Bytes(const void* data, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    if (count > 0) bytes_.insert(bytes_.end(), first, first + count);
  }
  void Bytes(std::span<const std::uint8_t> bytes) { Bytes(bytes.data(), bytes.size()); }
  void Text(std::string_view text) { Bytes(text.data(), text.size()); }
  // The text's bytes, then one zero byte.
  void CString(std::string_view text) {
    Text(text);
    U8(0);
  }
  // A fixed-size name field: the text's bytes, at most `fieldSize` of them, then zero bytes up to
  // the field's size.
  void Name(std::string_view text, std::size_t fieldSize) {
    const std::size_t count = std::min(text.size(), fieldSize);
    Bytes(text.data(), count);
    Fill(fieldSize - count, 0);
  }
  void Fill(std::size_t count, std::uint8_t value) { bytes_.resize(bytes_.size() + count, value); }
  // Zero bytes up to the next multiple of `boundary` (nothing for a boundary of 0).
  void Align(std::size_t boundary) {
    if (boundary == 0) return;
    Fill((boundary - bytes_.size() % boundary) % boundary, 0);
  }

  // Overwrites `count` bytes written earlier at `at`.
  void Patch(std::size_t at, const void* data, std::size_t count) {
    if (at > bytes_.size() || count > bytes_.size() - at) {
      failed_ = true;
      return;
    }
    if (count > 0) std::memcpy(bytes_.data() + at, data, count);
  }
  void PatchI32(std::size_t at, std::int32_t value) {
    std::uint8_t b[4];
    StoreU32(b, static_cast<std::uint32_t>(value));
    Patch(at, b, 4);
  }

 private:
  std::vector<std::uint8_t> bytes_;
  bool failed_ = false;
};

}  // namespace rt
