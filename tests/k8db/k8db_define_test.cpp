// A catalog made from the shell alone: tables, columns of every type, keys, indexes and a derived
// table defined with k8db's commands, written, and then used through the engine's own calls to
// see that each definition took (types, widths, defaults, the foreign key's rules, the index
// kinds). Bad definitions get the shell's or the engine's message and leave no file behind;
// .check finds a broken index of any column count; session indexes come and go.
#include <filesystem>
#include <ostream>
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

// Runs the k8db program on scripts in a temporary folder, then judges the result through engine
// calls in the test's own process, the files on disk or further shell runs. Tests that need a
// working catalog call Define() first, which runs this script, and go on from the files it leaves.
// The bad definitions bring scripts of their own and compare the folder before and after. Each
// Shell() call is a process of its own, so one call hands its work to the next only through files
// in dir_.
constexpr const char* kDefinition =
    ".create shop.sc\n"
    ".table Parts PARTS.DBF PRT\n"
    ".column Parts ID numeric 6\n"
    ".column Parts MAKER character 10\n"
    ".column Parts MODEL character 10 default none yet\n"
    ".column Parts SIZE numeric 5 1\n"
    ".column Parts ADDED date\n"
    ".primary Parts ID\n"
    ".index Parts MAKER + MODEL + SIZE\n"
    ".table Uses USES.DBF USE dbase3 ntx\n"
    ".column Uses USE_ID autokey 6\n"
    ".column Uses ID numeric 6\n"
    ".column Uses OK logical\n"
    ".column Uses NOTE memo\n"
    ".column Uses PICTURE binary\n"
    ".primary Uses USE_ID\n"
    ".foreign Uses ID references Parts update cascade delete restrict\n"
    ".derived Big Parts RESTRICT ( SIZE > 10 )\n"
    ".write\n"
    ".add Parts ID = 1, MAKER = ^Acme^, SIZE = 12.5\n"
    ".add Parts ID = 2, MAKER = ^Bolt^, MODEL = ^X^, SIZE = 3\n"
    ".add Uses ID = 1, OK = T\n";

class K8dbDefineTest : public ::testing::Test {
 protected:
  ShellRun Shell(const std::vector<std::string>& args, const std::string& input = "") {
    return k8test::RunK8db(dir_.path(), args, input);
  }
  // No catalog is named in the arguments because the script begins with .create. The run is
  // returned unchecked, so a caller must assert exit code 0 before it relies on the files. The
  // script's name can be relative because RunK8db changes to dir_ first.
  ShellRun Define() {
    WriteFile(dir_.file("define.k8"), kDefinition);
    return Shell({"-f", "define.k8"});
  }

  k8test::TempDir dir_;
};

// Wanted columns are matched to the table's by position, so a list must keep the order of the
// .column lines in kDefinition.
struct ColumnWant {
  const char* name;
  K8ColumnType type;
  int width;  // the width the definition gave; 0 for types whose width is the engine's
};

TEST_F(K8dbDefineTest, DefinesACatalogThatTheEngineOpensAsDefined) {
  ShellRun run = Define();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // The process that made the definition has ended by now, so what this session sees was read from
  // the files it wrote.
  auto session = k8db::Session::Open("CHECKER");
  ASSERT_TRUE(session.ok());
  auto catalog = session->OpenCatalog("shop", dir_.file("shop.sc"));
  ASSERT_TRUE(catalog.ok()) << catalog.error().message();
  const std::vector<std::pair<const char*, std::vector<ColumnWant>>> tables = {
      {"Parts",
       {{"ID", K8Column_Numeric, 6},
        {"MAKER", K8Column_Character, 10},
        {"MODEL", K8Column_Character, 10},
        {"SIZE", K8Column_Numeric, 5},
        {"ADDED", K8Column_Date, 0}}},
      {"Uses",
       {{"USE_ID", K8Column_AutoKey, 6},
        {"ID", K8Column_Numeric, 6},
        {"OK", K8Column_Logical, 0},
        {"NOTE", K8Column_Memo, 0},
        {"PICTURE", K8Column_Binary, 0}}}};
  for (const auto& [name, want] : tables) {
    SCOPED_TRACE(name);
    auto table = session->OpenTable(name);
    ASSERT_TRUE(table.ok()) << table.error().message();
    auto columns = table->Columns();
    ASSERT_TRUE(columns.ok());
    // Must stop the test on a mismatch: the loop below indexes the table's columns up to
    // want.size().
    ASSERT_EQ(columns->size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ((*columns)[i].name, want[i].name);
      EXPECT_EQ((*columns)[i].type, want[i].type) << want[i].name;
      // A width of 0 skips the comparison, as for ADDED, OK, NOTE and PICTURE.
      if (want[i].width) {
        EXPECT_EQ((*columns)[i].width, want[i].width) << want[i].name;
      }
    }
  }
  // The default holds the rest of the line, blanks included; decimals as given.
  auto parts = session->OpenTable("Parts");
  ASSERT_TRUE(parts.ok());
  char defaultValue[K8Size_Name] = {};
  // Column positions count from 1: ID is 1, MAKER 2, MODEL 3, and SIZE is the 4 asked for further
  // down, whose one decimal comes from "numeric 5 1".
  ASSERT_TRUE(DB_GETDEFAULT_POS(session->handle().get(), parts->handle().get(), 3, defaultValue));
  EXPECT_STREQ(defaultValue, "none yet");
  K8TDEF partsDefinition = DB_K8TABLEHANDLE("Parts");
  ASSERT_NE(partsDefinition, 0);
  EXPECT_EQ(DB_K8COLDECIMALS(partsDefinition, 4), 1);
  int16_t kind = 0;
  ASSERT_TRUE(DB_TABLETYPE(session->handle().get(), "Big", &kind));
  EXPECT_EQ(kind, K8Table_Derived);
  // The three-column index is there to order by; the formats gave their files.
  EXPECT_TRUE(parts->SetOrder("MAKER + MODEL + SIZE").ok());
  // The cast is needed where char is signed: 0x83 would then be -125 and never equal 0x83u. If the
  // file were missing, ReadFile would give an empty string, whose [0] is a zero character, so the
  // check would fail without reading out of range.
  EXPECT_EQ(static_cast<unsigned char>(ReadFile(dir_.file("USES.DBF"))[0]), 0x83u)
      << "dBase III with a memo file";
  // An index file is named by the table's prefix, a three-digit number and the format's extension.
  // The primary key of Parts has number 1, so the three-column index is 002. Parts names no format
  // and gets NDX, while Uses asks for ntx.
  EXPECT_TRUE(fs::exists(dir_.file("PRT002.NDX")));
  EXPECT_TRUE(fs::exists(dir_.file("USE001.NTX")));
  EXPECT_FALSE(fs::exists(dir_.file("USE001.NDX")));
  // The foreign key's rules: an update of the parent's key reaches the child, a deletion of a
  // parent with children is refused.
  ASSERT_TRUE(parts->UpdateWhere("( ID = 1 )", "ID = 7").ok());
  auto uses = session->OpenTable("Uses");
  ASSERT_TRUE(uses.ok());
  std::vector<std::string> ids;
  for (k8db::Row row : uses->All()) ids.push_back(row["ID"]);
  // The child row was added with ID 1 and now follows its parent to 7. The text is padded on the
  // left to the column's width of 6, hence five blanks.
  EXPECT_EQ(ids, std::vector<std::string>{"     7"});
  // Parent 7 has a child only because the update above cascaded, so this step depends on that one.
  // Part 2 would not do here, as no row of Uses refers to it.
  k8db::Status refused = parts->DeleteWhere("( ID = 7 )");
  EXPECT_FALSE(refused.ok());
}

// The name becomes the end of the test's name, so googletest needs it to be unique and free of
// blanks and punctuation.
struct BadDefinition {
  const char* name;
  const char* script;
  const char* message;  // part of stderr
};

// Googletest finds this by the argument's type when it prints a parameter, so it has to stay in
// the namespace of BadDefinition. Without it a failure would show the struct's raw bytes.
void PrintTo(const BadDefinition& bad, std::ostream* os) { *os << bad.name; }

// Takes over dir_ and Shell() but does not run Define(), so each case starts without a catalog.
class K8dbBadDefinitionTest : public K8dbDefineTest,
                              public ::testing::WithParamInterface<BadDefinition> {};

TEST_P(K8dbBadDefinitionTest, FailsWithTheReasonAndLeavesNoFile) {
  const BadDefinition& bad = GetParam();
  // Only the FileExists case names this file, but it lies there in every case, so the snapshots
  // also show that no script touches it.
  WriteFile(dir_.file("keep.sc"), "someone's file\r\n");
  WriteFile(dir_.file("bad.k8"), bad.script);
  // Taken after both input files are written, so that they count as already there. RunK8db removes
  // its three redirection files before it returns, which lets the two maps be compared whole: a
  // new file, a lost one or a changed byte makes them differ.
  auto before = k8test::FolderSnapshot(dir_.path());
  ShellRun run = Shell({"-f", "bad.k8"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
  EXPECT_EQ(k8test::FolderSnapshot(dir_.path()), before);
}

// Most scripts end with the command that must fail. NoPrimaryKey and ParentMissing go on to
// .write, since a table may lack its key, or a foreign key its parent, while the definition is
// still being made. SetDefaultWithoutNulls names a parent P that is not defined either, yet the
// message is about its options, so those are looked at first.
INSTANTIATE_TEST_SUITE_P(
    Cases, K8dbBadDefinitionTest,
    ::testing::Values(
        BadDefinition{"NoDefinitionStarted", ".table T T.DBF T\n",
                      "no catalog is being defined (.create FILE)"},
        BadDefinition{"FileExists", ".create keep.sc\n", "keep.sc exists already"},
        BadDefinition{"UnknownType", ".create a.sc\n.table T T.DBF T\n.column T X text 5\n",
                      "TYPE is one of character numeric"},
        BadDefinition{"UnknownFormat", ".create a.sc\n.table T T.DBF T dbase5\n",
                      "unknown format \"dbase5\""},
        BadDefinition{"UnknownTable", ".create a.sc\n.column T X numeric 5\n",
                      "no table T in the new catalog"},
        BadDefinition{"TooManyDecimals", ".create a.sc\n.table T T.DBF T\n.column T X numeric 3 3\n",
                      "has too many decimals to fit in the specified width."},
        BadDefinition{"KeyOnUnknownColumn",
                      ".create a.sc\n.table T T.DBF T\n.column T X numeric 5\n.primary T Y\n",
                      "Column \"Y\" in PK does not exist in the table \"T\"."},
        BadDefinition{"NoPrimaryKey",
                      ".create a.sc\n.table T T.DBF T\n.column T X numeric 5\n.write\n",
                      "Table \"T\" does not have a Primary Key."},
        BadDefinition{"ParentMissing",
                      ".create a.sc\n.table T T.DBF T\n.column T X numeric 5\n.primary T X\n"
                      ".foreign T X references Nobody\n.write\n",
                      "referencing a table that does not exist (\"Nobody\")"},
        BadDefinition{"RuleWordWrong",
                      ".create a.sc\n.table T T.DBF T\n.column T X numeric 5\n"
                      ".foreign T X references P update sometimes\n",
                      "a foreign key is COLUMNS references PARENT"},
        BadDefinition{"SetDefaultWithoutNulls",
                      ".create a.sc\n.table T T.DBF T\n.column T X numeric 5\n"
                      ".foreign T X references P delete default\n",
                      "These two options are not compatible."}),
    [](const ::testing::TestParamInfo<BadDefinition>& info) { return info.param.name; });

TEST_F(K8dbDefineTest, CheckFindsAThreeColumnIndexThatLostARow) {
  ASSERT_EQ(Define().exitCode, 0);
  ShellRun run = Shell({"shop.sc", "-c", ".check Parts"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The two rows are those kDefinition adds, and the two indexes are the primary key's and the
  // three-column one.
  EXPECT_EQ(run.out, "Parts: 2 rows, 2 indexes checked, 0 faults\n");
  // PRT002.NDX is the index on MAKER + MODEL + SIZE; put back as it was, it lacks the new row.
  const std::string saved = ReadFile(dir_.file("PRT002.NDX"));
  ASSERT_EQ(Shell({"shop.sc", "-c", ".add Parts ID = 3, MAKER = ^Cog^"}).exitCode, 0);
  // Only this index goes back to two entries. The table and the primary key's index keep the third
  // row, so exactly one of the two indexes is at fault.
  WriteFile(dir_.file("PRT002.NDX"), saved);
  run = Shell({"shop.sc", "-c", ".check Parts"});
  // A fault makes the command fail even though the check ran to its end: the summary goes to
  // stdout and the detail to stderr.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Parts: 3 rows, 2 indexes checked, 1 fault\n");
  EXPECT_NE(run.err.find("index MAKER + MODEL + SIZE: 2 entries for 3 rows"), std::string::npos)
      << run.err;
  // The derived table has no index to check.
  run = Shell({"shop.sc", "-c", ".check Big"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Big is a derived table"), std::string::npos) << run.err;
}

TEST_F(K8dbDefineTest, AnIndexAddedForTheSessionIsCheckedAndDroppedAgain) {
  ASSERT_EQ(Define().exitCode, 0);
  // All five commands share one run because the index lasts only as long as the session. In a run
  // of its own, .show would find no such order.
  ShellRun run = Shell({"--csv", "shop.sc", "-c", ".createindex Parts BYSZ SIZE + ID", "-c",
                        ".show Parts order SIZE + ID", "-c", ".check Parts", "-c",
                        ".dropindex Parts BYSZ", "-c", ".check Parts"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Part 2 comes first because 3.0 is below 12.5, the reverse of the ID order, which shows that
  // the new index was used. ADDED was never given, so each row ends in an empty field. The count
  // of indexes goes from 3 back to 2 with the drop.
  EXPECT_EQ(run.out,
            "ID,MAKER,MODEL,SIZE,ADDED\r\n2,Bolt,X,3.0,\r\n1,Acme,none yet,12.5,\r\n"
            "Parts: 2 rows, 3 indexes checked, 0 faults\n"
            "Parts: 2 rows, 2 indexes checked, 0 faults\n");
  // With two indexes in the catalog the session's index is the third, so 003 is the file that must
  // be gone.
  EXPECT_FALSE(fs::exists(dir_.file("PRT003.NDX")));
  // Without a name, or on a column the table lacks, the engine says why.
  run = Shell({"shop.sc", "-c", ".createindex Parts BYX COLOUR"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Column \"COLOUR\" in index does not exist"), std::string::npos)
      << run.err;
  EXPECT_EQ(Shell({"shop.sc", "-c", ".createindex Parts SIZE"}).exitCode, 1);
}

}  // namespace
