#include "runtime/core/bank.h"

#include <algorithm>
#include <bit>

#include "runtime/core/stream.h"

namespace rt {

bool Bank::Fits(int64_t offset, int64_t count) const {
  return offset >= 0 && count >= 0 && static_cast<uint64_t>(offset) <= bytes_.size() &&
         static_cast<uint64_t>(count) <= bytes_.size() - static_cast<uint64_t>(offset);
}

uint32_t Bank::Get(int64_t offset, int bytes) const {
  if (!Fits(offset, bytes)) return 0;
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | bytes_[static_cast<size_t>(offset) + static_cast<size_t>(i)];
  return value;
}

void Bank::Put(int64_t offset, uint32_t value, int bytes) {
  if (!Fits(offset, bytes)) return;
  for (int i = 0; i < bytes; ++i) bytes_[static_cast<size_t>(offset) + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

int Bank::PeekByte(int64_t offset) const { return static_cast<int>(Get(offset, 1)); }
int Bank::PeekShort(int64_t offset) const { return static_cast<int>(Get(offset, 2)); }
int32_t Bank::PeekInt(int64_t offset) const { return static_cast<int32_t>(Get(offset, 4)); }
float Bank::PeekFloat(int64_t offset) const { return std::bit_cast<float>(Get(offset, 4)); }
void Bank::PokeByte(int64_t offset, int value) { Put(offset, static_cast<uint32_t>(value), 1); }
void Bank::PokeShort(int64_t offset, int value) { Put(offset, static_cast<uint32_t>(value), 2); }
void Bank::PokeInt(int64_t offset, int32_t value) { Put(offset, static_cast<uint32_t>(value), 4); }
void Bank::PokeFloat(int64_t offset, float value) { Put(offset, std::bit_cast<uint32_t>(value), 4); }

size_t Bank::Read(Stream& stream, int64_t offset, int64_t count) {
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
