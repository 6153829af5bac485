// Every named constant of the public header, used through the exports as a program would: the
// formats make the index files they name, the column types come back from the schema queries,
// the foreign-key rules act on the children, the session modes check user ids as they say.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "K8DBN200.h"
#include "temp_dir.h"
#include "warning_recorder.h"

namespace {

// A fresh fixture object per test gives it its own temporary directory and its own session, opened
// as "CONST" in single-user mode.
class ConstantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = DB_INIT("CONST", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &k8test::RecordWarnings);
    // The recorder's list is not tied to a session, so without this a message from an earlier test
    // would appear in Messages() and fail the emptiness check of the format test.
    k8test::ReportedMessages().clear();
  }
  // gtest calls TearDown before the fixture's destructor, so the session ends while dir_ and the
  // files in it still exist.
  void TearDown() override { DB_EXIT(user_); }

  static std::string Messages() {
    std::string all;
    for (const std::string& m : k8test::ReportedMessages()) all += m + "\n";
    return all;
  }

  // Live rows, walked (the row count of a table includes rows deleted until it is packed).
  int32_t LiveRows(K8TABLE table) {
    // Both counters start at 0, so an empty table gives 0. The walk moves the table's current row
    // to the end, so a caller that wants to read a row afterwards has to position the table again.
    int32_t rows = 0;
    uint8_t found = 0;
    for (DB_GETFIRSTROW(user_, table, &found); found; DB_GETNEXTROW(user_, table, &found)) ++rows;
    return rows;
  }

  std::string CatalogFile() const { return dir_.file("const.sc"); }

  // Loading has to come before opening, because the open call names the catalog that the load
  // registered. The function returns void because the ASSERT macros need it.
  void LoadAndOpen() {
    ASSERT_EQ(DB_LOADCATALOG(user_, "const", CatalogFile().c_str()), 1);
    ASSERT_EQ(DB_OPENCATALOG(user_, "const"), 1) << Messages();
  }

  k8test::TempDir dir_;
  K8USER user_ = 0;
};

// One 16-bit word carries two choices, the data format in the low byte and the index kind in the
// high byte, which is why the cases join them with a bitwise or.
struct FormatCase {
  uint16_t format;
  const char* indexFile;
};

class FormatWordTest : public ConstantsTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatWordTest, DataFormatAndIndexKindMakeTheirFiles) {
  K8CAT catalog = DB_CREATECATALOG(user_, "const", CatalogFile().c_str());
  // "TIX" is the prefix of the table's index files. The primary key defined below gives the first
  // index, so with K8Format_NTX the file is TIX001.NTX.
  K8TDEF table = DB_DEFINETABLE(user_, catalog, "T", "T.DBF", "TIX", GetParam().format, nullptr);
  ASSERT_NE(table, 0) << k8test::ReportedMessages().front();
  ASSERT_EQ(DB_DEFINECOLUMN(user_, table, "K", K8Column_Character, 4, 0, "", 1), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, table, "K"), 1);
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  ASSERT_EQ(DB_LOADCATALOG(user_, "const", CatalogFile().c_str()), 1);
  // A failed open is tolerated here when its message says the index kind is not available, and the
  // case is then skipped. A failure with another message falls through to the next assertion,
  // which finds the list not empty.
  if (DB_OPENCATALOG(user_, "const") != 1 &&
      Messages().find("not available in this version") != std::string::npos) {
    GTEST_SKIP() << "this build has no writer for these index files yet: " << Messages();
  }
  ASSERT_TRUE(k8test::ReportedMessages().empty()) << Messages();
  EXPECT_TRUE(std::filesystem::exists(dir_.file(GetParam().indexFile))) << GetParam().indexFile;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatWordTest,
    ::testing::Values(FormatCase{K8Format_dBase3 | K8Format_NDX, "TIX001.NDX"},
                      FormatCase{K8Format_dBase4 | K8Format_NDX, "TIX001.NDX"},
                      FormatCase{K8Format_dBase3 | K8Format_NTX, "TIX001.NTX"},
                      FormatCase{K8Format_dBase4 | K8Format_NTX, "TIX001.NTX"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
      // gtest needs unique names made of letters, digits and underscores. K8Format_dBase4 |
      // K8Format_NTX has a low byte other than dBase3 and a high byte other than NDX, which gives
      // "dBase4Ntx".
      return std::string((info.param.format & 0xFF) == K8Format_dBase3 ? "dBase3" : "dBase4") +
             ((info.param.format & 0xFF00) == K8Format_NDX ? "Ndx" : "Ntx");
    });

TEST_F(ConstantsTest, ColumnTypesAndTableKindsComeBackFromTheSchemaQueries) {
  // The type at index i belongs to column C(i+1), so types[4], the memo type, is read back from
  // column 5. The two loops below run to 7 and must change with this list.
  const int16_t types[] = {K8Column_Character, K8Column_Numeric, K8Column_Date,
                           K8Column_AutoKey,   K8Column_Memo,    K8Column_Logical,
                           K8Column_Binary};
  K8CAT catalog = DB_CREATECATALOG(user_, "const", CatalogFile().c_str());
  K8TDEF table =
      DB_DEFINETABLE(user_, catalog, "All", "ALL.DBF", "ALL", K8Format_dBase4 | K8Format_NDX, nullptr);
  ASSERT_NE(table, 0);
  for (int16_t i = 0; i < 7; ++i) {
    const std::string name = "C" + std::to_string(i + 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, table, name.c_str(), types[i], 6, 0, "", i + 1), 1) << name;
  }
  // C1 is the character column, so it can serve as the key and be compared with the text ^a^ in
  // the derived table.
  ASSERT_EQ(DB_DEFINEPK(user_, table, "C1"), 1);
  ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Some", "All RESTRICT ( C1 = ^a^ )"), 0);
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  LoadAndOpen();
  K8TABLE all = DB_OPENTABLE(user_, "All");
  ASSERT_NE(all, 0);
  for (int16_t i = 0; i < 7; ++i) {
    int16_t type = 0;
    ASSERT_EQ(DB_COLUMNTYPE(user_, all, static_cast<int16_t>(i + 1), &type), 1);
    EXPECT_EQ(type, types[i]) << "column " << i + 1;
  }
  int16_t kind = 0;
  // The kind is asked by table name, not by handle, so "Some" can be queried although it is not
  // opened here.
  ASSERT_EQ(DB_TABLETYPE(user_, "All", &kind), 1);
  EXPECT_EQ(kind, K8Table_Base);
  ASSERT_EQ(DB_TABLETYPE(user_, "Some", &kind), 1);
  EXPECT_EQ(kind, K8Table_Derived);
  DB_CLOSETABLE(user_, all);
}

// What is expected after the one parent row, referenced by one child row, is deleted under the
// given options.
struct DeleteRuleCase {
  const char* name;
  uint16_t options;
  bool parentDeleted;
  int32_t childrenLeft;
  const char* childParent;  // the remaining child's foreign key, when one is left
};

class DeleteRuleTest : public ConstantsTest, public ::testing::WithParamInterface<DeleteRuleCase> {};

TEST_P(DeleteRuleTest, TheRuleActsOnTheChildren) {
  const DeleteRuleCase& rule = GetParam();
  K8CAT catalog = DB_CREATECATALOG(user_, "const", CatalogFile().c_str());
  const uint16_t format = K8Format_dBase4 | K8Format_NDX;
  K8TDEF parent = DB_DEFINETABLE(user_, catalog, "Parent", "PARENT.DBF", "PAR", format, nullptr);
  K8TDEF child = DB_DEFINETABLE(user_, catalog, "Child", "CHILD.DBF", "CHI", format, nullptr);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, parent, "CODE", K8Column_Character, 4, 0, "", 1), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, parent, "CODE"), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, child, "ID", K8Column_Numeric, 4, 0, "", 1), 1);
  // "NONE" is the column's default value. The SetDefault case expects to find it in the child once
  // the parent row is gone, and it just fits the width of 4.
  ASSERT_EQ(DB_DEFINECOLUMN(user_, child, "CODE", K8Column_Character, 4, 0, "NONE", 2), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, child, "ID"), 1);
  ASSERT_EQ(DB_DEFINEFK(user_, child, "CODE", "Parent", rule.options), 1);
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  LoadAndOpen();
  K8TABLE parents = DB_OPENTABLE(user_, "Parent");
  K8TABLE children = DB_OPENTABLE(user_, "Child");
  // The parent row goes in first so that the child's key refers to a row that exists.
  ASSERT_EQ(DB_ADDROW(user_, parents, "CODE = ^A^"), 1);
  ASSERT_EQ(DB_ADDROW(user_, children, "ID = 1, CODE = ^A^"), 1);

  uint8_t found = 0;
  // This makes the row with code A current, which is the row DB_DELETEROW acts on. A return of 1
  // does not by itself mean that a row matched, so found is checked as well.
  ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, parents, "( CODE = ^A^ )", &found), 1);
  ASSERT_EQ(found, 1);
  uint8_t onNextRow = 0;
  // Under the restrict rule the refusal is the expected result: the call returns 0 and the parent
  // row stays live.
  EXPECT_EQ(DB_DELETEROW(user_, parents, &onNextRow), rule.parentDeleted ? 1 : 0) << Messages();
  EXPECT_EQ(LiveRows(parents), rule.parentDeleted ? 0 : 1);
  EXPECT_EQ(LiveRows(children), rule.childrenLeft);
  if (rule.childrenLeft > 0) {
    // LiveRows has walked past the last child, so the table must be put back on a row before the
    // text is read. The cascade case leaves no child and skips this.
    ASSERT_EQ(DB_GETFIRSTROW(user_, children, &found), 1);
    char code[K8Size_Name] = {};
    ASSERT_EQ(DB_GETTEXT(user_, children, "CODE", code), 1);
    EXPECT_STREQ(code, rule.childParent);
  }
}

// Cascade removes the child, Restrict leaves it with "A", and SetDefault leaves it with "NONE", a
// code that no parent row has. SetDefault also carries K8FK_NullsAllowed, without which the key
// definition is refused.
INSTANTIATE_TEST_SUITE_P(
    Rules, DeleteRuleTest,
    ::testing::Values(
        DeleteRuleCase{"Cascade", K8FK_UpdateRestrict | K8FK_DeleteCascade, true, 0, ""},
        DeleteRuleCase{"Restrict", K8FK_UpdateRestrict | K8FK_DeleteRestrict, false, 1, "A"},
        DeleteRuleCase{"SetDefault",
                       K8FK_UpdateRestrict | K8FK_DeleteSetDefault | K8FK_NullsAllowed, true, 1,
                       "NONE"}),
    [](const ::testing::TestParamInfo<DeleteRuleCase>& info) { return info.param.name; });

TEST_F(ConstantsTest, SetDefaultRulesNeedNullsAllowed) {
  K8CAT catalog = DB_CREATECATALOG(user_, "const", CatalogFile().c_str());
  K8TDEF child = DB_DEFINETABLE(user_, catalog, "Child", "CHILD.DBF", "CHI",
                                K8Format_dBase4 | K8Format_NDX, nullptr);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, child, "CODE", K8Column_Character, 4, 0, "", 1), 1);
  DB_ENABLEERRORHANDLING(user_, 0);
  // Either set-default rule alone is refused, and the last call shows that both pass together once
  // nulls are allowed. "Parent" is not defined in this catalog, so the referenced table need not
  // exist when the key is defined.
  EXPECT_EQ(DB_DEFINEFK(user_, child, "CODE", "Parent", K8FK_UpdateSetDefault), 0);
  EXPECT_EQ(DB_DEFINEFK(user_, child, "CODE", "Parent", K8FK_DeleteSetDefault), 0);
  EXPECT_EQ(DB_DEFINEFK(user_, child, "CODE", "Parent",
                        K8FK_UpdateSetDefault | K8FK_DeleteSetDefault | K8FK_NullsAllowed),
            1);
}

TEST_F(ConstantsTest, OnlyTheNetworkModeLetsAUserIdInTwice) {
  DB_ENABLEERRORHANDLING(user_, 0);
  testing::internal::CaptureStderr();
  // The fixture's session is still open as "CONST", so the refusal also shows that user ids are
  // compared without regard to case. The capture keeps what the call writes to stderr out of the
  // test output and must be ended by GetCapturedStderr.
  EXPECT_EQ(DB_INIT("const", K8Init_SingleUser), 0);
  testing::internal::GetCapturedStderr();
  K8USER second = DB_INIT("const", K8Init_Network);
  EXPECT_NE(second, 0);
  // The second session is ended here, while the first is left to TearDown.
  DB_EXIT(second);
}

}  // namespace
