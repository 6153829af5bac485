// What the definition calls build: columns of the seven classes, keys, indexes made or reused,
// settings, derived tables, the extension points, and the handles' lifetime.
#include "catalog/catalog.h"
#include "catalog/definition.h"
#include "catalog/extension_points.h"
#include "catalog/table_files.h"
#include "catalog_fixture.h"
#include "platform/handles.h"
#include "platform/msgbox.h"
#include "message_box_recorder.h"

namespace k8test {
namespace {

using k8::catalog::Column;
using k8::catalog::ColumnType;
using k8::catalog::Index;
using k8::catalog::TableDefinition;
using k8::catalog::TableFromHandle;

// Reduces an index to its column names in key order, so tests can compare it with a plain list of
// strings.
std::vector<std::string> IndexColumnNames(const Index& index) {
  return k8::catalog::ColumnNames(index.columns);
}

// Starts each test from a catalog with one base table, ADDR, that has the character columns A, B
// and C and no key or index. The tests act through the exported calls and then look at the
// resulting TableDefinition.
class SchemaModelTest : public CatalogTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the helpers used below work on what it sets up. If an
    // ASSERT in SetUp() fails, GoogleTest skips the test body, so no test runs with a null table_.
    CatalogTest::SetUp();
    catalog_ = CreateCatalog();
    ASSERT_NE(catalog_, 0);
    handle_ = DefineTable(catalog_, "ADDR", "ADDR.DBF", "ADDR");
    ASSERT_NE(handle_, 0);
    // The order matters: tests reach these columns by position, with columns[0] being A,
    // columns[1] B and columns[2] C.
    for (const char* name : {"A", "B", "C"}) ASSERT_EQ(CharColumn(handle_, name, 10), 1);
    // This is the live definition behind the handle and not a snapshot, so the tests see the
    // effect of later calls through it without looking it up again.
    table_ = TableFromHandle(handle_);
    ASSERT_NE(table_, nullptr);
  }

  K8CAT catalog_ = 0;
  K8TDEF handle_ = 0;
  // Not owned by the fixture. It dangles once the session's catalogs are freed, so it must not be
  // used after FreeSessionCatalogs().
  TableDefinition* table_ = nullptr;
};

// Per type: code, width and decimals given, and the display width and decimals the column keeps.
struct ColumnTypeCase {
  int16_t code;
  int16_t width;
  int16_t decimals;
  const char* defaultValue;
  // The width the column reports, which is the given one only for the types that have a width.
  // Date, Memo, Logical and Binary ignore the 99 passed in and report a fixed width.
  int16_t displayWidth;
  // Only Numeric keeps its decimals; the other types report 0 even when a value was given.
  int16_t keptDecimals;
  // The default as stored. It equals the given text except for AutoKey, which drops it.
  const char* keptDefault;
};

TEST_F(SchemaModelTest, EachColumnClassKeepsWhatItsTypeHas) {
  const ColumnTypeCase cases[] = {
      {1, 30, 2, "abc", 30, 0, "abc"},   // Character: width only
      {2, 8, 2, "1.5", 8, 2, "1.5"},     // Numeric: width and decimals
      {3, 99, 9, "19950101", 10, 0, "19950101"},  // Date
      {4, 6, 3, "7", 6, 0, ""},          // AutoKey: never a default
      {5, 99, 9, "memo", 10, 0, "memo"},  // Memo
      {6, 99, 9, "T", 1, 0, "T"},        // Logical
      {7, 99, 9, "bin", 12, 0, "bin"},   // Binary
  };
  for (const ColumnTypeCase& c : cases) {
    // Name and Id both come from the type code, giving COL1 with Id 101 up to COL7 with Id 107, so
    // no two rows clash in the one table they share.
    const std::string name = "COL" + std::to_string(c.code);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, name.c_str(), c.code, c.width, c.decimals,
                              c.defaultValue, 100 + c.code),
              1);
    // New columns go to the end of the list, so the last entry is the one just defined.
    const Column* column = table_->columns.back();
    EXPECT_EQ(column->TypeCode(), c.code) << name;
    EXPECT_EQ(column->DisplayWidth(), c.displayWidth) << name;
    EXPECT_EQ(column->Decimals(), c.keptDecimals) << name;
    EXPECT_EQ(column->DefaultValue(), c.keptDefault) << name;
    EXPECT_EQ(column->Id(), 100 + c.code) << name;
    EXPECT_EQ(column->QualifiedName(), "ADDR." + name);
    // Both lists hold the same pointer, so a column has one object however it is reached.
    EXPECT_EQ(table_->visibleColumns.back(), column);
  }
  // The three columns of the set-up plus one for each row.
  EXPECT_EQ(table_->columns.size(), 3u + 7u);
}

TEST_F(SchemaModelTest, NewTableHasDefaultSettingsAndTheGivenNames) {
  EXPECT_EQ(table_->kind, k8::catalog::TableKind::kBase);
  EXPECT_EQ(table_->versionStamp, 10000002u);
  // Starting values of the three settings, as they stand before a DB_SET call is made.
  EXPECT_EQ(table_->characterOverflows, 3);
  EXPECT_EQ(table_->numericOverflows, 1);
  EXPECT_EQ(table_->conversionErrors, 1);
  EXPECT_EQ(table_->format, K8Format_dBase4 | K8Format_NDX);
  EXPECT_EQ(table_->fileName, "ADDR.DBF");
  EXPECT_EQ(table_->indexName, "ADDR");
  EXPECT_EQ(table_->oldFormatExtension, "");
  EXPECT_EQ(table_->primaryKeyIndex, nullptr);
  // The table points back to the catalog it was defined in; that link must lead to the same object
  // the catalog handle stands for.
  EXPECT_EQ(table_->catalog, k8::catalog::CatalogFromHandle(catalog_));
}

TEST_F(SchemaModelTest, SettingsAreStored) {
  // Character overflows take any number, so 9 is stored as given, while the other two settings are
  // checked and accept 1 and 2 but not 0 or 3.
  EXPECT_EQ(DB_SETCHARACTEROVERFLOWS(user_, handle_, 9), 1);
  EXPECT_EQ(DB_SETNUMERICOVERFLOWS(user_, handle_, 2), 1);
  EXPECT_EQ(DB_SETCONVERSIONERRORS(user_, handle_, 2), 1);
  EXPECT_EQ(table_->characterOverflows, 9);
  EXPECT_EQ(table_->numericOverflows, 2);
  EXPECT_EQ(table_->conversionErrors, 2);
  EXPECT_EQ(DB_SETNUMERICOVERFLOWS(user_, handle_, 5), 0);
  EXPECT_EQ(table_->numericOverflows, 2);  // a refused setting changes nothing
}

TEST_F(SchemaModelTest, OldFormatExtensionIsTheSeventhArgument) {
  const K8TDEF old = DB_DEFINETABLE(user_, catalog_, "OLD", "OLD.DBF", "OLD",
                                    K8Format_dBase4 | K8Format_NDX, "DAT");
  ASSERT_NE(old, 0);
  EXPECT_EQ(TableFromHandle(old)->oldFormatExtension, "DAT");
  // The extension must not spill into the neighbouring path field. An empty tablePath means that
  // the data file lies in the catalog's directory.
  EXPECT_EQ(TableFromHandle(old)->tablePath, "");
}

// An index can serve a key when the key's columns are its leading columns in the same order. A+B
// leads A+B+C, so the key takes that index and no second one is made.
TEST_F(SchemaModelTest, PrimaryKeyReusesAnIndexThatStartsWithItsColumns) {
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "A+B+C"), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, handle_, "A + B"), 1);
  ASSERT_EQ(table_->indexes.size(), 1u);
  EXPECT_EQ(table_->primaryKeyIndex, table_->indexes[0]);
  // Being used by the key does not change who asked for the index: it stays marked as defined by
  // the user.
  EXPECT_TRUE(table_->indexes[0]->userDefined);
  EXPECT_EQ(k8::catalog::ColumnNames(table_->primaryKey), (std::vector<std::string>{"A", "B"}));
}

// The same columns in another order sort differently, so B+A cannot be served by the A+B index and
// gets one of its own.
TEST_F(SchemaModelTest, IndexInAnotherOrderIsANewIndex) {
  ASSERT_EQ(DB_DEFINEPK(user_, handle_, "A+B"), 1);
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "B+A"), 1);
  ASSERT_EQ(table_->indexes.size(), 2u);
  // An index made on behalf of a key is not marked as user-defined; one requested through
  // DB_DEFINEINDEX is.
  EXPECT_FALSE(table_->indexes[0]->userDefined);
  EXPECT_TRUE(table_->indexes[1]->userDefined);
  EXPECT_EQ(IndexColumnNames(*table_->indexes[1]), (std::vector<std::string>{"B", "A"}));
}

TEST_F(SchemaModelTest, IndexOnThePrimaryKeyColumnsIsNotMade) {
  ASSERT_EQ(DB_DEFINEPK(user_, handle_, "A+B"), 1);
  // The call still returns 1. A request that an existing index already covers counts as success,
  // so a caller cannot conclude from the result that an index was added.
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "A+B"), 1);
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "A"), 1);  // a prefix of the key's index
  ASSERT_EQ(table_->indexes.size(), 1u);
  // The later requests do not turn the key's index into a user-defined one.
  EXPECT_FALSE(table_->indexes[0]->userDefined);
}

TEST_F(SchemaModelTest, ForeignKeyGetsASupportingIndex) {
  ASSERT_EQ(DB_DEFINEPK(user_, handle_, "A"), 1);
  // The test defines neither OTHER nor THIRD. A foreign key keeps the name of the table it refers
  // to, and that table need not exist when the key is defined.
  ASSERT_EQ(DB_DEFINEFK(user_, handle_, "B + C", "OTHER", K8FK_UpdateCascade | K8FK_DeleteCascade),
            1);
  ASSERT_EQ(DB_DEFINEFK(user_, handle_, "A", "THIRD", K8FK_NullsAllowed), 1);
  ASSERT_EQ(table_->foreignKeys.size(), 2u);
  const auto* first = table_->foreignKeys[0];
  EXPECT_EQ(first->referencedTable, "OTHER");
  // The two cascade options are combined bit by bit and stored unchanged, which also pins their
  // numeric values.
  EXPECT_EQ(first->options, 0x09);
  EXPECT_EQ(k8::catalog::ColumnNames(first->columns), (std::vector<std::string>{"B", "C"}));
  ASSERT_NE(first->supportingIndex, nullptr);
  EXPECT_EQ(IndexColumnNames(*first->supportingIndex), (std::vector<std::string>{"B", "C"}));
  EXPECT_FALSE(first->supportingIndex->userDefined);
  // The second key's columns are the primary key's: its index serves both.
  EXPECT_EQ(table_->foreignKeys[1]->supportingIndex, table_->primaryKeyIndex);
  // One index on A, shared by the primary key and the second foreign key, and one on B+C for the
  // first foreign key.
  EXPECT_EQ(table_->indexes.size(), 2u);
}

TEST_F(SchemaModelTest, RefusedForeignKeyLeavesNoKeyAndNoIndex) {
  // A is found and NOPE is not. The foreign key is added only when all its columns are known, so
  // neither a partial key nor an index for it remains.
  EXPECT_EQ(DB_DEFINEFK(user_, handle_, "A+NOPE", "OTHER", 0), 0);
  EXPECT_TRUE(table_->foreignKeys.empty());
  EXPECT_TRUE(table_->indexes.empty());
  TakeMessages();
}

TEST_F(SchemaModelTest, PrimaryKeyKeepsColumnsFoundBeforeAMissingOne) {
  // The primary key behaves differently from a foreign key here. Its columns are stored as they
  // are found, so A remains after the refusal, B is never reached and no index is made.
  EXPECT_EQ(DB_DEFINEPK(user_, handle_, "A + NOPE + B"), 0);
  EXPECT_EQ(k8::catalog::ColumnNames(table_->primaryKey), (std::vector<std::string>{"A"}));
  EXPECT_EQ(table_->primaryKeyIndex, nullptr);
  EXPECT_TRUE(table_->indexes.empty());
  TakeMessages();
}

TEST_F(SchemaModelTest, ColumnListEndsAtAnEmptyName) {
  // Blanks, tabs and line ends around a name are ignored. Between the two plus signs the name is
  // empty, which ends the list, so NOPE is never looked up and the call succeeds with C and A.
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, " \tC +\r\nA ++ NOPE"), 1);
  ASSERT_EQ(table_->indexes.size(), 1u);
  EXPECT_EQ(IndexColumnNames(*table_->indexes[0]), (std::vector<std::string>{"C", "A"}));
}

TEST_F(SchemaModelTest, KeyWidthCountsDisplayWidths) {
  // Date 10 + Logical 1 + Binary 12 + Character 228 = 251.
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "D", K8Column_Date, 0, 0, "", 11), 1);
  // Given with width 0, yet it counts as 1 in the key, since the key width adds up what each
  // column displays and not what was passed in.
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "L", K8Column_Logical, 0, 0, "", 12), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "BIN", K8Column_Binary, 0, 0, "", 13), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "WIDE", K8Column_Character, 228, 0, "", 14), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "X", K8Column_Character, 1, 0, "", 15), 1);
  // Exactly 251 characters, the widest key accepted.
  EXPECT_EQ(DB_DEFINEINDEX(user_, handle_, "D+L+BIN+WIDE"), 1);
  // The extra column X of one character makes 252, which is refused.
  EXPECT_EQ(DB_DEFINEINDEX(user_, handle_, "WIDE+D+L+BIN+X"), 0);
  EXPECT_EQ(TakeMessages(), (std::vector<std::string>{
                                "Btree key width in table \"ADDR\" is too wide.",
                                "Error in \"DB_DefineIndex\" for table \"ADDR\"."}));
}

// Overlong names are cut and not refused: 45 characters become 40 for a table, 50 become 40 for a
// column, and the extension ABCDE becomes ABC.
TEST_F(SchemaModelTest, NamesAreKeptToTheirFields) {
  const std::string longName(45, 'N');
  const K8TDEF table = DB_DEFINETABLE(user_, catalog_, longName.c_str(), "LONG.DBF", "LONG",
                                      K8Format_dBase4 | K8Format_NDX, "ABCDE");
  ASSERT_NE(table, 0);
  EXPECT_EQ(TableFromHandle(table)->name, std::string(40, 'N'));
  EXPECT_EQ(TableFromHandle(table)->oldFormatExtension, "ABC");
  ASSERT_EQ(
      DB_DEFINECOLUMN(user_, table, std::string(50, 'c').c_str(), K8Column_Character, 5, 0, "", 1),
      1);
  EXPECT_EQ(TableFromHandle(table)->columns[0]->Name(), std::string(40, 'c'));
}

TEST_F(SchemaModelTest, FilesOfATable) {
  using k8::catalog::DataFilePath;
  using k8::catalog::IndexFilePath;
  const std::string dir = dir_.path() + "/";
  // With no path of its own, the table's files lie in the directory of the catalog file.
  EXPECT_EQ(DataFilePath(*table_), dir + "ADDR.DBF");
  // An index file is called after the table's index name followed by the index number in three
  // digits, so 2 gives ADDR002. The extension follows the index format.
  EXPECT_EQ(IndexFilePath(*table_, 2), dir + "ADDR002.NDX");
  // The definition is changed directly, because the point is how the path is derived from its
  // fields. The steps below build on one another, so their order matters.
  table_->format = K8Format_dBase4 | K8Format_NTX;
  EXPECT_EQ(IndexFilePath(*table_, 12), dir + "ADDR012.NTX");
  // Replaces the catalog's directory for the data file, and for index files too as long as
  // indexPath is empty. Paths end in a slash because they are joined to the file name as they are.
  table_->tablePath = "/data/";
  EXPECT_EQ(DataFilePath(*table_), "/data/ADDR.DBF");
  EXPECT_EQ(IndexFilePath(*table_, 1), "/data/ADDR001.NTX");
  table_->indexPath = "/idx/";
  // The format in the third argument overrides the table's own. The table is set to NTX at this
  // point, yet the file asked for is an NDX one.
  EXPECT_EQ(IndexFilePath(*table_, 1, K8Format_dBase4 | K8Format_NDX), "/idx/ADDR001.NDX");

  // A file name without an extension gets .DBF when the path is built.
  const K8TDEF bare = DefineTable(catalog_, "BARE", "BARE", "BARE");
  ASSERT_NE(bare, 0);
  EXPECT_EQ(DataFilePath(*TableFromHandle(bare)), dir + "BARE.DBF");
  EXPECT_EQ(k8::catalog::DataFileBaseName(*table_), "ADDR");
}

TEST_F(SchemaModelTest, IndexKeyExpressions) {
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "AMOUNT_OF_MONEY", K8Column_Numeric, 10, 2, "", 11), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "ID", K8Column_AutoKey, 6, 0, "", 12), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "LAST_VISITED", K8Column_Date, 0, 0, "", 13), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "FAVOURITE_PLACE", K8Column_Logical, 0, 0, "", 14), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "NOTES", K8Column_Memo, 0, 0, "", 15), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, "PICTURE", K8Column_Binary, 0, 0, "", 16), 1);
  // One column of each type allowed in a key expression. The widths come to 10 + 10 + 6 + 10 + 1 =
  // 37, so the key width limit is not involved.
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "A+AMOUNT_OF_MONEY+ID+LAST_VISITED+FAVOURITE_PLACE"), 1);
  // Defining an index on a Memo column succeeds. The type is refused only when the key expression
  // is built, and the Binary column below behaves the same way.
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "B+NOTES"), 1);
  ASSERT_EQ(DB_DEFINEINDEX(user_, handle_, "C+PICTURE"), 1);
  ASSERT_EQ(table_->indexes.size(), 3u);

  const auto key = k8::catalog::IndexKeyExpression(*table_->indexes[0]);
  EXPECT_TRUE(key.ok());
  // Column names are cut to ten characters, so AMOUNT_OF_MONEY appears as AMOUNT_OF_. Numeric and
  // AutoKey columns are wrapped in STR and dates in DTOC, while character and logical columns
  // stand alone.
  EXPECT_EQ(key.text, "A+STR(AMOUNT_OF_)+STR(ID)+DTOC(LAST_VISIT)+FAVOURITE_");
  EXPECT_STREQ(k8::catalog::IndexKeyExpression(*table_->indexes[1]).error,
               "Memo columns cannot be used in index expressions.");
  EXPECT_STREQ(k8::catalog::IndexKeyExpression(*table_->indexes[2]).error,
               "Binary columns cannot be used in index expressions.");
}

TEST_F(SchemaModelTest, IndexKeyExpressionTooLong) {
  // Each part is "DTOC(" + 10 characters + ")", 16 characters: 15 parts make 15 * 16 + 14 = 254
  // characters; a 16th part would reach 256.
  Index index;
  // The index is put together by hand and never added to the table, so the test can take a column
  // away again and rebuild the expression.
  index.table = table_;
  for (int i = 1; i <= 16; ++i) {
    // The leading zero makes every name exactly ten characters, from DATECOL_01 to DATECOL_16, so
    // each part of the expression has the same length.
    const std::string name = "DATECOL_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, handle_, name.c_str(), K8Column_Date, 0, 0, "", 200 + i), 1);
    index.columns.push_back(table_->columns.back());
  }
  EXPECT_STREQ(k8::catalog::IndexKeyExpression(index).error, "Index expression too long.");
  index.columns.pop_back();
  const auto key = k8::catalog::IndexKeyExpression(index);
  EXPECT_TRUE(key.ok());
  EXPECT_EQ(key.text.size(), 254u);
  // Two parts of 16 characters and the plus sign between them make the 33 characters compared.
  EXPECT_EQ(key.text.substr(0, 33), "DTOC(DATECOL_01)+DTOC(DATECOL_02)");
}

TEST_F(SchemaModelTest, ColumnLookupByPlainAndQualifiedName) {
  const auto& columns = table_->columns;
  // Names match whatever their case, with or without the table name in front.
  EXPECT_EQ(k8::catalog::LookupColumn(columns, "b").column, columns[1]);
  EXPECT_EQ(k8::catalog::LookupColumn(columns, "addr.C").column, columns[2]);
  // ADDR has a column C, but the qualifier must match too, so a wrong table name finds nothing.
  EXPECT_EQ(k8::catalog::LookupColumn(columns, "OTHER.C").column, nullptr);
  EXPECT_EQ(k8::catalog::LookupColumn(columns, "D").column, nullptr);
}

TEST_F(SchemaModelTest, AmbiguousColumnNameIsReported) {
  const K8TDEF other = DefineTable(catalog_, "OTHER", "OTHER.DBF", "OTH");
  ASSERT_EQ(CharColumn(other, "A"), 1);
  // A list of columns from two tables, as a derived table holds them.
  std::vector<Column*> both = table_->columns;
  both.push_back(TableFromHandle(other)->columns[0]);
  // An ambiguous name gives null, as an unknown one does, so only the message tells the two apart.
  // The qualified name below picks one column and adds no message.
  EXPECT_EQ(k8::catalog::FindColumnReporting(*session(), both, "A"), nullptr);
  EXPECT_EQ(k8::catalog::FindColumnReporting(*session(), both, "other.a"), both.back());
  EXPECT_EQ(ReportAndTakeMessages(),
            (std::vector<std::string>{
                "Column name \"A\" is ambiguous (two or more columns in the table have the same "
                "name. Use the \"TableName . ColumnName\" format."}));
}

// Extension points.

std::unique_ptr<TableDefinition> FailingAnalyzer(k8::Session& session,
                                                 k8::catalog::Catalog&, std::string_view) {
  // An analyzer reports its own reason before it returns null; the calling routine adds the
  // summary line after it.
  k8::AddMessage(session, "Syntax error at posn 1: Table Name expected in relational expression.");
  return nullptr;
}

// Stands in for a real analyzer and ignores the expression. It deliberately sets a kind, name and
// file name that a derived table must not keep, so the test can see the caller replace them.
std::unique_ptr<TableDefinition> AnalyzerCopyingFirstTable(k8::Session&,
                                                           k8::catalog::Catalog& catalog,
                                                           std::string_view) {
  auto derived = TableDefinition::Create(catalog, k8::catalog::TableKind::kBase);
  derived->name = "Derived Table";
  derived->fileName = "dummy";
  const TableDefinition& source = *catalog.tables.front();
  // Copies pointers and not columns, so the derived table refers to the very columns of the base
  // table.
  derived->columns = source.columns;
  derived->visibleColumns = source.columns;
  derived->indexes = source.indexes;
  return derived;
}

// Counts its living objects through the given counter, up on construction and down on destruction,
// which makes the release visible from outside.
struct CountingPrototype : k8::catalog::CursorPrototype {
  explicit CountingPrototype(int* live) : live_(live) { ++*live_; }
  ~CountingPrototype() override { --*live_; }
  int* live_;
};
int gLivePrototypes = 0;
// Keeps its value from one test to the next, so a test that sets it must clear it again.
bool gFactoryFails = false;

// Returning null is how a factory reports failure.
std::unique_ptr<k8::catalog::CursorPrototype> TestFactory(TableDefinition&) {
  if (gFactoryFails) return nullptr;
  return std::make_unique<CountingPrototype>(&gLivePrototypes);
}

class ExtensionPointTest : public SchemaModelTest {
 protected:
  // The extension points are set for the whole process and not for one fixture, so they are
  // cleared here even when a test fails; otherwise the next test would run with this one's
  // functions.
  void TearDown() override {
    k8::catalog::SetRelationalExpressionAnalyzer(nullptr);
    k8::catalog::SetCursorPrototypeFactory(nullptr);
    k8::catalog::SetOpenTableProbe(nullptr);
    SchemaModelTest::TearDown();
  }
};

// With no analyzer set, the expression is stored as text and not examined, so the derived table
// has no columns yet.
TEST_F(ExtensionPointTest, DerivedTableWithoutAnalyzerStoresItsExpression) {
  const K8TDEF derived = DB_DEFINEDERIVEDTABLE(user_, catalog_, "Alpha", "ADDR PROJECT ( A )");
  ASSERT_NE(derived, 0);
  const TableDefinition* table = TableFromHandle(derived);
  EXPECT_TRUE(table->IsDerived());
  EXPECT_EQ(table->name, "Alpha");
  EXPECT_EQ(table->relationalExpression, "ADDR PROJECT ( A )");
  EXPECT_TRUE(table->columns.empty());
}

TEST_F(ExtensionPointTest, AnalyzerBuildsTheDerivedTable) {
  k8::catalog::SetRelationalExpressionAnalyzer(&AnalyzerCopyingFirstTable);
  // Gives ADDR an index, so that the analyzer's copy has indexes to hand over as well.
  ASSERT_EQ(DB_DEFINEPK(user_, handle_, "A"), 1);
  const K8TDEF derived = DB_DEFINEDERIVEDTABLE(user_, catalog_, "Alpha", "ADDR");
  ASSERT_NE(derived, 0);
  const TableDefinition* table = TableFromHandle(derived);
  EXPECT_TRUE(table->IsDerived());
  EXPECT_EQ(table->name, "Alpha");
  EXPECT_EQ(table->fileName, "");
  EXPECT_EQ(table->columns, table_->columns);
  EXPECT_EQ(table->columns[0]->QualifiedName(), "ADDR.A");  // still the base table's column
  // The call is refused although the derived table knows column A, because indexes belong to base
  // tables.
  EXPECT_EQ(DB_DEFINEINDEX(user_, derived, "A"), 0);
  TakeMessages();
}

TEST_F(ExtensionPointTest, AnalyzerFailureGetsTheSummary) {
  k8::catalog::SetRelationalExpressionAnalyzer(&FailingAnalyzer);
  EXPECT_EQ(DB_DEFINEDERIVEDTABLE(user_, catalog_, "Alpha", "+"), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Syntax error at posn 1: Table Name expected in relational expression.",
                "Error in \"DB_DefineDerivedTable\" for derived table \"Alpha\"."}));
  // The failed definition must leave no table behind under the requested name.
  EXPECT_EQ(k8::catalog::FindTable(*k8::catalog::CatalogFromHandle(catalog_), "Alpha"), nullptr);
}

TEST_F(ExtensionPointTest, CursorPrototypeIsMadeWithTheTableAndReleasedWithIt) {
  k8::catalog::SetCursorPrototypeFactory(&TestFactory);
  const K8TDEF other = DefineTable(catalog_, "OTHER", "OTHER.DBF", "OTH");
  ASSERT_NE(other, 0);
  EXPECT_NE(TableFromHandle(other)->cursorPrototype, nullptr);
  // ADDR was defined before the factory was set, so only OTHER has a prototype and the count is 1.
  EXPECT_EQ(gLivePrototypes, 1);
  k8::catalog::FreeSessionCatalogs(*session());
  EXPECT_EQ(gLivePrototypes, 0);
}

TEST_F(ExtensionPointTest, CursorPrototypeFailureRefusesTheTable) {
  k8::catalog::SetCursorPrototypeFactory(&TestFactory);
  gFactoryFails = true;
  EXPECT_EQ(DefineTable(catalog_, "OTHER", "OTHER.DBF", "OTH"), 0);
  // Cleared right after the call, before a check can end the test early.
  gFactoryFails = false;
  // Three levels report in turn: the cause, the table that could not be made, and the exported
  // routine.
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Out of memory.", "Could not create table \"OTHER\".",
                                      "Error in \"DB_DefineTable\"."}));
  EXPECT_EQ(k8::catalog::FindTable(*k8::catalog::CatalogFromHandle(catalog_), "OTHER"), nullptr);
}

// Lifetime of the handles.

TEST_F(SchemaModelTest, FreeingTheSessionsCatalogsReleasesEveryHandle) {
  const K8CAT second = DB_CREATECATALOG(user_, "SECOND", Path("SECOND.SC").c_str());
  ASSERT_NE(second, 0);
  // The session lists its catalogs in the order they were created.
  EXPECT_EQ(session()->catalogsUnderDefinition, (std::vector<uint16_t>{catalog_, second}));
  k8::catalog::FreeSessionCatalogs(*session());
  EXPECT_TRUE(session()->catalogsUnderDefinition.empty());
  // From here on only handle numbers are used; table_ and the definitions behind it are gone.
  EXPECT_EQ(platform::KindOfHandle(catalog_), platform::HandleKind::kFree);
  EXPECT_EQ(platform::KindOfHandle(second), platform::HandleKind::kFree);
  EXPECT_EQ(platform::KindOfHandle(handle_), platform::HandleKind::kFree);
  // A handle that has been freed is refused in the same way as one that never existed.
  EXPECT_EQ(DB_DEFINECOLUMN(user_, handle_, "D", K8Column_Character, 5, 0, "", 9), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Invalid table handle."});
}

// Every definition export refuses user handle 0 with a box captioned with its own name.
TEST(SchemaExportsUserHandle, EveryExportShowsTheInvalidUserBox) {
  MessageBoxRecorder boxes;
  // The remaining arguments, such as handle 1, need not refer to anything: the user handle is
  // checked first.
  const std::vector<std::pair<const char*, std::function<int()>>> calls = {
      {"DB_CreateCatalog", [] { return DB_CREATECATALOG(0, "A", "A.SC"); }},
      {"DB_DefineTable", [] { return DB_DEFINETABLE(0, 1, "T", "T.DBF", "T", K8Format_dBase4 | K8Format_NDX, nullptr); }},
      {"DB_DefineDerivedTable", [] { return DB_DEFINEDERIVEDTABLE(0, 1, "T", "X"); }},
      {"DB_DefineColumn", [] { return DB_DEFINECOLUMN(0, 1, "C", K8Column_Character, 1, 0, "", 1); }},
      {"DB_DefinePK", [] { return DB_DEFINEPK(0, 1, "C"); }},
      {"DB_DefineFK", [] { return DB_DEFINEFK(0, 1, "C", "T", 0); }},
      {"DB_DefineIndex", [] { return DB_DEFINEINDEX(0, 1, "C"); }},
      {"DB_SetCharacterOverflows", [] { return DB_SETCHARACTEROVERFLOWS(0, 1, 1); }},
      {"DB_SetNumericOverflows", [] { return DB_SETNUMERICOVERFLOWS(0, 1, 1); }},
      {"DB_SetConversionErrors", [] { return DB_SETCONVERSIONERRORS(0, 1, 1); }},
      {"DB_WriteCatalog", [] { return DB_WRITECATALOG(0, 1); }},
      {"DB_CreateIndex", [] { return DB_CREATEINDEX(0, "A", "T", "I", "C"); }},
      {"DB_DropIndex", [] { return DB_DROPINDEX(0, "A", "T", "I"); }},
  };
  for (const auto& [routine, call] : calls) {
    // Without this, the boxes of earlier routines would add up and the count of one would fail
    // from the second routine on.
    boxes.clear();
    EXPECT_EQ(call(), 0) << routine;
    ASSERT_EQ(boxes.boxes().size(), 1u) << routine;
    EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
    EXPECT_EQ(boxes.boxes()[0].caption, std::string("K8DBN200 : ") + routine);
  }
}

}  // namespace
}  // namespace k8test
