// Indexes added to a loaded catalog with DB_CREATEINDEX get their files built from the rows,
// whatever file lies at their number: one left by an index a past session made, or one that
// belonged to another index before the numbers moved up after a DB_DROPINDEX.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "k8db.hpp"
#include "temp_dir.h"

namespace {

class CreatedIndexFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto session = k8db::Session::Open("MAKER");
    ASSERT_TRUE(session.ok());
    auto shop = session->CreateCatalog("SHOP", Catalog());
    ASSERT_TRUE(shop.ok());
    auto parts = shop->Table("Parts", "PARTS.DBF", "PRT");
    ASSERT_TRUE(parts.ok());
    ASSERT_TRUE(parts->Column("ID", K8Column_Numeric, 4).ok());
    ASSERT_TRUE(parts->Column("NAME", K8Column_Character, 10).ok());
    ASSERT_TRUE(parts->Column("CITY", K8Column_Character, 10).ok());
    ASSERT_TRUE(parts->PrimaryKey("ID").ok());
    ASSERT_TRUE(shop->Write().ok());
    Add({"ID = 1, NAME = ^Bolt^, CITY = ^Paris^"});
  }

  std::string Catalog() const { return dir_.file("SHOP.SC"); }

  // Rows added in a session of their own.
  void Add(const std::vector<std::string>& rows) {
    auto session = k8db::Session::Open("ADDER");
    ASSERT_TRUE(session.ok());
    auto catalog = session->OpenCatalog("SHOP", Catalog());
    ASSERT_TRUE(catalog.ok()) << catalog.error().message();
    auto parts = session->OpenTable("Parts");
    ASSERT_TRUE(parts.ok());
    for (const std::string& row : rows) ASSERT_TRUE(parts->Add(row).ok()) << row;
  }

  static bool CreateIndex(const k8db::Session& session, const char* name, const char* columns) {
    return DB_CREATEINDEX(session.handle().get(), "SHOP", "Parts", name, columns) == 1;
  }

  // The names of the rows in the order of the index on columns.
  static std::vector<std::string> NamesInOrder(k8db::Session& session, const char* columns) {
    std::vector<std::string> names;
    auto parts = session.OpenTable("Parts");
    if (!parts.ok() || !parts->SetOrder(columns).ok()) return {"(no such order)"};
    for (k8db::Row row : parts->All()) names.push_back(row["NAME"]);
    return names;
  }

  k8test::TempDir dir_;
};

TEST_F(CreatedIndexFilesTest, AnIndexMadeAgainInALaterSessionHoldsTheRowsAddedMeanwhile) {
  {
    auto session = k8db::Session::Open("FIRST");
    ASSERT_TRUE(session.ok());
    auto catalog = session->OpenCatalog("SHOP", Catalog());
    ASSERT_TRUE(catalog.ok());
    ASSERT_TRUE(CreateIndex(*session, "BYNM", "NAME"));
    EXPECT_EQ(NamesInOrder(*session, "NAME"), (std::vector<std::string>{"Bolt"}));
  }
  // The catalog file does not hold that index: these rows never reach its file.
  Add({"ID = 2, NAME = ^Axle^, CITY = ^Rome^", "ID = 3, NAME = ^Cog^, CITY = ^Oslo^"});
  auto session = k8db::Session::Open("THIRD");
  ASSERT_TRUE(session.ok());
  auto catalog = session->OpenCatalog("SHOP", Catalog());
  ASSERT_TRUE(catalog.ok());
  ASSERT_TRUE(CreateIndex(*session, "BYNM", "NAME"));
  EXPECT_EQ(NamesInOrder(*session, "NAME"),
            (std::vector<std::string>{"Axle", "Bolt", "Cog"}));
}

TEST_F(CreatedIndexFilesTest, AnIndexNumberedWhereAnotherIndexsFileLiesGetsItsOwn) {
  Add({"ID = 2, NAME = ^Axle^, CITY = ^Rome^", "ID = 3, NAME = ^Cog^, CITY = ^Oslo^"});
  auto session = k8db::Session::Open("ONLY");
  ASSERT_TRUE(session.ok());
  auto catalog = session->OpenCatalog("SHOP", Catalog());
  ASSERT_TRUE(catalog.ok());
  // Index 2 on NAME, index 3 on CITY, both built; then 2 dropped, so CITY becomes 2 and the
  // new index on NAME + CITY takes number 3, where the CITY index's file lies.
  ASSERT_TRUE(CreateIndex(*session, "BYNM", "NAME"));
  ASSERT_TRUE(CreateIndex(*session, "BYCT", "CITY"));
  EXPECT_EQ(NamesInOrder(*session, "CITY"),
            (std::vector<std::string>{"Cog", "Bolt", "Axle"}));
  ASSERT_EQ(DB_DROPINDEX(session->handle().get(), "SHOP", "Parts", "BYNM"), 1);
  ASSERT_TRUE(CreateIndex(*session, "BYNC", "NAME + CITY"));
  EXPECT_EQ(NamesInOrder(*session, "NAME + CITY"),
            (std::vector<std::string>{"Axle", "Bolt", "Cog"}));
  EXPECT_EQ(NamesInOrder(*session, "CITY"),
            (std::vector<std::string>{"Cog", "Bolt", "Axle"}));
}

}  // namespace
