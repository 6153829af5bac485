// DbfBuilder's files, byte for byte, and ReadFieldList on good and damaged headers.
#include "storage/dbf_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbf_golden.h"
#include "storage/dbf_table.h"
#include "storage/field_list.h"
#include "storage_fixture.h"

namespace {

using k8test::Bytes;
using k8test::GoldenDbf;
using k8test::GoldenField;
using k8test::LocalToday;
using k8test::ReadBytes;
using k8test::WriteBytes;
namespace dbf = k8::dbf;
namespace memo = k8::memo;

// Builds small tables with DbfBuilder and compares the files on disk with images from GoldenDbf,
// then feeds ReadFieldList one good header and a series of damaged ones. The builder tests add
// fields, call Done and only then read the files back, so what is compared is the finished output.
// The field list tests start from one valid image, change it in memory, write it out and check the
// result code, the list and the unchanged bytes.
class DbfBuilderTest : public k8test::StorageTest {};

TEST_F(DbfBuilderTest, NewTableIs98BytesEndingInEndOfFile) {
  k8::DbfBuilder builder(Path("people"), k8::kTableKindDbase3);
  builder.AddField("name", 'c', 20, 0);
  builder.AddField("AGE", 'N', 3, 0);
  ASSERT_TRUE(builder.Done());
  // The builder was given a lower-case name without an extension, so this also checks the
  // upper-casing and the added DBF.
  Bytes bytes = ReadBytes(Path("PEOPLE.DBF"));
  ASSERT_EQ(bytes.size(), 98u);
  EXPECT_EQ(bytes, GoldenDbf(dbf::kVersionNoMemo, {{"NAME", 'C', 20, 0}, {"AGE", 'N', 3, 0}}, {},
                             LocalToday()));
  // 97 is 32 bytes of header, two descriptors of 32 and one terminator. The record takes 1 delete
  // mark + 20 + 3 = 24.
  EXPECT_EQ(k8::ReadLE16(&bytes[dbf::kHeaderLengthOffset]), 97);
  EXPECT_EQ(k8::ReadLE16(&bytes[dbf::kRecordLengthOffset]), 24);
  // Neither field is of type M, so no memo file may appear next to the table.
  EXPECT_FALSE(std::filesystem::exists(Path("PEOPLE.DBT")));
  EXPECT_EQ(TakeWarnings(), "");
}

// Widths and decimals passed for D, L and M are replaced by 8, 1 and 10 with no decimals, while N
// and C keep theirs. The lower-case l also has to come out as L.
TEST_F(DbfBuilderTest, TypeLettersForceTheirWidths) {
  k8::DbfBuilder builder(Path("FORCED.DBF"), k8::kTableKindDbase3);
  builder.AddField("BORN", 'D', 20, 3);
  builder.AddField("OK", 'l', 5, 2);
  builder.AddField("PRICE", 'N', 10, 2);
  builder.AddField("NOTES", 'M', 4, 1);
  builder.AddField("LONGFIELDNAME12", 'C', 12, 0);
  ASSERT_TRUE(builder.Done());
  // The leading 1 is the delete mark. The widths are the forced ones, so the sum is 42 and not the
  // total of the widths passed in.
  EXPECT_EQ(builder.recordLength(), 1 + 8 + 1 + 10 + 10 + 12);
  // The name keeps 11 characters: the whole name area, no terminating zero.
  EXPECT_EQ(ReadBytes(Path("FORCED.DBF")),
            GoldenDbf(dbf::kVersionDbase3Memo,
                      {{"BORN", 'D', 8, 0},
                       {"OK", 'L', 1, 0},
                       {"PRICE", 'N', 10, 2},
                       {"NOTES", 'M', 10, 0},
                       {"LONGFIELDNA", 'C', 12, 0}},
                      {}, LocalToday()));
}

struct MemoCase {
  int kind;
  uint8_t version;
  size_t size;
};

class DbfBuilderMemoTest : public DbfBuilderTest,
                           public ::testing::WithParamInterface<MemoCase> {};

// The same single memo field is built for both table kinds. Only the kind decides the version byte
// and the layout of the memo file.
TEST_P(DbfBuilderMemoTest, WritesTheEmptyMemoFile) {
  const MemoCase& c = GetParam();
  k8::DbfBuilder builder(Path("letters.dbf"), c.kind);
  builder.AddField("TEXT", 'M', 10, 0);
  ASSERT_TRUE(builder.Done());
  Bytes data = ReadBytes(Path("LETTERS.DBF"));
  // A fatal check, because the next line indexes into the data.
  ASSERT_FALSE(data.empty());
  EXPECT_EQ(data[dbf::kVersionOffset], c.version);
  Bytes memoFile = ReadBytes(Path("LETTERS.DBT"));
  ASSERT_EQ(memoFile.size(), c.size);
  // Starting from zeros means that a stray nonzero byte outside the places filled below fails the
  // comparison.
  Bytes expected(c.size, 0);
  if (c.version == dbf::kVersionDbase4Memo) {
    k8::WriteLE32(&expected[memo::kNextFreeOffset], 1);
    expected[memo::kDbase4MarkOffset] = 2;
    expected[memo::kDbase4MarkOffset + 1] = 1;
    k8::WriteLE16(&expected[memo::kDbase4BlockSizeOffset], 512);
  } else {
    k8::WriteLE32(&expected[memo::kNextFreeOffset], 1);
    // The dBase III header fills bytes 0 to 511, so the end mark is byte 512 and the file has 513
    // bytes. The dBase IV file is its 24-byte header alone.
    expected[512] = 0x1A;
  }
  // The memo header keeps the base name in the case given to the builder, although the file itself
  // is found as LETTERS.DBT.
  std::string base = "letters";
  std::copy(base.begin(), base.end(), expected.begin() + memo::kBaseNameOffset);
  EXPECT_EQ(memoFile, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DbfBuilderMemoTest,
                         ::testing::Values(MemoCase{k8::kTableKindDbase3, 0x83, 513},
                                           MemoCase{k8::kTableKindDbase4, 0x8B, 24}));

// The directory does not exist. AddField can still be called, and the failure comes out as false
// from Done together with the warning text.
TEST_F(DbfBuilderTest, FailureToCreateIsReported) {
  k8::DbfBuilder builder(Path("NODIR/X"), k8::kTableKindDbase3);
  builder.AddField("A", 'C', 1, 0);
  EXPECT_FALSE(builder.Done());
  EXPECT_EQ(TakeWarnings(), "Path not found");
}

// Done is not called, since only the derived names matter here. VERYLONGNAME has 12 characters and
// the first 8 are kept, while fileName still returns the whole path.
TEST_F(DbfBuilderTest, BaseNameIsTheFileNameWithoutExtensionCutToEight) {
  k8::DbfBuilder builder("C:\\DATA\\VERYLONGNAME.DBF", k8::kTableKindDbase3);
  EXPECT_EQ(builder.baseName(), "VERYLONG");
  EXPECT_EQ(builder.fileName(), "C:\\DATA\\VERYLONGNAME.DBF");
}

class FieldListTest : public k8test::StorageTest {
 protected:
  // A valid two-field file.
  Bytes TwoFields() {
    // Two descriptors put the terminator at byte 32 + 2 * 32 = 96, an offset the damage cases
    // below depend on.
    return GoldenDbf(dbf::kVersionDbase3Memo, {{"NAME", 'C', 20, 0}, {"PRICE", 'N', 9, 2}},
                     {" Apple               12345.67"}, LocalToday());
  }
};

TEST_F(FieldListTest, ReadsEveryDescriptor) {
  WriteBytes(Path("GOOD.DBF"), TwoFields());
  std::vector<k8::FieldListEntry> list;
  ASSERT_EQ(k8::ReadFieldList(Path("good.dbf"), &list), k8::FieldListResult::kOk);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "NAME");
  EXPECT_EQ(list[0].type, 'C');
  EXPECT_EQ(list[0].width, 20);
  EXPECT_EQ(list[1].name, "PRICE");
  EXPECT_EQ(list[1].type, 'N');
  EXPECT_EQ(list[1].width, 9);
  EXPECT_EQ(list[1].decimals, 2);
}

// The function changes the image in place and may shorten it. The name becomes part of the test's
// name, so it must be unique and made of letters and digits.
struct DamageCase {
  const char* name;
  void (*damage)(Bytes&);
  k8::FieldListResult result;
};

class FieldListDamageTest : public FieldListTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(FieldListDamageTest, GivesItsCodeAndChangesNoFile) {
  Bytes bytes = TwoFields();
  GetParam().damage(bytes);
  WriteBytes(Path("BAD.DBF"), bytes);
  // The list starts with a stale entry, so finding it empty proves that ReadFieldList clears it
  // even when it fails.
  std::vector<k8::FieldListEntry> list = {{"STALE", 'C', 1, 0}};
  EXPECT_EQ(k8::ReadFieldList(Path("BAD.DBF"), &list), GetParam().result);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(ReadBytes(Path("BAD.DBF")), bytes);
}

// Cutting at 20 stops inside the 32-byte header and cutting at 50 inside the first descriptor. A
// foreign version byte gives kNotDbase, but an empty file is a read error because it has no
// version byte to judge.
INSTANTIATE_TEST_SUITE_P(
    Headers, FieldListDamageTest,
    ::testing::Values(
        DamageCase{"ShortHeader", [](Bytes& b) { b.resize(20); }, k8::FieldListResult::kReadError},
        DamageCase{"ShortDescriptors", [](Bytes& b) { b.resize(50); },
                   k8::FieldListResult::kReadError},
        DamageCase{"NoTerminator", [](Bytes& b) { b[96] = ' '; }, k8::FieldListResult::kReadError},
        DamageCase{"CutBeforeTerminator", [](Bytes& b) { b.resize(96); },
                   k8::FieldListResult::kReadError},
        DamageCase{"HeaderLengthTooSmall", [](Bytes& b) { k8::WriteLE16(&b[8], 20); },
                   k8::FieldListResult::kReadError},
        DamageCase{"VersionF5", [](Bytes& b) { b[0] = 0xF5; }, k8::FieldListResult::kNotDbase},
        DamageCase{"VersionFoxPro", [](Bytes& b) { b[0] = 0x30; }, k8::FieldListResult::kNotDbase},
        DamageCase{"Empty", [](Bytes& b) { b.clear(); }, k8::FieldListResult::kReadError}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A file that cannot be opened has its own code and also leaves a warning, which is taken here.
TEST_F(FieldListTest, MissingFileCannotBeOpened) {
  std::vector<k8::FieldListEntry> list;
  EXPECT_EQ(k8::ReadFieldList(Path("NONE.DBF"), &list), k8::FieldListResult::kCannotOpen);
  EXPECT_EQ(TakeWarnings(), "File not found");
}

}  // namespace
