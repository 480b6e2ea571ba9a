#include "runtime/core/stream.h"

#include <bit>
#include <cstring>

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
  if (file_ == nullptr) return !writeFailed_;
  if (std::fclose(file_) != 0) writeFailed_ = true;
  file_ = nullptr;
  return !writeFailed_;
}

// C streams need a seek between reading and writing.
void Stream::Switch(bool toWrite) {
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
  std::fseek(file_, here, SEEK_SET);
  return end < 0 ? 0 : end;
}

bool Stream::Eof() { return file_ == nullptr || Pos() >= Size(); }

bool Stream::Seek(int64_t pos) {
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
    writeFailed_ = true;
    return 0;
  }
  if (n == 0) return 0;
  Switch(true);
  const size_t written = std::fwrite(data, 1, n, file_);
  if (written != n) writeFailed_ = true;
  return written;
}

uint64_t Stream::ReadLE(int bytes) {
  uint8_t buffer[8] = {};
  ReadBytes(buffer, static_cast<size_t>(bytes));
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | buffer[i];
  return value;
}

void Stream::WriteLE(uint64_t value, int bytes) {
  uint8_t buffer[8];
  for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBytes(buffer, static_cast<size_t>(bytes));
}

int Stream::ReadByte() { return static_cast<int>(ReadLE(1)); }
int Stream::ReadShort() { return static_cast<int>(ReadLE(2)); }
int32_t Stream::ReadInt() { return static_cast<int32_t>(static_cast<uint32_t>(ReadLE(4))); }
int64_t Stream::ReadLong() { return static_cast<int64_t>(ReadLE(8)); }
float Stream::ReadFloat() { return std::bit_cast<float>(static_cast<uint32_t>(ReadLE(4))); }
double Stream::ReadDouble() { return std::bit_cast<double>(ReadLE(8)); }

std::string Stream::ReadString(size_t n) {
  std::string text(n, '\0');
  text.resize(ReadBytes(text.data(), n));
  return text;
}

std::string Stream::ReadLine() {
  std::string line;
  if (file_ == nullptr) return line;
  Switch(false);
  int c = 0;
  while ((c = std::fgetc(file_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void Stream::WriteByte(int value) { WriteLE(static_cast<uint32_t>(value), 1); }
void Stream::WriteShort(int value) { WriteLE(static_cast<uint32_t>(value), 2); }
void Stream::WriteInt(int32_t value) { WriteLE(static_cast<uint32_t>(value), 4); }
void Stream::WriteLong(int64_t value) { WriteLE(static_cast<uint64_t>(value), 8); }
void Stream::WriteFloat(float value) { WriteLE(std::bit_cast<uint32_t>(value), 4); }
void Stream::WriteDouble(double value) { WriteLE(std::bit_cast<uint64_t>(value), 8); }

void Stream::WriteString(const std::string& text) { WriteBytes(text.data(), text.size()); }

void Stream::WriteLine(const std::string& text) {
  WriteString(text);
  WriteBytes("\r\n", 2);
}

}  // namespace rt
