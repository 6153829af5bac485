// The schema queries on a table handle: DB_NUMCOLUMNS, DB_COLUMNNAME, DB_QUALIFIEDCOLUMNNAME,
// DB_COLUMNPOS, DB_COLUMNTYPE, DB_COLUMNWIDTH and the _C forms of the last three.
#include <cstring>

#include "message_box_recorder.h"
#include "queries_fixture.h"

namespace k8test {
namespace {

using ColumnPosCall = int16_t (*)(K8USER, K8TABLE, const char*, int16_t*);
using ColumnNumberCall = int16_t (*)(K8USER, K8TABLE, int16_t, int16_t*);
using ColumnTextCall = int16_t (*)(K8USER, K8TABLE, int16_t, char*);

// The forms of each query that must behave alike.
const std::vector<ColumnPosCall> kColumnPosForms = {&DB_COLUMNPOS, &DB_COLUMNPOS_C};
// The _C forms share their signature with the plain ones, so one loop can hold both to the same
// results.
const std::vector<ColumnNumberCall> kColumnTypeForms = {&DB_COLUMNTYPE, &DB_COLUMNTYPE_C};
const std::vector<ColumnNumberCall> kColumnWidthForms = {&DB_COLUMNWIDTH, &DB_COLUMNWIDTH_C};

std::string OutOfRange(const char* routine) {
  return std::string("Error in \"") + routine + "\" - column number is out of range.";
}
std::string NotOpen(const char* routine) {
  return std::string("Error in \"") + routine + "\" - invalid table handle or table is not open.";
}
// Expected before the general DB_ColumnPos error when an unqualified name matches more than one
// visible column.
std::string Ambiguous(const char* name) {
  return std::string("Column name \"") + name +
         "\" is ambiguous (two or more columns in the table have the same name. Use the "
         "\"TableName . ColumnName\" format.";
}

// One visible column as the queries should report it.
struct Shown {
  // The source table that the qualified name starts with. For a column of the derived table Both
  // this is "List" or "Types", not "Both".
  std::string table;
  ColumnDefinition column;
};

class OpenTableQueriesTest : public QueriesTest {
 protected:
  void SetUp() override {
    QueriesTest::SetUp();
    WriteStandardCatalog();
    ASSERT_EQ(Load(), 1);
  }

  // Opens DATA first, since SetUp only loads it. A failure of either step gives 0, so callers
  // check the handle before using it. A test that needs a second table calls DB_OPENTABLE
  // directly, because the catalog is open by then.
  K8TABLE OpenTable(const char* name) {
    if (DB_OPENCATALOG(user_, "DATA") != 1) return 0;
    return DB_OPENTABLE(user_, name);
  }

  // Returns what the buffer holds after the call and passes the call's own result out through the
  // pointer. The buffer starts as "left over", so a routine that writes nothing can be told from
  // one that stores an empty string.
  std::string Text(ColumnTextCall call, K8TABLE table, int16_t number, int16_t* result) {
    char buffer[100];
    std::strcpy(buffer, "left over");
    *result = call(user_, table, number, buffer);
    return buffer;
  }

  // Every query agrees with the expected visible columns, number by number.
  void ExpectColumns(K8TABLE table, const std::vector<Shown>& shown) {
    // A failed ASSERT leaves only this helper, not the calling test. It also keeps the loop from
    // asking for columns the table does not have.
    ASSERT_EQ(DB_NUMCOLUMNS(user_, table), static_cast<int16_t>(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
      // Column numbers start at 1, so shown[0] is column 1.
      const auto number = static_cast<int16_t>(i + 1);
      const ColumnDefinition& column = shown[i].column;
      const std::string qualified = shown[i].table + "." + column.name;
      int16_t result = 0;
      EXPECT_EQ(Text(&DB_COLUMNNAME, table, number, &result), column.name);
      EXPECT_EQ(result, 1);
      EXPECT_EQ(Text(&DB_QUALIFIEDCOLUMNNAME, table, number, &result), qualified);
      EXPECT_EQ(result, 1);
      for (ColumnNumberCall type : kColumnTypeForms) {
        int16_t out = 0;
        EXPECT_EQ(type(user_, table, number, &out), 1);
        EXPECT_EQ(out, column.type) << qualified;
      }
      for (ColumnNumberCall width : kColumnWidthForms) {
        int16_t out = 0;
        EXPECT_EQ(width(user_, table, number, &out), 1);
        // The expected value is displayWidth, not the width given at definition: LASTVISIT is
        // defined with 25 but reported as 10.
        EXPECT_EQ(out, column.displayWidth) << qualified;
      }
      // The lookup uses the qualified name so that it also works for a product. In Both,
      // "Types.DESCRIPTIO" is column 10 (eight columns of List, then the second of Types), while
      // the plain name would be refused as ambiguous.
      for (ColumnPosCall pos : kColumnPosForms) {
        int16_t out = 0;
        EXPECT_EQ(pos(user_, table, qualified.c_str(), &out), 1) << qualified;
        EXPECT_EQ(out, number) << qualified;
      }
    }
    // Successful queries must report nothing. Messages left untaken by earlier steps would fail
    // here too, so a test has to take them before calling this helper.
    EXPECT_TRUE(TakeMessages().empty());
  }

  // Keeps the order of the definitions, because ExpectColumns derives each column number from the
  // position in the list.
  static std::vector<Shown> Of(const char* table, const std::vector<ColumnDefinition>& columns) {
    std::vector<Shown> shown;
    for (const ColumnDefinition& c : columns) shown.push_back({table, c});
    return shown;
  }
};

TEST_F(OpenTableQueriesTest, EachQueryReportsTheColumnsOfABaseTable) {
  const K8TABLE list = OpenTable("List");
  ASSERT_NE(list, 0) << ::testing::PrintToString(TakeMessages());
  ExpectColumns(list, Of("List", kListColumns));
  // The table is opened as "types", yet its qualified names are expected to start with "Types",
  // the spelling of the definition.
  const K8TABLE types = DB_OPENTABLE(user_, "types");
  ASSERT_NE(types, 0);
  ExpectColumns(types, Of("Types", kTypesColumns));
}

TEST_F(OpenTableQueriesTest, ColumnPosFindsPlainNamesWithoutRegardToCase) {
  const K8TABLE list = OpenTable("List");
  ASSERT_NE(list, 0);
  for (ColumnPosCall pos : kColumnPosForms) {
    for (size_t i = 0; i < kListColumns.size(); ++i) {
      std::string lower = kListColumns[i].name;
      // The step through unsigned char is needed because std::tolower is undefined for negative
      // values other than EOF.
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      int16_t out = 0;
      EXPECT_EQ(pos(user_, list, lower.c_str(), &out), 1) << lower;
      EXPECT_EQ(out, static_cast<int16_t>(i + 1)) << lower;
    }
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(OpenTableQueriesTest, AProjectedDerivedTableNumbersOnlyItsVisibleColumns) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Few", "List PROJECT ( PHOTO , AMOUNT , ID )"), 1);
  const K8TABLE few = OpenTable("Few");
  ASSERT_NE(few, 0) << ::testing::PrintToString(TakeMessages());
  // The projection names PHOTO, AMOUNT, ID, but the columns keep the order of List: ID is 1,
  // AMOUNT is 2 and PHOTO is 3.
  ExpectColumns(few,
                {{"List", kListColumns[0]}, {"List", kListColumns[3]}, {"List", kListColumns[7]}});
  for (ColumnPosCall pos : kColumnPosForms) {
    // Starting from 77 shows that the zero checked below was written by the call. DESCRIPTIO
    // exists in List but is hidden by the projection, so it counts as unknown.
    int16_t out = 77;
    EXPECT_EQ(pos(user_, few, "DESCRIPTIO", &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Error in \"DB_ColumnPos\"."}));
  }
}

TEST_F(OpenTableQueriesTest, AProductReportsItsSourceTablesAndRefusesASharedNameUnqualified) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Both", "List PRODUCT Types"), 1);
  const K8TABLE both = OpenTable("Both");
  ASSERT_NE(both, 0) << ::testing::PrintToString(TakeMessages());
  std::vector<Shown> shown = Of("List", kListColumns);
  // The columns of Types follow those of List, so they take numbers 9 and 10.
  for (const Shown& column : Of("Types", kTypesColumns)) shown.push_back(column);
  ExpectColumns(both, shown);
  for (ColumnPosCall pos : kColumnPosForms) {
    int16_t out = 77;
    EXPECT_EQ(pos(user_, both, "DESCRIPTIO", &out), 0);
    EXPECT_EQ(out, 0);
    // An ambiguous name gives two messages, the specific one first; an unknown name gives only the
    // second.
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{Ambiguous("DESCRIPTIO"), "Error in \"DB_ColumnPos\"."}));
    // FAV occurs in List alone, so it needs no qualifier and keeps its place as the seventh
    // column.
    EXPECT_EQ(pos(user_, both, "FAV", &out), 1);
    EXPECT_EQ(out, 7);
  }
}

TEST_F(OpenTableQueriesTest, ColumnPosOfAnUnknownNameReportsAndLeavesZero) {
  const K8TABLE list = OpenTable("List");
  ASSERT_NE(list, 0);
  for (ColumnPosCall pos : kColumnPosForms) {
    // "Types.DESCRIPTIO" names a real column of the same catalog, but Types is not a source of the
    // open table. Empty and null names take the same path as an unknown one.
    for (const char* name : {"NOPE", "Types.DESCRIPTIO", "", static_cast<const char*>(nullptr)}) {
      int16_t out = 77;
      EXPECT_EQ(pos(user_, list, name, &out), 0) << (name ? name : "nil");
      EXPECT_EQ(out, 0);
      EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Error in \"DB_ColumnPos\"."}));
    }
  }
}

TEST_F(OpenTableQueriesTest, ANumberOutOfRangeReportsItsRoutineAndLeavesTheOutAlone) {
  const K8TABLE list = OpenTable("List");
  ASSERT_NE(list, 0);
  const auto count = static_cast<int16_t>(kListColumns.size());
  struct NumberCall {
    ColumnNumberCall call;
    const char* routine;
  };
  const std::vector<NumberCall> numberCalls = {{&DB_COLUMNTYPE, "DB_ColumnType"},
                                               {&DB_COLUMNTYPE_C, "DB_ColumnType"},
                                               {&DB_COLUMNWIDTH, "DB_ColumnWidth"},
                                               {&DB_COLUMNWIDTH_C, "DB_ColumnWidth"}};
  // List has 8 columns, so the numbers tried are 0, -1 and 9. The cast is needed because count + 1
  // is an int, and the list must have one element type.
  for (int16_t number : {int16_t{0}, int16_t{-1}, static_cast<int16_t>(count + 1)}) {
    // Any value but 0 would do; it proves that the failing call returned the 0 itself.
    int16_t result = 7;
    EXPECT_EQ(Text(&DB_COLUMNNAME, list, number, &result), "left over");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{OutOfRange("DB_ColumnName")}));
    EXPECT_EQ(Text(&DB_QUALIFIEDCOLUMNNAME, list, number, &result), "left over");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{OutOfRange("DB_QualifiedColumnName")}));
    for (const NumberCall& c : numberCalls) {
      int16_t out = 77;
      EXPECT_EQ(c.call(user_, list, number, &out), 0) << c.routine << " " << number;
      // Unlike DB_COLUMNPOS, which stores 0 on failure, the type and width queries leave the
      // caller's value as it was.
      EXPECT_EQ(out, 77);
      // The _C forms report under the plain routine name, so both entries of a pair expect the
      // same text.
      EXPECT_EQ(TakeMessages(), (std::vector<std::string>{OutOfRange(c.routine)}));
    }
  }
}

TEST_F(OpenTableQueriesTest, AHandleThatIsNoOpenTableIsReportedByEachRoutine) {
  const K8TABLE list = OpenTable("List");
  ASSERT_NE(list, 0);
  const K8TABLE closed = DB_OPENTABLE(user_, "Types");
  ASSERT_EQ(DB_CLOSETABLE(user_, closed), 1);
  const K8TDEF definition = DB_K8TABLEHANDLE("List");
  // Four kinds of wrong handle: zero, a table that was open and is now closed, a table definition,
  // and a user handle. The last two are valid handles of another kind, so the routines must check
  // what a handle refers to.
  for (K8TABLE handle : {K8TABLE{0}, closed, K8TABLE{definition}, K8TABLE{user_}}) {
    char buffer[100] = "left over";
    int16_t out = 77;
    EXPECT_EQ(DB_NUMCOLUMNS(user_, handle), 0);
    EXPECT_EQ(DB_COLUMNNAME(user_, handle, 1, buffer), 0);
    EXPECT_EQ(DB_QUALIFIEDCOLUMNNAME(user_, handle, 1, buffer), 0);
    EXPECT_EQ(DB_COLUMNTYPE(user_, handle, 1, &out), 0);
    EXPECT_EQ(DB_COLUMNWIDTH(user_, handle, 1, &out), 0);
    // This check has to come before DB_COLUMNPOS, which shares the variable and sets it to 0 even
    // when it fails.
    EXPECT_EQ(out, 77);
    EXPECT_EQ(DB_COLUMNPOS(user_, handle, "ID", &out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(std::string(buffer), "left over");
    // The messages are compared in the order of the calls above, so moving a call means moving its
    // entry here.
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{NotOpen("DB_NumColumns"), NotOpen("DB_ColumnName"),
                                        NotOpen("DB_QualifiedColumnName"), NotOpen("DB_ColumnType"),
                                        NotOpen("DB_ColumnWidth"), NotOpen("DB_ColumnPos")}))
        << handle;
  }
}

TEST_F(OpenTableQueriesTest, AnInvalidUserHandleShowsTheBoxWithTheRoutinesName) {
  const K8TABLE list = OpenTable("List");
  ASSERT_NE(list, 0);
  // The recorder has to exist before the first call so that it catches the boxes.
  MessageBoxRecorder boxes;
  char buffer[100] = "";
  int16_t out = 77;
  EXPECT_EQ(DB_NUMCOLUMNS(0, list), 0);
  EXPECT_EQ(DB_COLUMNNAME(0, list, 1, buffer), 0);
  EXPECT_EQ(DB_QUALIFIEDCOLUMNNAME(0, list, 1, buffer), 0);
  EXPECT_EQ(DB_COLUMNTYPE(0, list, 1, &out), 0);
  EXPECT_EQ(DB_COLUMNWIDTH(0, list, 1, &out), 0);
  EXPECT_EQ(DB_COLUMNPOS(0, list, "ID", &out), 0);
  std::vector<std::string> captions;
  // The text is the same for each box; only the caption tells which routine refused the handle.
  for (const auto& box : boxes.boxes()) {
    EXPECT_EQ(box.text, "Invalid User handle.");
    captions.push_back(box.caption);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "K8DBN200 : DB_NumColumns", "K8DBN200 : DB_ColumnName",
                          "K8DBN200 : DB_QualifiedColumnName", "K8DBN200 : DB_ColumnType",
                          "K8DBN200 : DB_ColumnWidth", "K8DBN200 : DB_ColumnPos"}));
  // With no valid user handle the error goes to the box alone, and nothing reaches the warning
  // procedure.
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace k8test
