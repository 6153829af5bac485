// The k8db shell as a user runs it: commands from arguments, a script file or standard input;
// rows as aligned text and CSV; changes, statements, transfer and index checks; the engine's
// messages on stderr with an exit code a script can test, and bad input leaving every file as
// it was.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "k8db.hpp"
#include "shell_run.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using k8test::ReadFile;
using k8test::ShellRun;
using k8test::WriteFile;

// Checks the k8db program from outside, by its output, messages, exit code and the files it
// leaves. SetUp builds a catalog of two customers and three orders through the engine in the
// test's process, and its session ends there, before the first run of the program. Each Shell()
// call is then a new process on those files, so a later call sees only what an earlier one stored,
// and many tests use a second run to prove a change. Expected counts and rows below rest on the
// data of SetUp.
class K8dbShellTest : public ::testing::Test {
 protected:
  // The order is fixed: tables are defined, the catalog is written, and only then is it opened
  // from its file to take rows. A failed assertion leaves SetUp at once, and googletest then skips
  // the test's body.
  void SetUp() override {
    auto session = k8db::Session::Open("MAKER");
    ASSERT_TRUE(session.ok());
    auto shop = session->CreateCatalog("shop", Catalog());
    ASSERT_TRUE(shop.ok()) << shop.error().message();
    auto customers = shop->Table("Customers", "CUST.DBF", "CUST");
    ASSERT_TRUE(customers.ok());
    ASSERT_TRUE(customers->Column("CUST_ID", K8Column_Numeric, 4).ok());
    ASSERT_TRUE(customers->Column("NAME", K8Column_Character, 20).ok());
    ASSERT_TRUE(customers->Column("CITY", K8Column_Character, 12).ok());
    ASSERT_TRUE(customers->PrimaryKey("CUST_ID").ok());
    ASSERT_TRUE(customers->Index("NAME").ok());
    auto orders = shop->Table("Orders", "ORDERS.DBF", "ORD");
    ASSERT_TRUE(orders.ok());
    ASSERT_TRUE(orders->Column("ORDER_ID", K8Column_Numeric, 6).ok());
    ASSERT_TRUE(orders->Column("CUST_ID", K8Column_Numeric, 4).ok());
    // The default of 0 lets later tests add an order without giving an AMOUNT.
    ASSERT_TRUE(orders->Column("AMOUNT", K8Column_Numeric, 8, 2, "0").ok());
    ASSERT_TRUE(orders->PrimaryKey("ORDER_ID").ok());
    // This key brings an index on CUST_ID with it, the second of Orders after the primary key's.
    // Its file is the ORD002.NDX that the index tests put back.
    ASSERT_TRUE(orders->ForeignKey("CUST_ID", "Customers", K8FK_UpdateCascade | K8FK_DeleteRestrict)
                    .ok());
    ASSERT_TRUE(shop->Write().ok());
    auto catalog = session->OpenCatalog("shop", Catalog());
    ASSERT_TRUE(catalog.ok()) << catalog.error().message();
    auto c = session->OpenTable("Customers");
    auto o = session->OpenTable("Orders");
    ASSERT_TRUE(c.ok() && o.ok());
    // Customers go in before orders, because the foreign key refuses an order whose customer does
    // not exist.
    ASSERT_TRUE(c->Add("CUST_ID = 1, NAME = ^Ada^, CITY = ^London^").ok());
    ASSERT_TRUE(c->Add("CUST_ID = 2, NAME = ^Blaise^, CITY = ^Paris^").ok());
    // Customer 1 has orders 10 and 11, customer 2 has order 12. The conditions in the tests, such
    // as ORDER_ID > 11, are cut to these numbers.
    ASSERT_TRUE(o->Add("ORDER_ID = 10, CUST_ID = 1, AMOUNT = 120.5").ok());
    ASSERT_TRUE(o->Add("ORDER_ID = 11, CUST_ID = 1, AMOUNT = 15").ok());
    ASSERT_TRUE(o->Add("ORDER_ID = 12, CUST_ID = 2, AMOUNT = 310").ok());
  }

  // The full path, for engine calls in the test's process. The program is given plain "shop.sc"
  // instead, which is the same file because it runs inside dir_.
  std::string Catalog() const { return dir_.file("shop.sc"); }

  // k8db with the arguments, in the catalog's folder.
  ShellRun Shell(const std::vector<std::string>& args, const std::string& input = "") {
    return k8test::RunK8db(dir_.path(), args, input);
  }

  k8test::TempDir dir_;
};

TEST_F(K8dbShellTest, ListsTablesAndColumnsAndShowsRowsAlignedOrAsCsv) {
  // Commands given with -c run in the order of the arguments and write to one stdout, so the
  // expected text is the three listings end to end.
  ShellRun run = Shell({"shop.sc", "-c", ".tables", "-c", ".columns Orders", "-c",
                   ".show Customers order NAME"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A column is as wide as its longest cell or heading: "Customers" has nine letters, so nine
  // dashes. Values are stripped of their padding, and numbers stand at the left too.
  EXPECT_EQ(run.out,
            "table      kind\n"
            "---------  ----\n"
            "Customers  base\n"
            "Orders     base\n"
            "column    type     width\n"
            "--------  -------  -----\n"
            "ORDER_ID  Numeric  6\n"
            "CUST_ID   Numeric  4\n"
            "AMOUNT    Numeric  8\n"
            "CUST_ID  NAME    CITY\n"
            "-------  ------  ------\n"
            "1        Ada     London\n"
            "2        Blaise  Paris\n");
  EXPECT_EQ(run.err, "");

  // Of the amounts 120.5, 15 and 310 only the first and last exceed 100. CSV lines end in CR LF,
  // unlike the aligned text, and amounts carry the column's two decimals.
  run = Shell({"--csv", "shop.sc", "-c", ".show Orders where ( AMOUNT > 100 )"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "ORDER_ID,CUST_ID,AMOUNT\r\n10,1,120.50\r\n12,2,310.00\r\n");
}

TEST_F(K8dbShellTest, ShowsARelationalExpressionWithAConditionAndAnOrder) {
  // The tables are joined on CUST_ID, the column they share, giving orders 10 and 11 to Ada and 12
  // to Blaise. The condition then drops order 10.
  ShellRun run = Shell({"shop.sc", "-c",
                   ".show ( Customers NJOIN Orders PROJECT ( NAME, ORDER_ID ) ) "
                   "where ( ORDER_ID > 10 ) order NAME"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "NAME    ORDER_ID\n"
            "------  --------\n"
            "Ada     11\n"
            "Blaise  12\n");
  // The derived table made for the command is gone again.
  run = Shell({"shop.sc", "-c", ".tables"});
  EXPECT_EQ(run.out.find("k8dbShow"), std::string::npos);
}

TEST_F(K8dbShellTest, ChangesRowsWithValuesExpressionsStatementsAndTransactions) {
  // One run is needed for the end of this list, since BEGIN WORK and ROLLBACK WORK must belong to
  // the same session as the row between them.
  ShellRun run = Shell({"shop.sc", "-c", ".add Customers CUST_ID = 3, NAME = ^Alan^, CITY = ^Leeds^",
                   "-c", ".update Customers ( CUST_ID = 3 ) CITY = ^Wilmslow^", "-c",
                   "UPDATE Orders RESTRICT ( CUST_ID = 1 ) SET ( AMOUNT = AMOUNT * 2 )", "-c",
                   ".delete Orders ( ORDER_ID = 12 )", "-c", "BEGIN WORK", "-c",
                   ".add Customers CUST_ID = 4, NAME = ^Gone^", "-c", "ROLLBACK WORK"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  run = Shell({"--csv", "shop.sc", "-c", ".show Customers", "-c", ".show Orders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Customer 3 shows the city of the update, not of the add. The amounts of customer 1 are
  // doubled, 120.5 to 241.00 and 15 to 30.00, order 12 is deleted, and customer 4 went with the
  // rollback.
  EXPECT_EQ(run.out,
            "CUST_ID,NAME,CITY\r\n1,Ada,London\r\n2,Blaise,Paris\r\n3,Alan,Wilmslow\r\n"
            "ORDER_ID,CUST_ID,AMOUNT\r\n10,1,241.00\r\n11,1,30.00\r\n");
}

TEST_F(K8dbShellTest, AScriptStopsAtTheFirstFailureWithTheEnginesMessage) {
  // The second command fails, as there is no customer 99. Customer 5 before it and customer 6
  // after it show where the script stopped.
  const std::string script =
      "-- a comment\n"
      ".add Customers CUST_ID = 5, NAME = ^First^\n"
      ".add Orders ORDER_ID = 20, CUST_ID = 99\n"
      ".add Customers CUST_ID = 6, NAME = ^Never^\n";
  WriteFile(dir_.file("script.k8"), script);
  for (bool fromStdin : {false, true}) {
    SCOPED_TRACE(fromStdin ? "stdin" : "file");
    if (fromStdin) {
      // The first pass left customer 5 behind. Adding it again would break the primary key and
      // stop the script one command too early, with another message.
      ASSERT_EQ(Shell({"shop.sc", "-c", ".delete Customers ( CUST_ID = 5 )"}).exitCode, 0);
    }
    ShellRun run = fromStdin ? Shell({"shop.sc"}, script) : Shell({"shop.sc", "-f", "script.k8"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("does not have a linked row in table \"Customers\""), std::string::npos)
        << run.err;
    ShellRun rows = Shell({"--csv", "shop.sc", "-c", ".show Customers where ( CUST_ID > 4 )"});
    // The condition covers both 5 and 6. Customer 5 stays, so a failure does not undo the commands
    // before it, and 6 was never added. CITY was not given and comes out empty.
    EXPECT_EQ(rows.out, "CUST_ID,NAME,CITY\r\n5,First,\r\n");
  }
}

// The arguments include the catalog's name, so that a case can also name a file that is no catalog
// or does not exist.
struct BadInput {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  const char* message;  // part of what the engine says
  // When set, ORDERS.DBF is cut short before the run.
  bool damageTable;
};

class K8dbBadInputTest : public K8dbShellTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(K8dbBadInputTest, ReportsOnStderrFailsAndChangesNothing) {
  const BadInput& bad = GetParam();
  WriteFile(dir_.file("notes.sc"), "this is not a catalog\r\n");
  if (bad.damageTable) {
    std::string dbf = ReadFile(dir_.file("ORDERS.DBF"));
    // A DBF file starts with a 32-byte header followed by 32 bytes for each column, so 40 bytes
    // end inside the description of the first of three columns.
    WriteFile(dir_.file("ORDERS.DBF"), dbf.substr(0, 40));
  }
  // Taken after the damage, so a cut table must also stay exactly as it was cut.
  auto before = k8test::FolderSnapshot(dir_.path());
  ShellRun run = Shell(bad.args);
  EXPECT_EQ(run.exitCode, bad.exitCode) << run.err;
  EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("MessageBox"), std::string::npos) << run.err;
  auto after = k8test::FolderSnapshot(dir_.path());
  for (const auto& [name, bytes] : before) {
    if (name == "stdin.txt") continue;
    // The count comes first because after[name] would insert an empty entry for a missing file,
    // and that would equal a file that was empty before.
    EXPECT_TRUE(after.count(name) && after[name] == bytes) << name << " changed";
  }
  // The loop above finds files that changed or vanished. This one goes the other way, for files
  // the failed run left behind.
  for (const auto& [name, bytes] : after) EXPECT_TRUE(before.count(name)) << name << " appeared";
}

// The cases show two exit codes: 2 when the catalog itself cannot be opened, 1 when it opens and a
// command fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, K8dbBadInputTest,
    ::testing::Values(
        BadInput{"NotACatalog", {"notes.sc", "-c", ".tables"}, 2, "is not a catalog", false},
        BadInput{"NoSuchFile", {"missing.sc"}, 2, "no catalog file", false},
        BadInput{"WrongExpression",
                 {"shop.sc", "-c", ".show ( Customers NJOIN Nobody )"}, 1,
                 "Table Name \"Nobody\" in relational expression does not exist.", false},
        BadInput{"WrongCondition",
                 {"shop.sc", "-c", ".delete Orders ( AMOUNTS > 1 )"}, 1,
                 "column \"AMOUNTS\" does not exist", false},
        BadInput{"WrongStatement", {"shop.sc", "-c", "SELECT * FROM Orders"}, 1,
                 "\"SELECT\" is not a valid database command.", false},
        BadInput{"DamagedTable", {"shop.sc", "-c", ".show Orders"}, 1,
                 "A fatal database error 1001 has occurred.", true}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST_F(K8dbShellTest, CheckFindsIndexesThatLostARow) {
  ShellRun run = Shell({"shop.sc", "-c", ".check Orders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Orders: 3 rows, 2 indexes checked, 0 faults\n");
  // A row added while an index file is put back as it was: that index lacks it.
  const std::vector<std::string> indexes = {"ORD002.NDX"};
  std::map<std::string, std::string> saved;
  // The copies must be taken before the row is added. They are put back only after that run has
  // ended, so the program no longer has the files open.
  for (const std::string& name : indexes) saved[name] = ReadFile(dir_.file(name));
  ASSERT_EQ(Shell({"shop.sc", "-c", ".add Orders ORDER_ID = 13, CUST_ID = 2"}).exitCode, 0);
  for (const std::string& name : indexes) WriteFile(dir_.file(name), saved[name]);
  run = Shell({"shop.sc", "-c", ".check Orders"});
  EXPECT_EQ(run.exitCode, 1);
  // The primary key's index was not put back and holds all four rows, so only the one on CUST_ID
  // counts as a fault.
  EXPECT_EQ(run.out, "Orders: 4 rows, 2 indexes checked, 1 fault\n");
  EXPECT_NE(run.err.find("index CUST_ID: 3 entries for 4 rows"), std::string::npos) << run.err;
}

TEST_F(K8dbShellTest, ReindexMendsAnIndexAndPackDropsDeletedRows) {
  // An index that lost a row, as above, is rebuilt from the table.
  const std::string saved = ReadFile(dir_.file("ORD002.NDX"));
  ASSERT_EQ(Shell({"shop.sc", "-c", ".add Orders ORDER_ID = 13, CUST_ID = 2"}).exitCode, 0);
  WriteFile(dir_.file("ORD002.NDX"), saved);
  // The check follows in the same run, so exit code 0 covers both the rebuilding and its result.
  ShellRun run = Shell({"shop.sc", "-c", ".reindex Orders", "-c", ".check Orders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Orders: 4 rows, 2 indexes checked, 0 faults\n");
  // Deleted rows stay in the file until it is packed.
  ASSERT_EQ(Shell({"shop.sc", "-c", ".delete Orders ( ORDER_ID > 11 )"}).exitCode, 0);
  run = Shell({"shop.sc", "-c", ".check Orders"});
  EXPECT_NE(run.out.find("the file holds 4 records"), std::string::npos) << run.out;
  run = Shell({"shop.sc", "-c", ".pack Orders", "-c", ".check Orders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The whole output is compared, so the line about records in the file must be gone as well.
  EXPECT_EQ(run.out, "Orders: 2 rows, 2 indexes checked, 0 faults\n");
  // Without a table's name .pack is refused.
  EXPECT_EQ(Shell({"shop.sc", "-c", ".pack"}).exitCode, 1);
}

TEST_F(K8dbShellTest, ExportsAndImportsDelimitedFiles) {
  ShellRun run = Shell({"shop.sc", "-c", ".export Orders orders.txt ,"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string exported = ReadFile(dir_.file("orders.txt"));
  EXPECT_NE(exported.find("10"), std::string::npos) << exported;
  EXPECT_NE(exported.find("310.00"), std::string::npos) << exported;
  // Every order number is above 0, so this empties the table and the import cannot collide with
  // rows already there.
  ASSERT_EQ(Shell({"shop.sc", "-c", ".delete Orders ( ORDER_ID > 0 )"}).exitCode, 0);
  run = Shell({"shop.sc", "-c", ".import Orders orders.txt ,", "-c", ".check Orders"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The three deleted records stay in the file until it is packed.
  EXPECT_EQ(run.out,
            "Orders: 3 rows, 2 indexes checked, 0 faults\n"
            "Orders: the file holds 6 records: deleted rows (.pack Orders), or rows that no index "
            "holds\n");
  run = Shell({"shop.sc", "-c", ".import Orders orders.txt 99999"});
  EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
