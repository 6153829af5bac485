// The DB_K8... queries on table definition handles: the number of columns, and each column's
// name, qualified name, width, decimals, type and number.
#include <cstring>

#include "message_box_recorder.h"
#include "queries_fixture.h"

namespace k8test {
namespace {

// Compares what the column queries answer with the column definitions from which the tables were
// made. SetUp loads the standard catalog and keeps the handle of List; ExpectColumns then asks
// each query about each column in turn. Tests of derived tables build theirs from List and Types
// first. Failures come out in three ways that the tests keep apart: a plain zero or empty text, a
// message stored in the caller's session and read with TakeMessages, or a message box caught by
// MessageBoxRecorder.
class DefinitionQueriesTest : public QueriesTest {
 protected:
  void SetUp() override {
    QueriesTest::SetUp();
    WriteStandardCatalog();
    ASSERT_EQ(Load(), 1);
    list_ = DB_K8TABLEHANDLE("List");
    ASSERT_NE(list_, 0);
  }

  static std::string ColName(K8TDEF table, int16_t number, int16_t* result = nullptr) {
    char buffer[100];
    // The buffer starts with other text, so an empty answer proves that the query wrote to it and
    // did not just return.
    std::strcpy(buffer, "left over");
    const int16_t r = DB_K8COLNAME(table, number, buffer);
    if (result) *result = r;
    return buffer;
  }
  static std::string QualifiedColName(K8TDEF table, int16_t number, int16_t* result = nullptr) {
    char buffer[100];
    std::strcpy(buffer, "left over");
    const int16_t r = DB_K8QUALIFIEDCOLNAME(table, number, buffer);
    if (result) *result = r;
    return buffer;
  }

  // What the queries report for each column number of a table, with the expected values.
  void ExpectColumns(K8TDEF table, const std::vector<std::pair<const char*, ColumnDefinition>>& shown) {
    ASSERT_EQ(DB_K8NUMCOLUMNS(table), static_cast<int16_t>(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
      // The queries number columns from 1, so shown[0] is column 1.
      const auto number = static_cast<int16_t>(i + 1);
      const auto& [tableName, column] = shown[i];
      int16_t result = 0;
      EXPECT_EQ(ColName(table, number, &result), column.name) << number;
      EXPECT_EQ(result, 1);
      EXPECT_EQ(QualifiedColName(table, number, &result),
                std::string(tableName) + "." + column.name);
      EXPECT_EQ(result, 1);
      EXPECT_EQ(DB_K8COLWIDTH(table, number), column.displayWidth) << column.name;
      EXPECT_EQ(DB_K8COLDECIMALS(table, number), column.shownDecimals) << column.name;
      EXPECT_EQ(DB_K8COLTYPE(user_, table, number), column.type) << column.name;
    }
  }

  // Pairs each column with its source table, since the columns of a derived table may come from
  // several and the qualified name has to show which.
  static std::vector<std::pair<const char*, ColumnDefinition>> Of(const char* table,
                                                            const std::vector<ColumnDefinition>& cols) {
    std::vector<std::pair<const char*, ColumnDefinition>> shown;
    for (const ColumnDefinition& c : cols) shown.emplace_back(table, c);
    return shown;
  }

  K8TDEF list_ = 0;
};

TEST_F(DefinitionQueriesTest, ReportEachColumnOfABaseTableByItsNumber) {
  ExpectColumns(list_, Of("List", kListColumns));
  // Looked up in lower case, yet the qualified names must carry "Types" as it was defined.
  ExpectColumns(DB_K8TABLEHANDLE("types"), Of("Types", kTypesColumns));
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DefinitionQueriesTest, ADerivedTableReportsItsVisibleColumnsWithTheirSourceTables) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Both", "List PRODUCT Types"), 1);
  // PRODUCT puts all columns of List first and those of Types after them.
  auto shown = Of("List", kListColumns);
  for (const auto& column : Of("Types", kTypesColumns)) shown.push_back(column);
  ExpectColumns(DB_K8TABLEHANDLE("Both"), shown);

  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Few", "List PROJECT ( AMOUNT , ID )"), 1);
  // PROJECT names AMOUNT before ID, but the columns keep the order of List: ID (index 0) is column
  // 1 and AMOUNT (index 3) column 2.
  ExpectColumns(DB_K8TABLEHANDLE("Few"), {{"List", kListColumns[0]}, {"List", kListColumns[3]}});
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DefinitionQueriesTest, ANumberOutOfRangeGivesZeroOrAnEmptyTextWithoutAMessage) {
  const auto count = static_cast<int16_t>(kListColumns.size());
  // The numbers just outside both ends of the range, 0 and count + 1, and two negative ones, down
  // to the smallest int16_t.
  for (int16_t number :
       {int16_t{0}, int16_t{-1}, static_cast<int16_t>(count + 1), int16_t{INT16_MIN}}) {
    // Starts at neither 0 nor 1, so the zero checked below must come from the query.
    int16_t result = 7;
    EXPECT_EQ(ColName(list_, number, &result), "") << number;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(QualifiedColName(list_, number, &result), "") << number;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(DB_K8COLWIDTH(list_, number), 0) << number;
    EXPECT_EQ(DB_K8COLDECIMALS(list_, number), 0) << number;
    EXPECT_EQ(DB_K8COLTYPE(user_, list_, number), 0) << number;
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(DefinitionQueriesTest, AHandleThatIsNoLiveTableDefinitionGivesZerosWithoutAMessage) {
  MessageBoxRecorder boxes;
  // The handle is taken while the table exists, so that after the drop it is a stale one.
  const K8TDEF dropped = DB_K8TABLEHANDLE("Types");
  ASSERT_EQ(DB_DROPTABLE(user_, "Types"), 1);
  // A live handle, but of a catalog: the queries have to check the kind of a handle and not only
  // that it exists.
  const K8CAT notATable = k8::catalog::FindLoadedCatalog(*session(), "DATA")->ownHandle;
  for (K8TDEF handle : {dropped, K8TDEF{0}, notATable, K8TDEF{user_}}) {
    EXPECT_EQ(DB_K8NUMCOLUMNS(handle), 0) << handle;
    EXPECT_EQ(ColName(handle, 1), "") << handle;
    EXPECT_EQ(QualifiedColName(handle, 1), "") << handle;
    EXPECT_EQ(DB_K8COLWIDTH(handle, 1), 0) << handle;
    EXPECT_EQ(DB_K8COLDECIMALS(handle, 1), 0) << handle;
    EXPECT_EQ(DB_K8COLTYPE(user_, handle, 1), 0) << handle;
    EXPECT_EQ(DB_K8COLPOS(user_, handle, "INTERNET_T"), 0) << handle;
  }
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

// One lookup by name: the expected column number, 0 for none, and the messages it must leave in
// the session.
struct ColPosCase {
  const char* table;
  const char* column;
  int16_t number;
  std::vector<std::string> messages;
};

// The message repeats the name as the caller spelled it, so "internet_t" stays in lower case.
std::string Ambiguous(const char* name) {
  return std::string("Column name \"") + name +
         "\" is ambiguous (two or more columns in the table have the same name. Use the "
         "\"TableName . ColumnName\" format.";
}

TEST_F(DefinitionQueriesTest, ColPosFindsTheColumnNumberByNameOrQualifiedName) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Both", "List PRODUCT Types"), 1);
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Few", "List PROJECT ( ID , AMOUNT )"), 1);
  const auto listCount = static_cast<int16_t>(kListColumns.size());
  // Names match without regard to case, and a qualifier must be the column's source table:
  // "Types.DESCRIPTIO" gives 0 in List. A name found in both sources is ambiguous in Both until it
  // is qualified. There the columns of Types are numbered after List's, so its second column,
  // DESCRIPTIO, is listCount + 2.
  const std::vector<ColPosCase> cases = {
      {"List", "ID", 1, {}},
      {"List", "amount", 4, {}},
      {"List", "list.Photo", 8, {}},
      {"List", "Types.DESCRIPTIO", 0, {}},
      {"List", "NOPE", 0, {}},
      {"List", "", 0, {}},
      {"List", nullptr, 0, {}},
      {"Both", "FAV", 7, {}},
      {"Both", "DESCRIPTIO", 0, {Ambiguous("DESCRIPTIO")}},
      {"Both", "internet_t", 0, {Ambiguous("internet_t")}},
      {"Both", "List.DESCRIPTIO", 2, {}},
      {"Both", "Types.DESCRIPTIO", static_cast<int16_t>(listCount + 2), {}},
      {"Both", "TYPES.INTERNET_T", static_cast<int16_t>(listCount + 1), {}},
      {"Few", "AMOUNT", 2, {}},
      {"Few", "DESCRIPTIO", 0, {}},
  };
  for (const ColPosCase& c : cases) {
    const std::string label = std::string(c.table) + " " + (c.column ? c.column : "nil");
    EXPECT_EQ(DB_K8COLPOS(user_, DB_K8TABLEHANDLE(c.table), c.column), c.number) << label;
    // Taking the messages after each case also empties the store, so one case's warning cannot
    // show up in the next.
    EXPECT_EQ(TakeMessages(), c.messages) << label;
  }
}

TEST_F(DefinitionQueriesTest, ColPosReportsTheAmbiguityToTheCallersSession) {
  ASSERT_EQ(DB_CREATEDERIVEDTABLE(user_, "DATA", "Both", "List PRODUCT Types"), 1);
  const K8USER other = OtherSession("OTHER");
  ASSERT_NE(other, 0);
  // With error handling off, the warning is kept in the session until it is asked for.
  DB_ENABLEERRORHANDLING(other, 0);
  EXPECT_EQ(DB_K8COLPOS(other, DB_K8TABLEHANDLE("Both"), "DESCRIPTIO"), 0);
  // The table belongs to the first session, but the warning must not land there: only the handle
  // passed in the call decides.
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(session()->warningCount, 0);
  // Brings out the warning held by the other session, where TakeMessages can read it.
  DB_WARNING(other);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{Ambiguous("DESCRIPTIO")}));
}

// The table handle is valid, so the user handle alone causes the box. A bad table handle gives a
// silent zero; a bad user handle shows one box per call, with the function's name in the caption.
TEST_F(DefinitionQueriesTest, TheCallsWithAUserHandleShowTheInvalidHandleBox) {
  MessageBoxRecorder boxes;
  EXPECT_EQ(DB_K8COLPOS(0, list_, "ID"), 0);
  EXPECT_EQ(DB_K8COLTYPE(0, list_, 1), 0);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
  EXPECT_EQ(boxes.boxes()[0].caption, "K8DBN200 : DB_K8ColPos");
  EXPECT_EQ(boxes.boxes()[1].text, "Invalid User handle.");
  EXPECT_EQ(boxes.boxes()[1].caption, "K8DBN200 : DB_K8ColType");
}

// The table is queried while its catalog is still being defined, before this test writes or loads
// it.
TEST_F(DefinitionQueriesTest, ADefinitionHandleOfACatalogUnderDefinitionIsAnsweredToo) {
  const K8CAT catalog = CreateCatalog("NEW", "NEW.SC");
  const K8TDEF table = DefineTable(catalog, "Fresh", "FRESH.DBF");
  DefineColumns(table, kTypesColumns);
  EXPECT_EQ(DB_K8NUMCOLUMNS(table), static_cast<int16_t>(kTypesColumns.size()));
  EXPECT_EQ(ColName(table, 2), kTypesColumns[1].name);
  EXPECT_EQ(DB_K8COLPOS(user_, table, "Fresh.DESCRIPTIO"), 2);
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace k8test
