/*
 * Single-value peeks and pokes ask Fits about the whole access before touching memory, so a value
 * straddling the end is never half done. Read and Write clip to the bytes that remain instead.
 * Both hand the stream a pointer straight into the bank's storage.
 */
#include "runtime/core/bank.h"

#include <algorithm>
#include <bit>

#include "runtime/core/binary.h"
#include "runtime/core/stream.h"

namespace rt {

bool Bank::Fits(int64_t offset, int64_t count) const {
  // The offset is checked first so that the subtraction cannot wrap, and no sum can overflow: in
  // 10 bytes at offset 8, count 2 fits and 3 does not.
  return offset >= 0 && count >= 0 && static_cast<uint64_t>(offset) <= bytes_.size() &&
         static_cast<uint64_t>(count) <= bytes_.size() - static_cast<uint64_t>(offset);
}

int Bank::PeekByte(int64_t offset) const { return Fits(offset, 1) ? *At(offset) : 0; }
int Bank::PeekShort(int64_t offset) const { return Fits(offset, 2) ? LoadU16(At(offset)) : 0; }
int32_t Bank::PeekInt(int64_t offset) const { return Fits(offset, 4) ? LoadI32(At(offset)) : 0; }
float Bank::PeekFloat(int64_t offset) const { return Fits(offset, 4) ? LoadF32(At(offset)) : 0.0f; }
void Bank::PokeByte(int64_t offset, int value) {
  if (Fits(offset, 1)) *At(offset) = static_cast<uint8_t>(value);
}
void Bank::PokeShort(int64_t offset, int value) {
  // Keeps the low 16 bits, so poking -1 peeks back as 65535.
  if (Fits(offset, 2)) StoreU16(At(offset), static_cast<uint16_t>(value));
}
void Bank::PokeInt(int64_t offset, int32_t value) {
  if (Fits(offset, 4)) StoreU32(At(offset), static_cast<uint32_t>(value));
}
void Bank::PokeFloat(int64_t offset, float value) {
  if (Fits(offset, 4)) StoreU32(At(offset), std::bit_cast<uint32_t>(value));
}

size_t Bank::Read(Stream& stream, int64_t offset, int64_t count) {
  // A negative count must stop here, since the cast to size_t would make it huge.
  if (offset < 0 || count <= 0 || static_cast<uint64_t>(offset) >= bytes_.size()) return 0;
  const size_t n = std::min(static_cast<size_t>(count), bytes_.size() - static_cast<size_t>(offset));
  return stream.ReadBytes(bytes_.data() + offset, n);
}

size_t Bank::Write(Stream& stream, int64_t offset, int64_t count) const {
  if (offset < 0 || count <= 0 || static_cast<uint64_t>(offset) >= bytes_.size()) return 0;
  const size_t n = std::min(static_cast<size_t>(count), bytes_.size() - static_cast<size_t>(offset));
  return stream.WriteBytes(bytes_.data() + offset, n);
}

}  // namespace rt
