// File streams: little-endian integers and floats, n bytes read as 8-bit text, lines written as
// 8-bit text with CR LF and read without their line end, seek, position, size and end test.
//
// Text is byte for byte: ReadString(n) gives the n bytes as they are, WriteLine writes the
// string's bytes. Reading past the end gives 0 (or the bytes there were) and sets Eof; no call
// throws. A stream closes when it is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace rt {

class Stream {
 public:
  // Opens an existing file for reading; nullptr when it cannot be opened.
  static std::unique_ptr<Stream> OpenRead(const std::string& path);
  // Creates (or empties) a file for writing; nullptr when it cannot be created.
  static std::unique_ptr<Stream> OpenWrite(const std::string& path);
  // Opens an existing file for reading and writing.
  static std::unique_ptr<Stream> OpenUpdate(const std::string& path);
  ~Stream();
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  bool Eof();
  int64_t Pos();
  // Moves to pos (0 .. Size()); false when pos is outside.
  bool Seek(int64_t pos);
  int64_t Size();

  int ReadByte();   // 0 .. 255
  int ReadShort();  // 0 .. 65535
  int32_t ReadInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString(size_t n);
  // Up to the next LF (or the end), without the LF and a CR before it.
  std::string ReadLine();
  // Reads up to n bytes into out; returns how many were read.
  size_t ReadBytes(void* out, size_t n);

  void WriteByte(int value);   // low 8 bits
  void WriteShort(int value);  // low 16 bits
  void WriteInt(int32_t value);
  void WriteLong(int64_t value);
  void WriteFloat(float value);
  void WriteDouble(double value);
  void WriteString(const std::string& text);  // the bytes, no length, no terminator
  void WriteLine(const std::string& text);    // the bytes, then CR LF
  size_t WriteBytes(const void* data, size_t n);

  // True once a write failed; the file is then not complete.
  bool WriteFailed() const { return writeFailed_; }
  // Flushes and closes; false when anything written was lost.
  bool Close();

 private:
  explicit Stream(std::FILE* file) : file_(file) {}
  void Switch(bool toWrite);

  std::FILE* file_;
  bool writing_ = false;
  bool writeFailed_ = false;
};

}  // namespace rt
