// The little-endian reader and writer: byte layouts, reads past the end, record runs that do
// not fit, chunks inside chunks, patches outside what was written.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "runtime/core/binary.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixed byte arrays are read through ByteReader, and bytes written by ByteWriter are compared with
// arrays worked out by hand. The reader keeps a cursor and a failed flag: a read that does not fit
// gives an empty value, puts the cursor at the end and sets the flag, while a refused Seek sets
// the flag but leaves the cursor. The writer appends, and can patch only bytes it has already
// written. The last test joins the two by reading back what was released.
TEST(ByteReader, ReadsLittleEndianValuesInSequence) {
  const Bytes data = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF,
                      0x00, 0x00, 0xC0, 0xBF, 0x78, 0x56, 0x34, 0x12};
  rt::ByteReader in(data);
  EXPECT_EQ(in.U8(), 0xAB);
  EXPECT_EQ(in.U16(), 0x1234);
  EXPECT_EQ(in.I16(), -2);
  EXPECT_EQ(in.I32(), -2);
  // The bytes 00 00 C0 BF make 0xBFC00000, which is -1.5 as an IEEE single.
  EXPECT_EQ(in.F32(), -1.5f);
  EXPECT_EQ(in.U32(), 0x12345678u);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.failed());
  EXPECT_EQ(rt::LoadU64(Bytes{1, 2, 3, 4, 5, 6, 7, 0x88}.data()), 0x8807060504030201u);
}

TEST(ByteReader, ReadPastTheEndGivesZeroMovesToTheEndAndFails) {
  const Bytes data = {1, 2, 3, 4, 5, 6};
  struct Case {
    const char* what;
    // Where the cursor is put before the read. Position 6, just past the last byte, is still a
    // valid place to seek to.
    size_t start;
    std::function<bool(rt::ByteReader&)> read;  // true when the read gave the empty value
  };
  // Each start leaves too little for its read: the name field needs bytes 2 to 6 of a six-byte
  // array. The tag starts at 4, where 5 and 6 do match, so only the missing third byte can refuse
  // it.
  const Case cases[] = {
      {"U8 at the end", 6, [](rt::ByteReader& in) { return in.U8() == 0; }},
      {"U16 over the end", 5, [](rt::ByteReader& in) { return in.U16() == 0; }},
      {"I32 over the end", 3, [](rt::ByteReader& in) { return in.I32() == 0; }},
      {"F32 over the end", 4, [](rt::ByteReader& in) { return in.F32() == 0.0f; }},
      {"name field over the end", 2, [](rt::ByteReader& in) { return in.Name(5).empty(); }},
      {"text without its zero", 0, [](rt::ByteReader& in) { return in.CString().empty(); }},
      {"text at the end", 6, [](rt::ByteReader& in) { return in.CString().empty(); }},
      {"tag over the end", 4, [](rt::ByteReader& in) { return !in.Tag("\5\6\7", 3); }},
      {"skip over the end", 1,
       [](rt::ByteReader& in) {
         // Skip gives no value to compare, so the case just reports true and leaves the checks to
         // the flag and the cursor.
         in.Skip(6);
         return true;
       }},
  };
  for (const Case& c : cases) {
    rt::ByteReader in(data);
    ASSERT_TRUE(in.Seek(int64_t(c.start))) << c.what;
    EXPECT_TRUE(c.read(in)) << c.what;
    EXPECT_TRUE(in.failed()) << c.what;
    EXPECT_EQ(in.pos(), data.size()) << c.what;
    // Nothing further is read once the cursor is at the end.
    EXPECT_EQ(in.U8(), 0) << c.what;
  }
}

TEST(ByteReader, SeekOutsideTheDataFailsAndStays) {
  const Bytes data = {1, 2, 3, 4};
  rt::ByteReader in(data);
  EXPECT_TRUE(in.Seek(4));
  EXPECT_FALSE(in.failed());
  EXPECT_TRUE(in.Seek(2));
  EXPECT_FALSE(in.Seek(5));
  EXPECT_FALSE(in.Seek(-1));
  EXPECT_TRUE(in.failed());
  // The cursor is still where the last accepted Seek put it, not at the end as after a failed
  // read.
  EXPECT_EQ(in.pos(), 2u);
}

TEST(ByteReader, FitsTellsWhetherARunOfRecordsLiesInsideWithoutOverflow) {
  const Bytes data(100);
  const rt::ByteReader in(data);
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    int64_t offset, count, recordSize;
    bool fits;
  };
  // A run may end exactly at byte 100 (90 + 10) but not at 101 (91 + 10). An empty run fits at any
  // offset, even -5 or kMax. With kMax / 2 records of 4 bytes the product exceeds int64_t, so it
  // must not be formed unchecked.
  const Case cases[] = {
      {0, 10, 10, true},          {90, 1, 10, true}, {91, 1, 10, false}, {100, 1, 1, false},
      {100, 0, 8, true},          {-1, 1, 1, false}, {-5, 0, 8, true},   {kMax, 0, 4, true},
      {0, -1, 4, false},          {0, 1, -4, false}, {101, 1, 1, false}, {0, kMax / 2, 4, false},
      {kMax - 1, 2, kMax, false}, {50, 25, 2, true}, {50, 26, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(in.Fits(c.offset, c.count, c.recordSize), c.fits)
        << c.offset << " " << c.count << " " << c.recordSize;
    const uint8_t* run = in.Records(c.offset, c.count, c.recordSize);
    // Null means only that the run does not fit: an empty run gives a non-null pointer, even at
    // offset -5.
    EXPECT_EQ(run != nullptr, c.fits) << c.offset << " " << c.count << " " << c.recordSize;
  }
  // The pointer leads into the caller's own array, so it is good only as long as that array is.
  EXPECT_EQ(in.Records(40, 3, 4), data.data() + 40);
}

TEST(ByteReader, NameFieldsAndZeroEndedText) {
  const Bytes data = {'a', 'b', 0, 'x', 'w', 'x', 'y', 'z', 'h', 'i', 0, 'j'};
  rt::ByteReader in(data);
  EXPECT_EQ(in.Name(4), "ab");    // text up to the zero; the whole field is passed
  EXPECT_EQ(in.Name(4), "wxyz");  // a full field has no zero
  EXPECT_EQ(in.CString(), "hi");  // the cursor moves past the zero
  // Two fields of 4 and "hi" with its zero make 4 + 4 + 3 = 11, which leaves 'j' unread.
  EXPECT_EQ(in.pos(), 11u);
  EXPECT_FALSE(in.failed());
  EXPECT_TRUE(rt::ByteReader(data).Tag("ab", 2));
  EXPECT_FALSE(rt::ByteReader(data).Tag("ax", 2));
}

TEST(ByteReader, PartReadsANestedChunkAlone) {
  const Bytes data = {9, 1, 2, 3, 4, 5, 6, 7};
  rt::ByteReader in(data);
  in.U8();
  // The part takes bytes 1 to 4, and the parent steps over them at once, whatever is later read
  // from the part.
  rt::ByteReader part = in.Part(4);
  EXPECT_EQ(in.pos(), 5u);
  EXPECT_EQ(part.size(), 4u);
  EXPECT_EQ(part.U32(), 0x04030201u);
  EXPECT_EQ(part.U8(), 0);  // the part ends at its own end, not its parent's
  EXPECT_TRUE(part.failed());
  EXPECT_FALSE(in.failed());
  EXPECT_EQ(in.U8(), 5);

  // Two bytes are left after the skip, so 3 is too many, and a negative count must not pass as a
  // huge or backward one. Parent and part both fail.
  for (int64_t count : {int64_t{3}, int64_t{-1}}) {
    rt::ByteReader parent(data);
    parent.Skip(6);
    rt::ByteReader broken = parent.Part(count);
    EXPECT_TRUE(parent.failed()) << count;
    EXPECT_TRUE(broken.failed()) << count;
    EXPECT_EQ(broken.size(), 0u) << count;
  }
  rt::ByteReader whole(data);
  whole.Skip(8);
  // Zero bytes at the very end still fit, so an empty chunk is no error.
  const rt::ByteReader empty = whole.Part(0);
  EXPECT_FALSE(whole.failed());
  EXPECT_TRUE(empty.AtEnd());
}

TEST(ByteWriter, AppendsLittleEndianValuesAndFields) {
  rt::ByteWriter out;
  out.U8(0xAB);
  out.U16(0x1234);
  out.I16(-2);
  out.I32(-2);
  out.F32(-1.5f);
  out.Name("abc", 2);  // cut to the field
  out.Name("z", 3);    // zero padded
  out.CString("hi");
  // The fields so far take 13 + 2 + 3 + 3 = 21 bytes, so three zeros bring the size to 24. The two
  // fill bytes then make 26, and the next Align adds two more.
  out.Align(4);
  out.Fill(2, 0xCD);
  out.Align(4);
  out.Align(4);  // already aligned: nothing
  const Bytes expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0xBF, 'a',
                          'b',  'z',  0,    0,    'h',  'i',  0,    0,    0,    0,    0xCD, 0xCD, 0,    0};
  EXPECT_EQ(out.bytes(), expected);
  EXPECT_FALSE(out.failed());
}

TEST(ByteWriter, PatchesOverwriteEarlierFieldsAndRefuseTheRest) {
  rt::ByteWriter out;
  out.I32(0);
  out.I32(7);
  out.PatchI32(0, 0x01020304);
  out.PatchI32(4, -1);
  EXPECT_EQ(out.bytes(), (Bytes{4, 3, 2, 1, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(out.failed());
  const uint8_t none = 0;
  out.Patch(8, &none, 0);  // nothing at the very end is inside
  EXPECT_FALSE(out.failed());

  // At 5 the four bytes would end at 9, past the 8 written. The last offset plus 4 wraps round to
  // 2, so a check on the plain sum would let it through.
  for (size_t at : {size_t{5}, size_t{8}, std::numeric_limits<size_t>::max() - 1}) {
    rt::ByteWriter w;
    w.I32(0);
    w.I32(0);
    w.PatchI32(at, -1);
    EXPECT_TRUE(w.failed()) << at;
    // A refused patch writes nothing, not even the three bytes that would have fitted at offset 5.
    EXPECT_EQ(w.bytes(), Bytes(8, 0)) << at;
  }
}

TEST(ByteWriter, ReleaseHandsOverTheBytesThatTheReaderReadsBack) {
  // The 64 adds no bytes to the output: the tag is read first, and the reader is at its end after
  // 4 + 4 + 8 + 2 = 18.
  rt::ByteWriter out(64);
  out.Text("TAG!");
  out.F32(0.25f);
  out.Name("name", 8);
  out.U16(65535);
  const Bytes bytes = out.Release();
  EXPECT_EQ(out.size(), 0u);
  rt::ByteReader in(bytes);
  EXPECT_TRUE(in.Tag("TAG!", 4));
  EXPECT_EQ(in.F32(), 0.25f);
  EXPECT_EQ(in.Name(8), "name");
  EXPECT_EQ(in.U16(), 65535);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_FALSE(in.failed());
}

}  // namespace
