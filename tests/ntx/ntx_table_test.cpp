// Tables of the NTX formats (0x0202 dBase III and 0x0205 dBase IV data files) through the
// exports as callers use them: the catalog opening builds their NTX files, cursors walk and seek
// in index order, row changes keep every index, a rolled-back transaction leaves the files as
// they were; the files then pass the independent reader's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ntx_fixture.h"
#include "rowchanges_fixture.h"

namespace {

using k8test::Rows;

class NtxTableTest : public k8test::RowChangeTest, public ::testing::WithParamInterface<uint16_t> {
 protected:
  void SetUp() override {
    RowChangeTest::SetUp();
    format_ = GetParam();
    MakeShop(k8test::kUpdateCascades | k8test::kDeleteRefused,
             k8test::kUpdateCascades | k8test::kDeleteCascades);
    AddShopRows();
  }

  // Every NTX file of the directory passes the reader's checks and holds one entry per record
  // of its table.
  void ExpectSoundFiles() {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.path().extension() != ".NTX") continue;
      ++files;
      std::string name = entry.path().filename().string();
      k8test::NtxWalk walk = k8test::WalkNtx(k8test::NtxImage::Read(entry.path().string()));
      EXPECT_EQ(walk.problem, "") << name;
      K8TABLE table = name.starts_with("TYPE")   ? types_
                      : name.starts_with("PEOP") ? people_
                                                 : orders_;
      int32_t records = 0;
      ASSERT_EQ(DB_GETNUMROWS(user_, table, &records), 1);
      EXPECT_GE(walk.entries.size(), static_cast<size_t>(records)) << name;
    }
    EXPECT_EQ(files, 5);  // Types, People (key and NAME), Orders (key and foreign key)
  }
};

TEST_P(NtxTableTest, RowsAreWalkedSoughtAndChangedThroughTheNtxIndexes) {
  EXPECT_FALSE(std::filesystem::exists(Path("PEOP001.NDX")));
  ASSERT_EQ(DB_SETORDER(user_, people_, "NAME"), 1) << Joined(TakeMessages());
  Add(people_, "ID = ^P5^, NAME = ^Abe^, AGE = 60, TYPE_ID = ^MAIL^");
  EXPECT_EQ(AllRows(people_, {"NAME", "ID"}),
            (Rows{{"Abe", "P5"}, {"Ann", "P1"}, {"Bob", "P2"}, {"Cy", "P3"}, {"Di", "P4"}}));
  GoTo(people_, "( ID = ^P1^ )");
  ASSERT_EQ(DB_UPDATEROW(user_, people_, "NAME = ^Zoe^"), 1) << Joined(TakeMessages());
  GoTo(people_, "( NAME = ^Di^ )");  // Di has no orders
  uint8_t deleted = 0;
  ASSERT_EQ(DB_DELETEROW(user_, people_, &deleted), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"NAME"}), (Rows{{"Abe"}, {"Bob"}, {"Cy"}, {"Zoe"}}));
  uint8_t found = 0;
  ASSERT_EQ(DB_GETLASTROW(user_, people_, &found), 1);
  EXPECT_EQ(Text(people_, "NAME"), "Zoe");
  ASSERT_EQ(DB_GETPREVROW(user_, people_, &found), 1);
  EXPECT_EQ(Text(people_, "NAME"), "Cy");
  // The primary key's order, a character key over a character and a numeric column.
  Add(orders_, "ID = ^P2^, LINE = 3, AMOUNT = 1");
  EXPECT_EQ(AllRows(orders_, {"ID", "LINE"}),
            (Rows{{"P1", "1"}, {"P1", "2"}, {"P2", "3"}, {"P3", "1"}}));
  // Key changes cascade through the indexes of both tables.
  GoTo(types_, "( TYPE_ID = ^MAIL^ )");
  ASSERT_EQ(DB_UPDATEROW(user_, types_, "TYPE_ID = ^POST^"), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(types_, {"TYPE_ID"}), (Rows{{"FTP"}, {"POST"}, {"WEB"}}));
  ExpectSoundFiles();
}

TEST_P(NtxTableTest, RolledBackChangesLeaveTheNtxFilesAsTheyWere) {
  const k8test::FileBytes before = TableFiles();
  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  for (int i = 10; i < 70; ++i) {
    Add(people_, "ID = ^Q" + std::to_string(i) + "^, NAME = ^N" + std::to_string(99 - i) +
                     "^, TYPE_ID = ^WEB^");
  }
  GoTo(people_, "( ID = ^P2^ )");
  ASSERT_EQ(DB_UPDATEROW(user_, people_, "NAME = ^Zed^"), 1) << Joined(TakeMessages());
  ASSERT_EQ(DB_SETORDER(user_, people_, "NAME"), 1) << Joined(TakeMessages());
  Rows inside = AllRows(people_, {"NAME"});
  ASSERT_EQ(inside.size(), 64u);
  EXPECT_EQ(inside.front(), (k8test::Row{"Ann"}));
  EXPECT_EQ(inside.back(), (k8test::Row{"Zed"}));
  ASSERT_EQ(DB_ROLLBACKWORK(user_), 1);
  EXPECT_EQ(TableFiles(), before);
  EXPECT_EQ(AllRows(people_, {"NAME"}), (Rows{{"Ann"}, {"Bob"}, {"Cy"}, {"Di"}}));

  ASSERT_EQ(DB_BEGINWORK(user_), 1);
  Add(people_, "ID = ^P9^, NAME = ^Bea^, TYPE_ID = ^WEB^");
  ASSERT_EQ(DB_COMMITWORK(user_), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(people_, {"NAME"}), (Rows{{"Ann"}, {"Bea"}, {"Bob"}, {"Cy"}, {"Di"}}));
  ExpectSoundFiles();
}

INSTANTIATE_TEST_SUITE_P(Formats, NtxTableTest,
                         ::testing::Values(K8Format_dBase3 | K8Format_NTX,
                                           K8Format_dBase4 | K8Format_NTX),
                         [](const auto& info) {
                           return info.param == (K8Format_dBase3 | K8Format_NTX)
                                      ? std::string("DBase3")
                                      : std::string("DBase4");
                         });

}  // namespace
