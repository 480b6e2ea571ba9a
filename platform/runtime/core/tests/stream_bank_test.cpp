// Streams and banks: byte layouts and round trips.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/core/bank.h"
#include "runtime/core/files.h"
#include "runtime/core/stream.h"

namespace {

// An unreadable file counts as empty, so a comparison with the expected bytes fails in the normal
// way instead of reading an empty optional.
std::vector<uint8_t> Bytes(const std::string& path) {
  return rt::ReadFileBytes(path).value_or(std::vector<uint8_t>{});
}

}  // namespace

TEST(Stream, WritesLittleEndianAndCrLfAndReadsItBack) {
  {
    auto out = rt::Stream::OpenWrite("s.bin");
    ASSERT_TRUE(out);
    // Values too wide for their field lose the high bits: 0x1FF is stored as FF, and 0x12345 as 45
    // 23.
    out->WriteByte(0x1FF);
    out->WriteShort(0x12345);
    out->WriteInt(-2);
    out->WriteFloat(1.0f);
    // WriteLine adds CR LF and WriteString adds nothing, which is why ReadString below has to be
    // told the length 3.
    out->WriteLine("ab\xE4");
    out->WriteString("xyz");
    out->WriteDouble(-0.5);
    out->WriteLong(0x0102030405060708LL);
    EXPECT_TRUE(out->Close());
  }
  // The floats are IEEE bit patterns, low byte first: 1.0f is 0x3F800000, and -0.5 is
  // 0xBFE0000000000000, six zero bytes followed by E0 BF.
  const std::vector<uint8_t> expected = {
      0xFF, 0x45, 0x23, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 'a', 'b', 0xE4, '\r', '\n', 'x', 'y',
      'z',  0,    0,    0,    0,    0,    0,    0xE0, 0xBF, 8,    7,    6,   5,   4,    3,    2,    1};
  EXPECT_EQ(Bytes("s.bin"), expected);

  auto in = rt::Stream::OpenRead("s.bin");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Size(), static_cast<int64_t>(expected.size()));
  EXPECT_EQ(in->ReadByte(), 255);
  EXPECT_EQ(in->ReadShort(), 0x2345);
  EXPECT_EQ(in->ReadInt(), -2);
  EXPECT_EQ(in->ReadFloat(), 1.0f);
  EXPECT_EQ(in->ReadLine(), "ab\xE4");
  EXPECT_EQ(in->ReadString(3), "xyz");
  EXPECT_EQ(in->ReadDouble(), -0.5);
  // Eight bytes are left here. Eof turns true once the last of them is read, without a failing
  // read first.
  EXPECT_FALSE(in->Eof());
  EXPECT_EQ(in->ReadLong(), 0x0102030405060708LL);
  EXPECT_TRUE(in->Eof());
  // Past the end: zeros and short texts, no failure.
  EXPECT_EQ(in->ReadInt(), 0);
  EXPECT_EQ(in->ReadString(4), "");
  EXPECT_EQ(in->ReadLine(), "");

  // Offset 3 is just behind the byte and the short, where the int -2 starts.
  EXPECT_TRUE(in->Seek(3));
  EXPECT_EQ(in->Pos(), 3);
  EXPECT_EQ(in->ReadInt(), -2);
  EXPECT_FALSE(in->Seek(-1));
  // The size itself is a valid position, the end of the file; one byte further is refused.
  EXPECT_FALSE(in->Seek(in->Size() + 1));
  EXPECT_TRUE(in->Seek(in->Size()));
  EXPECT_TRUE(in->Eof());
}

TEST(Stream, ReadLineHandlesLineEndsAndTheLastLine) {
  {
    auto out = rt::Stream::OpenWrite("lines.txt");
    // A CR LF end, a bare LF, an empty line and a last line with no end. Eof has to be true right
    // after "last", or the loop would add an empty fifth line.
    out->WriteString("one\r\ntwo\n\r\nlast");
  }
  auto in = rt::Stream::OpenRead("lines.txt");
  std::vector<std::string> lines;
  while (!in->Eof()) lines.push_back(in->ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
}

TEST(Stream, UpdateModeSeeksBackToPatchAValue) {
  {
    auto out = rt::Stream::OpenWrite("patch.bin");
    out->WriteInt(0);
    out->WriteInt(7);
    // Write a placeholder, go back, fill it in, and go on at the end.
    const int64_t end = out->Pos();
    EXPECT_TRUE(out->Seek(0));
    out->WriteInt(static_cast<int32_t>(end));
    // After the patch the position is 4, so without this seek the 9 would replace the first byte
    // of the second int.
    EXPECT_TRUE(out->Seek(end));
    out->WriteByte(9);
  }
  EXPECT_EQ(Bytes("patch.bin"), (std::vector<uint8_t>{8, 0, 0, 0, 7, 0, 0, 0, 9}));
  auto up = rt::Stream::OpenUpdate("patch.bin");
  ASSERT_TRUE(up);
  EXPECT_EQ(up->ReadInt(), 8);
  up->WriteByte(0xAA);  // a write right after a read lands at the read position
  // The write took offset 4, so reading goes on at 5, the second byte of the int 7.
  EXPECT_EQ(up->ReadByte(), 0);
  up->Close();
  EXPECT_EQ(Bytes("patch.bin"), (std::vector<uint8_t>{8, 0, 0, 0, 0xAA, 0, 0, 0, 9}));
}

TEST(Stream, MissingFilesAndFailedWrites) {
  EXPECT_FALSE(rt::Stream::OpenRead("missing.bin"));
  EXPECT_FALSE(rt::Stream::OpenUpdate("missing.bin"));
  EXPECT_FALSE(rt::Stream::OpenWrite("no/such/folder/x.bin"));
  // On Linux this device opens normally and refuses written data for lack of space. Where it
  // cannot be opened, the check is passed over.
  auto full = rt::Stream::OpenWrite("/dev/full");
  if (full) {
    std::string big(1 << 16, 'x');
    full->WriteString(big);
    // A write error must show in the result of Close, even if it comes up only when buffered data
    // is flushed.
    EXPECT_FALSE(full->Close());
    EXPECT_TRUE(full->WriteFailed());
  }
}

TEST(Bank, PeeksAndPokesAreLittleEndianAndBounded) {
  rt::Bank bank(8);
  bank.PokeShort(0, 0xBEEF);
  bank.PokeInt(2, -2);
  bank.PokeByte(6, 0x1AB);
  EXPECT_EQ(bank.PeekByte(0), 0xEF);
  EXPECT_EQ(bank.PeekShort(0), 0xBEEF);
  EXPECT_EQ(bank.PeekInt(2), -2);
  // Offset 4 is the upper half of the int poked at 2; -2 has FFFF there.
  EXPECT_EQ(bank.PeekShort(4), 0xFFFF);
  EXPECT_EQ(bank.PeekByte(6), 0xAB);
  // Covers bytes 4 to 7, so it also replaces the AB poked at 6.
  bank.PokeFloat(4, -1.5f);
  EXPECT_EQ(bank.PeekFloat(4), -1.5f);
  EXPECT_EQ(bank.PeekInt(4), static_cast<int32_t>(0xBFC00000u));

  // Accesses that do not fit: peeks give 0, pokes change nothing.
  const std::vector<uint8_t> before(bank.Buf(), bank.Buf() + bank.Size());
  // In eight bytes an int fits at offsets 0 to 4, so 5 is the first that does not. 1 << 40 would
  // become 0, a valid offset, if it were cut to 32 bits.
  for (int64_t offset : {int64_t{-1}, int64_t{5}, int64_t{8}, int64_t{1} << 40}) {
    EXPECT_EQ(bank.PeekInt(offset), 0) << offset;
    bank.PokeInt(offset, 0x55555555);
  }
  EXPECT_EQ(bank.PeekByte(8), 0);
  EXPECT_EQ(bank.PeekShort(7), 0);
  EXPECT_EQ(std::vector<uint8_t>(bank.Buf(), bank.Buf() + bank.Size()), before);

  // Growing keeps the old bytes and fills the new ones with zero; shrinking keeps the front.
  bank.Resize(10);
  EXPECT_EQ(bank.PeekShort(0), 0xBEEF);
  EXPECT_EQ(bank.PeekShort(8), 0);
  bank.Resize(1);
  EXPECT_EQ(bank.Size(), 1u);
  EXPECT_EQ(bank.PeekByte(0), 0xEF);
  rt::Bank empty;
  EXPECT_EQ(empty.PeekByte(0), 0);
}

TEST(Bank, StreamRoundTripClipsToTheBank) {
  rt::Bank out(6);
  for (int i = 0; i < 6; ++i) out.PokeByte(i, 10 + i);
  {
    auto s = rt::Stream::OpenWrite("bank.bin");
    // The arguments are the stream, the offset in the bank and the count: from offset 2 of 6, four
    // bytes remain. The result is the number of bytes moved, 0 for an offset at the end or below
    // zero.
    EXPECT_EQ(out.Write(*s, 2, 100), 4u);  // clipped at the bank's end
    EXPECT_EQ(out.Write(*s, 6, 1), 0u);
    EXPECT_EQ(out.Write(*s, -1, 1), 0u);
  }
  EXPECT_EQ(Bytes("bank.bin"), (std::vector<uint8_t>{12, 13, 14, 15}));
  rt::Bank in(5);
  auto s = rt::Stream::OpenRead("bank.bin");
  EXPECT_EQ(in.Read(*s, 1, 3), 3u);
  // The second read continues in the stream where the first stopped, so the last byte, 15, lands
  // at offset 4.
  EXPECT_EQ(in.Read(*s, 4, 10), 1u);  // one byte of room, one left in the file
  EXPECT_EQ(in.Read(*s, 0, 10), 0u);  // the file is used up
  EXPECT_EQ(std::vector<uint8_t>(in.Buf(), in.Buf() + in.Size()), (std::vector<uint8_t>{0, 12, 13, 14, 15}));
}
