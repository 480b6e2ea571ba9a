/*
 * Wraps a C FILE in typed reads and writes. The numeric calls go through ReadBytes and WriteBytes,
 * using a small byte buffer and the little-endian helpers, so the file layout does not depend on
 * the machine. Both call Switch first, which keeps writing_ in step with the direction last used.
 * A failed write sets writeFailed_, which stays set and decides what Close returns. Once closed,
 * the stream keeps a null file_, which the methods test for before using it.
 */
#include "runtime/core/stream.h"

#include <bit>

#include "runtime/core/binary.h"

namespace rt {

std::unique_ptr<Stream> Stream::OpenRead(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return nullptr;
  return std::unique_ptr<Stream>(new Stream(f));
}

std::unique_ptr<Stream> Stream::OpenWrite(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return nullptr;
  return std::unique_ptr<Stream>(new Stream(f));
}

std::unique_ptr<Stream> Stream::OpenUpdate(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (f == nullptr) return nullptr;
  return std::unique_ptr<Stream>(new Stream(f));
}

Stream::~Stream() { Close(); }

bool Stream::Close() {
  // A second Close, such as the destructor's, closes nothing and repeats the first result.
  if (file_ == nullptr) return !writeFailed_;
  // Buffered data may reach the disk only now, so a failing fclose counts as a failed write.
  if (std::fclose(file_) != 0) writeFailed_ = true;
  file_ = nullptr;
  return !writeFailed_;
}

// C streams need a seek between reading and writing.
void Stream::Switch(bool toWrite) {
  // A new stream starts with writing_ false, so its first write makes one seek that moves nothing.
  if (file_ == nullptr || writing_ == toWrite) return;
  std::fseek(file_, 0, SEEK_CUR);
  writing_ = toWrite;
}

int64_t Stream::Pos() {
  if (file_ == nullptr) return 0;
  const long pos = std::ftell(file_);
  return pos < 0 ? 0 : pos;
}

int64_t Stream::Size() {
  if (file_ == nullptr) return 0;
  const long here = std::ftell(file_);
  if (here < 0 || std::fseek(file_, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file_);
  // Goes back to where the caller was; measuring the size must not move the stream.
  std::fseek(file_, here, SEEK_SET);
  return end < 0 ? 0 : end;
}

// Compares positions instead of using feof, so it is true as soon as the last byte is read, and at
// once for an empty file.
bool Stream::Eof() { return file_ == nullptr || Pos() >= Size(); }

bool Stream::Seek(int64_t pos) {
  // pos == Size() is allowed and puts the stream at its end, ready to append.
  if (file_ == nullptr || pos < 0 || pos > Size()) return false;
  const bool ok = std::fseek(file_, static_cast<long>(pos), SEEK_SET) == 0;
  writing_ = false;  // a seek allows either direction next
  return ok;
}

size_t Stream::ReadBytes(void* out, size_t n) {
  if (file_ == nullptr || n == 0) return 0;
  Switch(false);
  return std::fread(out, 1, n, file_);
}

size_t Stream::WriteBytes(const void* data, size_t n) {
  if (file_ == nullptr) {
    // Writing to a closed stream is remembered as lost data, so a later Close returns false.
    writeFailed_ = true;
    return 0;
  }
  if (n == 0) return 0;
  Switch(true);
  const size_t written = std::fwrite(data, 1, n, file_);
  if (written != n) writeFailed_ = true;
  return written;
}

// Reads past the end leave the missing bytes zero.
int Stream::ReadByte() {
  uint8_t b = 0;
  ReadBytes(&b, 1);
  return b;
}
int Stream::ReadShort() {
  uint8_t b[2] = {};
  ReadBytes(b, 2);
  // Unsigned: the bytes FF FF give 65535, not -1.
  return LoadU16(b);
}
int32_t Stream::ReadInt() {
  uint8_t b[4] = {};
  ReadBytes(b, 4);
  return LoadI32(b);
}
int64_t Stream::ReadLong() {
  uint8_t b[8] = {};
  ReadBytes(b, 8);
  return static_cast<int64_t>(LoadU64(b));
}
// Reinterprets the 32 bits of the integer; no numeric conversion takes place.
float Stream::ReadFloat() { return std::bit_cast<float>(ReadInt()); }
double Stream::ReadDouble() { return std::bit_cast<double>(ReadLong()); }

std::string Stream::ReadString(size_t n) {
  std::string text(n, '\0');
  // Cuts the string to the bytes really read: asking for 10 with 4 left gives a string of 4.
  text.resize(ReadBytes(text.data(), n));
  return text;
}

std::string Stream::ReadLine() {
  std::string line;
  if (file_ == nullptr) return line;
  Switch(false);
  int c = 0;
  while ((c = std::fgetc(file_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  // Only one CR is removed, and also on a last line that has no LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Stream::WriteByte(int value) {
  // Keeps the low 8 bits: 300 is written as 44 and -1 as 255.
  const auto b = static_cast<uint8_t>(value);
  WriteBytes(&b, 1);
}
void Stream::WriteShort(int value) {
  uint8_t b[2];
  StoreU16(b, static_cast<uint16_t>(value));
  WriteBytes(b, 2);
}
void Stream::WriteInt(int32_t value) {
  uint8_t b[4];
  StoreU32(b, static_cast<uint32_t>(value));
  WriteBytes(b, 4);
}
void Stream::WriteLong(int64_t value) {
  uint8_t b[8];
  StoreU64(b, static_cast<uint64_t>(value));
  WriteBytes(b, 8);
}
void Stream::WriteFloat(float value) { WriteInt(std::bit_cast<int32_t>(value)); }
void Stream::WriteDouble(double value) { WriteLong(std::bit_cast<int64_t>(value)); }

void Stream::WriteString(const std::string& text) { WriteBytes(text.data(), text.size()); }

void Stream::WriteLine(const std::string& text) {
  WriteString(text);
  WriteBytes("\r\n", 2);
}

}  // namespace rt
