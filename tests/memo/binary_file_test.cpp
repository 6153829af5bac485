// The binary-data file: its header and AutoKey counter across reopening, values in blocks of 508
// bytes with their trailers and references, the routines' messages, and damaged files and
// references reported without being followed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memo_fixture.h"
#include "platform/dosfile.h"
#include "storage/binary_file.h"
#include "storage/byte_order.h"

namespace {

using k8::BinaryFile;
using k8::BinaryReference;
using k8test::Bytes;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace binary = k8::binary;

// Compares BinaryFile's output byte for byte with images built here, and reads values back through
// the references that AddData returns. The file is a header of 128 bytes followed by blocks of
// 512: 508 bytes of data, a trailer word that tells how the value goes on, and an end mark.
// ValueOf makes the data, GoldenHeader and GoldenBlock the expected image. The damage tests write
// a good value, change the file on disk and read again. After an expected failure TakeWarnings
// collects the message, so that it does not mix with the next one.
Bytes ValueOf(size_t n, uint8_t seed = 1) {
  Bytes bytes(n);
  // Steps of 7 alone would repeat after 256 bytes; adding 1 for every 251 bytes breaks that. With
  // seed 1, index 0 gives 1 and index 256 gives 1 + 1792 + 1 = 1794, stored as 2. A block read
  // from the wrong place therefore shows up.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

// The counter is the last key handed out, so a header with 41 makes 42 the next key. Bytes not set
// here are expected to be zero.
Bytes GoldenHeader(uint32_t counter) {
  Bytes bytes(binary::kHeaderSize, 0);
  k8::WriteLE32(&bytes[binary::kAutoKeyOffset], counter);
  k8::WriteLE16(&bytes[binary::kUnusedWord1Offset], 0xFFFF);
  k8::WriteLE16(&bytes[binary::kUnusedWord2Offset], 0xFFFF);
  return bytes;
}

// A data block: up to 508 bytes of the value, the trailer and -1.
Bytes GoldenBlock(const Bytes& data, int16_t trailer) {
  // Starts as zeros, so the unused end of a short last block is expected to be zero too. Data must
  // not exceed 508 bytes, as the copy does not check its length.
  Bytes bytes(binary::kBlockSize, 0);
  std::copy(data.begin(), data.end(), bytes.begin());
  k8::WriteLE16(&bytes[binary::kTrailerOffset], static_cast<uint16_t>(trailer));
  k8::WriteLE16(&bytes[binary::kEndMarkOffset], 0xFFFF);
  return bytes;
}

class BinaryFileTest : public k8test::MemoTest {
 protected:
  // The tests pass the name of the table, ITEMS.DBF, and BinaryFile derives this one from it.
  std::string DbbPath() const { return Path("ITEMS.DBB"); }
  BinaryFile NewFile(uint32_t counter = 0) {
    BinaryFile file(user_, Path("ITEMS.DBF"));
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(file.Create(counter));
    return file;
  }
  // Rewrites one word of a block on disk, behind the back of any open BinaryFile. The trailer of
  // block 1 is at 128 + 512 + 508 = 1148. The block must exist, since the position is not checked.
  void PatchWord(uint32_t block, size_t offset, int16_t value) {
    Bytes bytes = ReadBytes(DbbPath());
    k8::WriteLE16(&bytes[binary::kHeaderSize + block * binary::kBlockSize + offset],
                  static_cast<uint16_t>(value));
    WriteBytes(DbbPath(), bytes);
  }
};

TEST_F(BinaryFileTest, CreateWritesTheHeaderWithTheCounter) {
  BinaryFile file(user_, Path("ITEMS.DBF"));
  EXPECT_EQ(file.fileName(), DbbPath());
  ASSERT_TRUE(file.Create(41));
  EXPECT_EQ(ReadBytes(DbbPath()), GoldenHeader(41));
  EXPECT_EQ(file.autoKeyCounter(), 41u);
  EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(BinaryFileTest, TheAutoKeyCounterSurvivesReopening) {
  BinaryFile file = NewFile(41);
  // The counter is raised first and then returned: 41 gives 42, then 43. WriteHeader puts 43 on
  // disk for the next opening.
  EXPECT_EQ(file.TakeNextAutoKey(), 42u);
  EXPECT_EQ(file.TakeNextAutoKey(), 43u);
  ASSERT_TRUE(file.WriteHeader());

  // The name is in small letters on purpose: it must still find the file created in capitals.
  BinaryFile reopened(user_, Path("items.dbf"));
  ASSERT_TRUE(reopened.ReadHeader());
  EXPECT_EQ(reopened.autoKeyCounter(), 43u);
  EXPECT_EQ(reopened.header(), file.header());
  EXPECT_EQ(ReadBytes(DbbPath()), GoldenHeader(43));
  EXPECT_EQ(reopened.TakeNextAutoKey(), 44u);
}

TEST_F(BinaryFileTest, A1000ByteValueTakesTwoBlocks) {
  BinaryFile file = NewFile();
  Bytes value = ValueOf(1000);
  BinaryReference reference;
  ASSERT_TRUE(file.AddData(value.data(), 1000, &reference));
  EXPECT_EQ(reference, (BinaryReference{0, 1, 1000}));

  Bytes expected = GoldenHeader(0);
  // 1000 bytes are 508 in the first block and 492 in the second, whose last 16 data bytes stay
  // zero.
  Bytes first = GoldenBlock(Bytes(value.begin(), value.begin() + 508), binary::kContinues);
  Bytes second = GoldenBlock(Bytes(value.begin() + 508, value.end()), binary::kLastBlock);
  expected.insert(expected.end(), first.begin(), first.end());
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(ReadBytes(DbbPath()), expected);

  BinaryReference next;
  ASSERT_TRUE(file.AddData(value.data(), 1000, &next));
  // The next value begins at block 2 and does not use the room left in block 1, because a value
  // starts on a block of its own.
  EXPECT_EQ(next, (BinaryReference{2, 3, 1000}));
  std::vector<uint8_t> read;
  ASSERT_TRUE(file.ReadData(reference, &read));
  EXPECT_EQ(read, value);
}

class BinaryLengthTest : public BinaryFileTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(BinaryLengthTest, ValuesReadBackAsWritten) {
  BinaryFile file = NewFile();
  // Fills block 0, so the value under test starts at block 1. It is read again at the end to show
  // that the later write left it alone.
  Bytes before = ValueOf(10, 99);
  BinaryReference first;
  ASSERT_TRUE(file.AddData(before.data(), 10, &first));
  uint32_t n = GetParam();
  Bytes value = ValueOf(n);
  BinaryReference reference;
  ASSERT_TRUE(file.AddData(value.data(), n, &reference));
  // Rounds up: 508 gives 1015 / 508 = 1 block, 509 gives 1016 / 508 = 2, and 0 gives none.
  uint32_t blocks = (n + 507) / 508;
  EXPECT_EQ(reference.firstBlock, 1u);
  // With no blocks the last one is 0, below the first, and the file does not grow.
  EXPECT_EQ(reference.lastBlock, blocks);  // first + blocks - 1
  EXPECT_EQ(reference.length, n);
  EXPECT_EQ(ReadBytes(DbbPath()).size(), 128u + (1 + blocks) * 512);
  // Holds old contents that ReadData has to replace, even by nothing when the length is 0.
  std::vector<uint8_t> read = {1, 2, 3};
  ASSERT_TRUE(file.ReadData(reference, &read));
  EXPECT_EQ(read, value);
  ASSERT_TRUE(file.ReadData(first, &read));
  EXPECT_EQ(read, before);
  EXPECT_EQ(k8::BinaryLength(reference.Encode()), n);
}

// Lengths on both sides of one and two full blocks, plus an empty value and one of ten blocks.
INSTANTIATE_TEST_SUITE_P(Lengths, BinaryLengthTest,
                         ::testing::Values(0u, 1u, 507u, 508u, 509u, 1016u, 1017u, 5000u));

TEST(BinaryReferenceTest, TwelveSpacesAreNoValue) {
  EXPECT_EQ(k8::BinaryLength(std::string(12, ' ')), 0u);
  // Blanks are how a field without a value looks. Decode gives nothing for them, nor for text of
  // the wrong size.
  EXPECT_FALSE(BinaryReference::Decode(std::string(12, ' ')));
  EXPECT_FALSE(BinaryReference::Decode("short"));
  BinaryReference reference{7, 9, 1200};
  std::string field = reference.Encode();
  // Must hold before the raw reads below, which take three 32-bit numbers straight from the field.
  ASSERT_EQ(field.size(), binary::kReferenceSize);
  EXPECT_EQ(k8::ReadLE32(reinterpret_cast<const uint8_t*>(field.data()) + binary::kFirstBlockOffset), 7u);
  EXPECT_EQ(k8::ReadLE32(reinterpret_cast<const uint8_t*>(field.data()) + binary::kLastBlockOffset), 9u);
  EXPECT_EQ(k8::ReadLE32(reinterpret_cast<const uint8_t*>(field.data()) + binary::kLengthOffset), 1200u);
  EXPECT_EQ(BinaryReference::Decode(field), reference);
  EXPECT_EQ(k8::BinaryLength(field), 1200u);
}

TEST_F(BinaryFileTest, APartialBlockAtTheEndIsOverwrittenSoValuesStartOnABlock) {
  BinaryFile file = NewFile();
  Bytes value = ValueOf(600);
  BinaryReference first;
  ASSERT_TRUE(file.AddData(value.data(), 600, &first));
  // A write that failed half-way left 100 bytes of a block.
  Bytes bytes = ReadBytes(DbbPath());
  // 600 bytes take blocks 0 and 1, so these stray bytes lie where block 2 belongs.
  bytes.resize(bytes.size() + 100, 0xEE);
  WriteBytes(DbbPath(), bytes);
  Bytes second = ValueOf(700, 5);
  BinaryReference reference;
  ASSERT_TRUE(file.AddData(second.data(), 700, &reference));
  EXPECT_EQ(reference, (BinaryReference{2, 3, 700}));
  // Four whole blocks: the new value starts at block 2, over the stray bytes, and does not follow
  // them.
  EXPECT_EQ(ReadBytes(DbbPath()).size(), 128u + 4 * 512);
  std::vector<uint8_t> read;
  ASSERT_TRUE(file.ReadData(reference, &read));
  EXPECT_EQ(read, second);
  ASSERT_TRUE(file.ReadData(first, &read));
  EXPECT_EQ(read, value);
}

TEST_F(BinaryFileTest, ATrailerNumberContinuesAtThatBlock) {
  BinaryFile file = NewFile();
  Bytes a = ValueOf(1000, 1), b = ValueOf(1000, 2);
  BinaryReference ra, rb;
  ASSERT_TRUE(file.AddData(a.data(), 1000, &ra));
  ASSERT_TRUE(file.AddData(b.data(), 1000, &rb));
  // A trailer that is not negative is a block number. The read takes 508 bytes from block 0 and
  // 492 from block 3, which is marked as a last block. The reference still names block 1 as the
  // last one, so the trailers lead the way here.
  PatchWord(0, binary::kTrailerOffset, 3);  // block 0 goes on at b's last block
  std::vector<uint8_t> read;
  ASSERT_TRUE(file.ReadData(ra, &read));
  Bytes expected(a.begin(), a.begin() + 508);
  expected.insert(expected.end(), b.begin() + 508, b.end());
  EXPECT_EQ(read, expected);
}

struct ReadDamage {
  const char* name;
  // A plain function pointer, so the lambdas cannot capture anything. It takes the base fixture
  // because BinaryDamageTest is declared only below, which is why the lambdas cast.
  void (*damage)(BinaryFileTest&);
  BinaryReference reference;
  const char* message;
};

class BinaryDamageTest : public BinaryFileTest, public ::testing::WithParamInterface<ReadDamage> {
 public:
  // Makes the protected PatchWord reachable for the lambdas in the table, which are outside the
  // class.
  void Patch(uint32_t block, size_t offset, int16_t value) { PatchWord(block, offset, value); }
  void Cut(size_t size) {
    Bytes bytes = ReadBytes(DbbPath());
    bytes.resize(size);
    WriteBytes(DbbPath(), bytes);
  }
};

TEST_P(BinaryDamageTest, IsReportedWithItsMessage) {
  BinaryFile file = NewFile();
  Bytes value = ValueOf(1000);
  BinaryReference reference;
  ASSERT_TRUE(file.AddData(value.data(), 1000, &reference));
  // The rows name blocks 0 and 1 directly, so the layout they count on is checked before any
  // damage is done.
  ASSERT_EQ(reference, (BinaryReference{0, 1, 1000}));
  GetParam().damage(*this);
  std::vector<uint8_t> read = {42};
  EXPECT_FALSE(file.ReadData(GetParam().reference, &read));
  // A failed read must leave the caller's buffer as it was, here with the single byte put in
  // before.
  EXPECT_EQ(read, Bytes{42});
  EXPECT_EQ(TakeWarnings(), GetParam().message);
}

// Each row damages the file or asks for a reference that does not fit it. In the cut file, 128 +
// 700 bytes keep block 0 whole and only 188 bytes of block 1. The last rows use numbers near the
// 32-bit limit, whose positions or sizes must end in a read error and not wrap round.
INSTANTIATE_TEST_SUITE_P(
    Damage, BinaryDamageTest,
    ::testing::Values(
        ReadDamage{"LastBlockSaysMoreFollows",
                   [](BinaryFileTest& t) {
                     // All 1000 bytes have been read by then, but the block holding the last of
                     // them does not say that it is the last.
                     static_cast<BinaryDamageTest&>(t).Patch(1, binary::kTrailerOffset, -2);
                   },
                   {0, 1, 1000}, "Unreachable blocks in binary file."},
        ReadDamage{"LastBlockEndMarkWrong",
                   [](BinaryFileTest& t) {
                     // The trailer is right here; the wrong end mark alone is enough to refuse the
                     // value.
                     static_cast<BinaryDamageTest&>(t).Patch(1, binary::kEndMarkOffset, 0);
                   },
                   {0, 1, 1000}, "Unreachable blocks in binary file."},
        ReadDamage{"FirstBlockSaysItIsTheLast",
                   [](BinaryFileTest& t) {
                     // The chain ends after 508 of the 1000 bytes.
                     static_cast<BinaryDamageTest&>(t).Patch(0, binary::kTrailerOffset, -1);
                   },
                   {0, 1, 1000}, "Unexpected end of blocks in binary file."},
        ReadDamage{"TrailerOfANegativeBlock",
                   [](BinaryFileTest& t) {
                     // A negative number that is neither of the two marks, so it cannot be turned
                     // into a position.
                     static_cast<BinaryDamageTest&>(t).Patch(0, binary::kTrailerOffset, -5);
                   },
                   {0, 1, 1000}, "Seek error reading binary file."},
        ReadDamage{"TrailerLeadingBackToItself",
                   [](BinaryFileTest& t) {
                     // Block 0 is read twice, 508 bytes and then 492, which fills the length and
                     // ends the loop. Its trailer is still not the last-block mark, hence the
                     // message.
                     static_cast<BinaryDamageTest&>(t).Patch(0, binary::kTrailerOffset, 0);
                   },
                   {0, 1, 1000}, "Unreachable blocks in binary file."},
        ReadDamage{"TrailerPastTheEnd",
                   [](BinaryFileTest& t) {
                     // The file has two blocks, so block 300 lies far behind its end.
                     static_cast<BinaryDamageTest&>(t).Patch(0, binary::kTrailerOffset, 300);
                   },
                   {0, 1, 1000}, "File error reading binary file."},
        ReadDamage{"FileCutInTheSecondBlock",
                   [](BinaryFileTest& t) { static_cast<BinaryDamageTest&>(t).Cut(128 + 700); },
                   {0, 1, 1000}, "File error reading binary file."},
        ReadDamage{"FirstBlockPastTheEnd", [](BinaryFileTest&) {}, {9, 10, 500},
                   "File error reading binary file."},
        ReadDamage{"FirstBlockBeyond32BitPositions", [](BinaryFileTest&) {},
                   {0xFFFFFFF0u, 0xFFFFFFF1u, 500}, "File error reading binary file."},
        ReadDamage{"LengthLargerThanTheFileCouldHold", [](BinaryFileTest&) {},
                   {0, 1, 0xFFFFFFF0u}, "File error reading binary file."}),
    [](const ::testing::TestParamInfo<ReadDamage>& info) { return info.param.name; });

// The header routines report the file as missing, while AddData and ReadData answer with their
// general write and read errors.
TEST_F(BinaryFileTest, AMissingFileGivesEachRoutinesMessage) {
  BinaryFile file(user_, Path("NONE.DBF"));
  Bytes value = ValueOf(10);
  std::vector<uint8_t> read;
  EXPECT_FALSE(file.ReadHeader());
  EXPECT_EQ(TakeWarnings(), "Missing binary file.");
  EXPECT_FALSE(file.WriteHeader());
  EXPECT_EQ(TakeWarnings(), "Missing binary file.");
  EXPECT_FALSE(file.AddData(value.data(), 10, nullptr));
  EXPECT_EQ(TakeWarnings(), "File error writing binary file.");
  EXPECT_FALSE(file.ReadData(BinaryReference{0, 0, 10}, &read));
  EXPECT_EQ(TakeWarnings(), "File error reading binary file.");
  // The directory does not exist either, so even Create cannot make the file.
  BinaryFile nowhere(user_, Path("NODIR/NONE.DBF"));
  EXPECT_FALSE(nowhere.Create(0));
  EXPECT_EQ(TakeWarnings(), "File error creating binary file.");
}

TEST_F(BinaryFileTest, AddDataWantsAPathWithADirectory) {
  BinaryFile file(user_, "ITEMS.DBF");
  Bytes value = ValueOf(10);
  // The file does not exist, yet the message is not the write error seen above, so the path is
  // checked before the file is opened.
  EXPECT_FALSE(file.AddData(value.data(), 10, nullptr));
  EXPECT_EQ(TakeWarnings(), "Full path required in BinFile.AddData.");
}

TEST_F(BinaryFileTest, AShortHeaderIsAReadError) {
  // 100 bytes are less than the 128 of a header. The file is there, so the message differs from
  // that of a missing one, and AddData refuses it as well.
  WriteBytes(DbbPath(), Bytes(100, 0));
  BinaryFile file(user_, Path("ITEMS.DBF"));
  EXPECT_FALSE(file.ReadHeader());
  EXPECT_EQ(TakeWarnings(), "File error reading binary file.");
  Bytes value = ValueOf(10);
  EXPECT_FALSE(file.AddData(value.data(), 10, nullptr));
  EXPECT_EQ(TakeWarnings(), "File error writing binary file.");
}

struct WriteFault {
  const char* name;
  // Lets one test run routines with different arguments; each lambda reduces its call to success
  // or failure.
  bool (*call)(BinaryFile&);
  const char* message;
};

class BinaryWriteFaultTest : public BinaryFileTest,
                             public ::testing::WithParamInterface<WriteFault> {};

TEST_P(BinaryWriteFaultTest, AFullDiskGivesItsMessage) {
  BinaryFile file = NewFile(5);
  Bytes before = ReadBytes(DbbPath());
  // With 0 the very next write fails, and -1 switches the fault off. The setting is not tied to
  // this file, so the result is kept in ok and the fault lifted before anything is checked.
  platform::SetWriteFaultAfter(0);
  bool ok = GetParam().call(file);
  platform::SetWriteFaultAfter(-1);
  EXPECT_FALSE(ok);
  EXPECT_EQ(TakeWarnings(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BinaryWriteFaultTest,
    ::testing::Values(
        WriteFault{"Create", [](BinaryFile& f) { return f.Create(1); },
                   "File error creating binary file - disk full."},
        WriteFault{"WriteHeader", [](BinaryFile& f) { return f.WriteHeader(); },
                   "File error writing binary file - disk full."},
        WriteFault{"AddData",
                   [](BinaryFile& f) {
                     Bytes value = ValueOf(2000);
                     return f.AddData(value.data(), 2000, nullptr);
                   },
                   "File error writing binary file - disk full."}),
    [](const ::testing::TestParamInfo<WriteFault>& info) { return info.param.name; });

}  // namespace
