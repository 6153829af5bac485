// Temporary names of rebuilt tables, putting them in place, and unique work-file names.
#include "storage/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/storage_state.h"
#include "storage_fixture.h"

namespace {

using k8test::BytesOf;
using k8test::ReadBytes;
using k8test::WriteBytes;

// Checks how paths are split and completed, how rebuilt tables get temporary names and replace the
// old files, and how a moment becomes an eight-character work-file name. The path and encoding
// checks run over tables of cases. The ReplaceList checks use the session and directory of
// StorageTest: Add hands out a name, the test writes the files itself, and PutInPlace or Discard
// then acts on what is on disk. The work-name checks share the previous name kept in
// k8::Storage().
struct PathCase {
  const char* path;
  const char* fileName;
  const char* directory;
  const char* withoutExtension;
  const char* dataFile;
  const char* memoFile;
};

class PathHelperTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathHelperTest, SplitsThePath) {
  const PathCase& c = GetParam();
  EXPECT_EQ(k8::FileNamePart(c.path), c.fileName);
  EXPECT_EQ(k8::DirectoryPart(c.path), c.directory);
  EXPECT_EQ(k8::WithoutExtension(c.path), c.withoutExtension);
  EXPECT_EQ(k8::DataFilePath(c.path), c.dataFile);
  EXPECT_EQ(k8::CompanionPath(c.path, ".DBT"), c.memoFile);
}

// Case is carried over position by position: .dBf turns .DBT into .dBt. A position without a
// lower-case letter leaves the capital passed in, so .D gives .DBT and .1x gives .Dbt. A dot in a
// directory name starts no extension: /tmp/x.y/list still gets .DBF.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathHelperTest,
    ::testing::Values(
        PathCase{"C:\\DATA\\LIST.DBF", "LIST.DBF", "C:\\DATA\\", "C:\\DATA\\LIST",
                 "C:\\DATA\\LIST.DBF", "C:\\DATA\\LIST.DBT"},
        PathCase{"C:\\DATA\\LIST", "LIST", "C:\\DATA\\", "C:\\DATA\\LIST", "C:\\DATA\\LIST.DBF",
                 "C:\\DATA\\LIST.DBT"},
        PathCase{"/tmp/x.y/list", "list", "/tmp/x.y/", "/tmp/x.y/list", "/tmp/x.y/list.DBF",
                 "/tmp/x.y/list.DBT"},
        PathCase{"A:LIST.TBL", "LIST.TBL", "", "A:LIST", "A:LIST.TBL", "A:LIST.DBT"},
        PathCase{"LIST", "LIST", "", "LIST", "LIST.DBF", "LIST.DBT"},
        // The companion takes the letter case of the table file's extension.
        PathCase{"/data/notes.dbf", "notes.dbf", "/data/", "/data/notes", "/data/notes.dbf",
                 "/data/notes.dbt"},
        PathCase{"Notes.Dbf", "Notes.Dbf", "", "Notes", "Notes.Dbf", "Notes.Dbt"},
        PathCase{"NOTES.dBf", "NOTES.dBf", "", "NOTES", "NOTES.dBf", "NOTES.dBt"},
        PathCase{"notes.D", "notes.D", "", "notes", "notes.D", "notes.DBT"},
        PathCase{"notes.1x", "notes.1x", "", "notes", "notes.1x", "notes.Dbt"}));

class ReplaceListTest : public k8test::StorageTest {};

// The number runs over the whole list, not per directory: the third name is 003 although it is the
// first in /data/sub. Directory and extension, with its letter case, come from the target.
TEST_F(ReplaceListTest, TemporaryNamesCountUpInTheOrderOfAdding) {
  k8::ReplaceList list;
  std::string name;
  ASSERT_TRUE(list.Add(user_, "C:\\DATA\\CUST.DBF", &name));
  EXPECT_EQ(name, "C:\\DATA\\k8Tmp001.DBF");
  ASSERT_TRUE(list.Add(user_, "C:\\DATA\\ORDERS.NDX", &name));
  EXPECT_EQ(name, "C:\\DATA\\k8Tmp002.NDX");
  ASSERT_TRUE(list.Add(user_, "/data/sub/items.dbf", &name));
  EXPECT_EQ(name, "/data/sub/k8Tmp003.dbf");
  ASSERT_EQ(list.entries().size(), 3u);
  EXPECT_EQ(list.entries()[0].targetName, "C:\\DATA\\CUST.DBF");
  EXPECT_EQ(list.entries()[2].temporaryName, "/data/sub/k8Tmp003.dbf");
  EXPECT_EQ(TakeWarnings(), "");
}

struct RefusalCase {
  const char* target;
  const char* message;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one ReplaceListTest has.
class ReplaceListRefusalTest : public ReplaceListTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ReplaceListRefusalTest, RefusesWithItsMessageAndKeepsTheCount) {
  k8::ReplaceList list;
  std::string name;
  ASSERT_TRUE(list.Add(user_, "C:\\DATA\\A.DBF", &name));
  EXPECT_FALSE(list.Add(user_, GetParam().target, &name));
  EXPECT_EQ(TakeWarnings(), GetParam().message);
  EXPECT_EQ(list.entries().size(), 1u);
  // The refused target used up no number: A.DBF took 001, so B.DBF gets 002, not 003.
  ASSERT_TRUE(list.Add(user_, "C:\\DATA\\B.DBF", &name));
  EXPECT_EQ(name, "C:\\DATA\\k8Tmp002.DBF");
}

// C:CUST.DBF names a drive but no directory, so it is not a full path. In C:\DA.TA\CUST the dot
// belongs to the directory, so the file has no extension.
INSTANTIATE_TEST_SUITE_P(Targets, ReplaceListRefusalTest,
                         ::testing::Values(RefusalCase{"CUST.DBF", "Full path required."},
                                           RefusalCase{"C:CUST.DBF", "Full path required."},
                                           RefusalCase{"C:\\DATA\\CUST", "File extension required."},
                                           RefusalCase{"C:\\DA.TA\\CUST",
                                                       "File extension required."}));

TEST_F(ReplaceListTest, PutInPlaceMovesTheCompanionsThatExist) {
  k8::ReplaceList list;
  std::string orders, items;
  // ORDERS must be added first: its temporary name is then k8Tmp001, on which the companion files
  // below are named by hand.
  ASSERT_TRUE(list.Add(user_, Path("ORDERS.DBF"), &orders));
  ASSERT_TRUE(list.Add(user_, Path("ITEMS.DBF"), &items));
  // The old files.
  WriteBytes(Path("ORDERS.DBF"), BytesOf("old orders"));
  WriteBytes(Path("ORDERS.dbt"), BytesOf("old memo"));
  WriteBytes(Path("ORDERS.dbb"), BytesOf("old binary"));
  WriteBytes(Path("ITEMS.DBF"), BytesOf("old items"));
  // The rebuilt ones: ORDERS with both companions (named as the memo builder names them),
  // ITEMS without any.
  WriteBytes(orders, BytesOf("new orders"));
  WriteBytes(Path("k8Tmp001.DBT"), BytesOf("new memo"));
  // The lower-case extension differs from the temporary table's .DBF, yet the file must be found
  // and end up as ORDERS.DBB, in the case of the target's extension.
  WriteBytes(Path("k8Tmp001.dbb"), BytesOf("new binary"));
  WriteBytes(items, BytesOf("new items"));

  EXPECT_TRUE(list.PutInPlace());
  EXPECT_EQ(ReadBytes(Path("ORDERS.DBF")), BytesOf("new orders"));
  EXPECT_EQ(ReadBytes(Path("ORDERS.DBT")), BytesOf("new memo"));
  EXPECT_EQ(ReadBytes(Path("ORDERS.DBB")), BytesOf("new binary"));
  EXPECT_EQ(ReadBytes(Path("ITEMS.DBF")), BytesOf("new items"));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    left.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order. Comparing the full list also shows that no k8Tmp file is
  // left behind.
  std::sort(left.begin(), left.end());
  // The old companions named in another case are replaced, not kept beside the new ones.
  EXPECT_EQ(left, (std::vector<std::string>{"ITEMS.DBF", "ORDERS.DBB", "ORDERS.DBF",
                                            "ORDERS.DBT"}));
}

// Entries are renamed in the order of adding, and a failure ends the run without undoing earlier
// ones: A is already replaced, while C keeps both its old file and its waiting temporary one.
TEST_F(ReplaceListTest, PutInPlaceStopsAtAFailedRename) {
  k8::ReplaceList list;
  std::string first, second, third;
  ASSERT_TRUE(list.Add(user_, Path("A.DBF"), &first));
  ASSERT_TRUE(list.Add(user_, Path("B.DBF"), &second));
  ASSERT_TRUE(list.Add(user_, Path("C.DBF"), &third));
  WriteBytes(first, BytesOf("new a"));
  // No second temporary file: its rename fails.
  WriteBytes(third, BytesOf("new c"));
  WriteBytes(Path("C.DBF"), BytesOf("old c"));
  EXPECT_FALSE(list.PutInPlace());
  EXPECT_EQ(ReadBytes(Path("A.DBF")), BytesOf("new a"));
  EXPECT_EQ(ReadBytes(Path("C.DBF")), BytesOf("old c"));
  EXPECT_EQ(ReadBytes(third), BytesOf("new c"));
}

TEST_F(ReplaceListTest, DiscardDeletesTheTemporaryFiles) {
  k8::ReplaceList list;
  std::string first, second;
  ASSERT_TRUE(list.Add(user_, Path("A.DBF"), &first));
  ASSERT_TRUE(list.Add(user_, Path("B.NDX"), &second));
  WriteBytes(first, BytesOf("x"));
  WriteBytes(Path("A.DBF"), BytesOf("old a"));
  list.Discard();  // the second file never existed: ignored
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_EQ(ReadBytes(Path("A.DBF")), BytesOf("old a"));
}

struct WorkNameCase {
  k8::WorkFileTime time;
  const char* name;
};

class WorkFileNameTest : public ::testing::TestWithParam<WorkNameCase> {};

// The offsets hold the length at eight: the division leaves 388 to 431, two base 36 digits, and t
// runs from 10000000 to 33595999, five digits. July 4, 9:30:00.50: a = 10704 gives S and 411 =
// "FB", t = 19300050 gives "I0OHB".
TEST_P(WorkFileNameTest, EncodesDateAndTime) {
  EXPECT_EQ(k8::WorkFileNameFor(GetParam().time), GetParam().name);
}

// a = month*100 + day + 10000: letter a mod 26, then a div 26 in base 36; then
// t = (hour+10)*1000000 + minute*10000 + second*100 + hundredths in base 36; digits least
// significant first. March 15, 14:05:09.07: a = 10315 (T, 396 = "0B"), t = 24050907 = "RSHBE".
INSTANTIATE_TEST_SUITE_P(Moments, WorkFileNameTest,
                         ::testing::Values(WorkNameCase{{3, 15, 14, 5, 9, 7}, "T0BRSHBE"},
                                           WorkNameCase{{1, 1, 0, 0, 0, 0}, "NSAS1CY5"},
                                           WorkNameCase{{12, 31, 23, 59, 59, 99}, "ZZB7U20K"},
                                           WorkNameCase{{7, 4, 9, 30, 0, 50}, "SFBI0OHB"}));

int gTicks = 0;
k8::WorkFileTime SlowClock() {
  // Three readings of the same hundredth, then the next one.
  int hundredth = gTicks++ < 3 ? 7 : 8;
  return k8::WorkFileTime{3, 15, 14, 5, 9, hundredth};
}

TEST(UniqueWorkFileName, WaitsForTheClockWhenTheNameRepeats) {
  // A name left by an earlier test could equal the first one here and cost extra clock readings,
  // which would upset the tick count.
  k8::Storage().previousWorkName.clear();
  gTicks = 0;
  EXPECT_EQ(k8::UniqueWorkFileName(&SlowClock), "T0BRSHBE");
  EXPECT_EQ(k8::Storage().previousWorkName, "T0BRSHBE");
  // The first call took one reading. This one reads hundredth 7 twice more, which repeats the
  // previous name, and gets 8 on the fourth reading.
  std::string next = k8::UniqueWorkFileName(&SlowClock);
  EXPECT_EQ(next, k8::WorkFileNameFor({3, 15, 14, 5, 9, 8}));
  EXPECT_EQ(gTicks, 4);
}

TEST(UniqueWorkFileName, TwoNamesFromTheClockDiffer) {
  std::string first = k8::UniqueWorkFileName();
  std::string second = k8::UniqueWorkFileName();
  EXPECT_NE(first, second);
  EXPECT_EQ(first.size(), 8u);
}

}  // namespace
