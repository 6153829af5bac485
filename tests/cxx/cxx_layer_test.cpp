// k8db.hpp as a program uses it: its objects release what they hold, failures carry the
// engine's messages, rows come in range-for in the table's order.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "k8db.hpp"
#include "temp_dir.h"

namespace {

// Handles of different kinds are separate types, so passing a user handle where a table handle is
// expected fails to compile.
static_assert(!std::is_convertible_v<k8db::UserHandle, k8db::TableHandle>);
// Constructibility covers explicit conversion too, so a cast cannot turn a catalog handle into a
// table handle either.
static_assert(!std::is_constructible_v<k8db::TableHandle, k8db::CatalogHandle>);
static_assert(!std::is_convertible_v<uint16_t, k8db::TableHandle>);
// These objects release what they hold in their destructors, so a copy would release the same
// table or end the same transaction twice.
static_assert(!std::is_copy_constructible_v<k8db::Table>);
static_assert(!std::is_copy_constructible_v<k8db::Transaction>);

class CxxLayerTest : public ::testing::Test {
 protected:
  // Writes the "shop" catalog to its file. The definition objects are local and gone when SetUp
  // returns, so the tests work from what was written and open the catalog again by name and file.
  void SetUp() override {
    auto session = k8db::Session::Open("CXX");
    ASSERT_TRUE(session.ok()) << session.error().message();
    session_.emplace(std::move(session).value());
    auto shop = session_->CreateCatalog("shop", File());
    ASSERT_TRUE(shop.ok()) << shop.error().message();
    auto people = shop->Table("People", "PEOPLE.DBF", "PEO");
    ASSERT_TRUE(people.ok()) << people.error().message();
    ASSERT_TRUE(people->Column("ID", K8Column_Numeric, 4).ok());
    ASSERT_TRUE(people->Column("NAME", K8Column_Character, 20).ok());
    ASSERT_TRUE(people->PrimaryKey("ID").ok());
    ASSERT_TRUE(people->Index("NAME").ok());
    ASSERT_TRUE(shop->Write().ok());
  }

  std::string File() const { return dir_.file("shop.sc"); }

  std::vector<std::string> Names(k8db::Table& table) {
    std::vector<std::string> names;
    for (k8db::Row row : table.All()) names.push_back(row["NAME"]);
    return names;
  }

  k8test::TempDir dir_;
  // Session::Open returns a result that may be a failure, so the session is moved in after the
  // check. Declared after dir_, it is destroyed before the directory.
  std::optional<k8db::Session> session_;
};

TEST_F(CxxLayerTest, RowsComeInTheTablesOrderAndByCondition) {
  // The catalog object has to stay in scope although little else uses it, because its destruction
  // unloads the catalog and its tables become unknown.
  auto catalog = session_->OpenCatalog("shop", File());
  ASSERT_TRUE(catalog.ok()) << catalog.error().message();
  auto people = session_->OpenTable("People");
  ASSERT_TRUE(people.ok());
  // The ids are added as 2, 1, 3, and sorting by name gives the ids 1, 3, 2. The expected list
  // therefore matches neither the order of entry nor the key order.
  ASSERT_TRUE(people->Add("ID = 2, NAME = ^Grace^").ok());
  ASSERT_TRUE(people->Add("ID = 1, NAME = ^Ada^").ok());
  ASSERT_TRUE(people->Add("ID = 3, NAME = ^Edsger^").ok());
  ASSERT_TRUE(people->SetOrder("NAME").ok());
  EXPECT_EQ(Names(*people), (std::vector<std::string>{"Ada", "Edsger", "Grace"}));
  std::vector<std::string> found;
  // The condition keeps the order set above: of ids 2 and 3, Edsger (3) comes before Grace (2).
  for (k8db::Row row : people->Where("( ID > 1 )")) found.push_back(row["NAME"]);
  EXPECT_EQ(found, (std::vector<std::string>{"Edsger", "Grace"}));
  auto columns = people->Columns();
  ASSERT_TRUE(columns.ok());
  ASSERT_EQ(columns->size(), 2u);
  EXPECT_EQ((*columns)[1].name, "NAME");
  EXPECT_EQ((*columns)[1].type, K8Column_Character);
  EXPECT_EQ((*columns)[1].width, 20);
  for (k8db::Row row : people->Where("( NAME = ^Ada^ )")) {
    auto id = row.Integer("ID");
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(*id, 1);
  }
}

TEST_F(CxxLayerTest, FailuresCarryTheEnginesMessages) {
  auto catalog = session_->OpenCatalog("shop", File());
  ASSERT_TRUE(catalog.ok());
  auto missing = session_->OpenTable("Nobody");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().messages(),
            std::vector<std::string>{
                "The table \"Nobody\" does not exist in any of the opened catalogs."});

  auto people = session_->OpenTable("People");
  ASSERT_TRUE(people.ok());
  ASSERT_TRUE(people->Add("ID = 1, NAME = ^Ada^").ok());
  k8db::Status twice = people->Add("ID = 1, NAME = ^Again^");
  ASSERT_FALSE(twice.ok());
  // The key value is shown padded to the column's width of 4, which puts three spaces before the
  // 1.
  EXPECT_EQ(twice.error().messages().front(), "Primary Key value \"   1\" is not unique.");
  // A later success starts with no messages of its own.
  EXPECT_TRUE(people->Add("ID = 2, NAME = ^Bea^").ok());
  k8db::Status bad = people->Add("NOSUCH = 1");
  ASSERT_FALSE(bad.ok());
  // This failure must report its own cause and not repeat the duplicate key message of the earlier
  // call.
  EXPECT_EQ(bad.error().message().find("not unique"), std::string::npos);
}

TEST_F(CxxLayerTest, ATransactionRollsBackUnlessCommitted) {
  auto catalog = session_->OpenCatalog("shop", File());
  ASSERT_TRUE(catalog.ok());
  auto people = session_->OpenTable("People");
  ASSERT_TRUE(people.ok());
  {
    // The block ends without a Commit, so the destructor of work rolls the added row back. The
    // table was opened outside the block and stays usable.
    auto work = session_->Begin();
    ASSERT_TRUE(work.ok()) << work.error().message();
    ASSERT_TRUE(people->Add("ID = 1, NAME = ^Gone^").ok());
  }
  EXPECT_TRUE(Names(*people).empty());
  {
    auto work = session_->Begin();
    ASSERT_TRUE(work.ok());
    ASSERT_TRUE(people->Add("ID = 2, NAME = ^Kept^").ok());
    // After a commit the destructor has nothing to undo. The row stays, and the last check shows
    // that no transaction is left open.
    ASSERT_TRUE(work->Commit().ok());
  }
  EXPECT_EQ(Names(*people), (std::vector<std::string>{"Kept"}));
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(session_->handle().get()), 0);
}

TEST_F(CxxLayerTest, TablesAndCatalogsAreReleasedWhenTheyGo) {
  // Declared outside the blocks so that the handle value can still be tried after the Table that
  // owned it is gone.
  k8db::TableHandle closed;
  {
    auto catalog = session_->OpenCatalog("shop", File());
    ASSERT_TRUE(catalog.ok());
    {
      auto people = session_->OpenTable("People");
      ASSERT_TRUE(people.ok());
      closed = people->handle();
    }
    // The next call is expected to fail, so error handling is switched off for it. The warnings
    // are cleared and handling is switched on again before the session is used further.
    DB_ENABLEERRORHANDLING(session_->handle().get(), 0);
    uint8_t found = 0;
    EXPECT_EQ(DB_GETFIRSTROW(session_->handle().get(), closed.get(), &found), 0);
    DB_CLEARWARNINGS(session_->handle().get());
    DB_ENABLEERRORHANDLING(session_->handle().get(), 1);
  }
  // The catalog was unloaded: its tables are unknown, and it can be opened again.
  EXPECT_FALSE(session_->OpenTable("People").ok());
  auto again = session_->OpenCatalog("shop", File());
  EXPECT_TRUE(again.ok()) << again.error().message();
}

}  // namespace
