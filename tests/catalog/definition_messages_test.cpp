// Every refusal of the definition calls, as a table: the call, its result 0 and the messages it
// reports, in order. Accepted boundary values are a table of their own.
#include <functional>

#include "catalog_fixture.h"

namespace k8test {
namespace {

// The format of every table here but the ones whose format is the refusal.
constexpr uint16_t kDbase4Ndx = K8Format_dBase4 | K8Format_NDX;

// The schema every case starts from: catalog DATA with a base table LIST and a derived table
// ALPHA. LIST's columns: NAME C20, CODE N5.0, WIDE C255, HALF C200, REST C60, NOTES Memo.
struct Schema {
  // The handles start at 0, the value the creating calls return on refusal. If a step of the
  // set-up fails, the case runs with a 0 handle, which the calls refuse as invalid.
  K8USER user = 0;
  K8CAT catalog = 0;
  K8TDEF list = 0;
  K8TDEF alpha = 0;
  // Holds the directory without a trailing slash. Path() adds the slash, and WithDir() puts the
  // same text in place of the marker, so paths in calls and in expected messages agree.
  std::string dir;
  // Path() only joins text and creates nothing. It returns a temporary string, so a case may use
  // c_str() on it only inside the call that takes it; a pointer kept beyond that statement would
  // dangle.
  std::string Path(const char* file) const { return dir + "/" + file; }
};

// One refused call. A row is only data until DefinitionRefusalTest runs it against a schema of its
// own, so a row may change the catalog without disturbing the other rows.
struct MessageCase {
  // Becomes the last part of the GoogleTest test name, so it must be unique in its table and hold
  // only letters, digits and underscores.
  const char* name;
  // The table is built before a schema exists, so the call receives the schema as an argument and
  // captures nothing. Table handles and plain 1 or 0 results both fit the int, and 0 means
  // refused.
  std::function<int(const Schema&)> call;
  // The complete list in the order reported: the specific reason first, then the summary line
  // where the call has one. One message too many or too few fails the case.
  std::vector<std::string> expected;  // "{dir}" stands for the test directory
};

// Names no table, unlike the three below, so the same text serves each refused DB_DEFINETABLE call
// whatever name it was given.
const char* kDefineTableError = "Error in \"DB_DefineTable\".";
const char* kPkError = "Error in \"DB_DefinePK\" for table \"LIST\".";
const char* kFkError = "Error in \"DB_DefineFK\" for table \"LIST\".";
// Fits LIST only. The case that tries to index ALPHA writes its summary out, because the summary
// quotes the table that was addressed.
const char* kIndexError = "Error in \"DB_DefineIndex\" for table \"LIST\".";

// Builds the summary line for one derived table. A missing and an empty name are both reported
// with empty quotes, so those cases pass "" here. A null pointer must not be passed, since the
// name is appended to a std::string.
std::string DerivedError(const char* name) {
  return std::string("Error in \"DB_DefineDerivedTable\" for derived table \"") + name + "\".";
}

// Defines a table in the schema's catalog and leaves out the old-format extension, the seventh
// argument. Cases that need another catalog handle or an extension call DB_DEFINETABLE directly.
K8TDEF Table(const Schema& s, const char* name, const char* file, const char* index,
             uint16_t format) {
  return DB_DEFINETABLE(s.user, s.catalog, name, file, index, format, nullptr);
}

// Adds a column to LIST. The schema uses Ids 1 to 6, so the cases pass 50 unless the Id is what
// they test; a taken Id could otherwise be the reason for the refusal.
int Column(const Schema& s, const char* name, int16_t type, int16_t width, int16_t decimals,
           const char* defaultValue, int32_t id) {
  return DB_DEFINECOLUMN(s.user, s.list, name, type, width, decimals, defaultValue, id);
}

// Each row breaks one rule and keeps the other arguments acceptable, so that the message can only
// come from that rule. The rows named CheckedBefore break two rules on purpose and fix which check
// comes first: decimals before a duplicate name, for instance, with CODE given width 2 and 4
// decimals.
const std::vector<MessageCase>& RefusalCases() {
  // A function-local static is built on the first call and then lives until the program ends, so
  // the returned reference stays valid.
  static const std::vector<MessageCase> cases = {
      // DB_CREATECATALOG
      {"CatalogFileExists",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "OTHER", s.Path("DATA.SC").c_str()); },
       {"Catalog file \"{dir}/DATA.SC\" already exists."}},
      {"CatalogNameMissing",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, nullptr, s.Path("N.SC").c_str()); },
       {"Name of the Catalog has not been specified."}},
      {"CatalogNameEmpty",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "", s.Path("N.SC").c_str()); },
       {"Catalog name must be at least 1 and not more than 8 characters in length."}},
      {"CatalogNameNineCharacters",
       [](const Schema& s) {
         // Nine letters are one more than the limit of eight. The path is a fresh one, so an
         // existing file cannot be the cause of the refusal.
         return DB_CREATECATALOG(s.user, "ABCDEFGHI", s.Path("N.SC").c_str());
       },
       {"Catalog name must be at least 1 and not more than 8 characters in length."}},
      {"CatalogNameWithBlank",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "A B", s.Path("N.SC").c_str()); },
       {"Catalog name must contain only valid DOS file-name characters."}},
      {"CatalogNameWithQuote",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "A\"B", s.Path("N.SC").c_str()); },
       {"Catalog name must contain only valid DOS file-name characters."}},
      {"CatalogFileCannotBeCreated",
       [](const Schema& s) {
         // The set-up makes no directory called "missing". The catalog name passes its checks and
         // the call gets as far as creating the file, which then fails. Catalog creation reports
         // this one message and no summary line.
         return DB_CREATECATALOG(s.user, "NEW", s.Path("missing/N.SC").c_str());
       },
       {"Error creating catalog file \"{dir}/missing/N.SC\"."}},

      // DB_DEFINETABLE
      {"TableNameMissing", [](const Schema& s) { return Table(s, nullptr, "T.DBF", "T", kDbase4Ndx); },
       {"Table Name must be specified.", kDefineTableError}},
      {"TableNameEmpty", [](const Schema& s) { return Table(s, "", "T.DBF", "T", kDbase4Ndx); },
       {"Table Name must be specified.", kDefineTableError}},
      {"TableFileMissing", [](const Schema& s) { return Table(s, "T", nullptr, "T", kDbase4Ndx); },
       {"Table File Name must be specified.", kDefineTableError}},
      {"TableFileEmpty", [](const Schema& s) { return Table(s, "T", "", "T", kDbase4Ndx); },
       {"Table File Name must be 1 to 12 characters in length.", kDefineTableError}},
      {"TableFileThirteenCharacters",
       [](const Schema& s) { return Table(s, "T", "ABCDEFGHI.DBF", "T", kDbase4Ndx); },
       {"Table File Name must be 1 to 12 characters in length.", kDefineTableError}},
      {"TableFileWithBackslash",
       [](const Schema& s) { return Table(s, "T", "D\\T.DBF", "T", kDbase4Ndx); },
       {"Table File Name should not contain a path.", kDefineTableError}},
      {"TableFileWithSlash", [](const Schema& s) { return Table(s, "T", "D/T.DBF", "T", kDbase4Ndx); },
       {"Table File Name should not contain a path.", kDefineTableError}},
      {"IndexNameMissing", [](const Schema& s) { return Table(s, "T", "T.DBF", nullptr, kDbase4Ndx); },
       {"Index Name must be specified.", kDefineTableError}},
      {"IndexNameEmpty", [](const Schema& s) { return Table(s, "T", "T.DBF", "", kDbase4Ndx); },
       {"Index Name must be 1 to 5 characters in length.", kDefineTableError}},
      {"IndexNameSixCharacters",
       [](const Schema& s) { return Table(s, "T", "T.DBF", "ABCDEF", kDbase4Ndx); },
       {"Index Name must be 1 to 5 characters in length.", kDefineTableError}},
      {"IndexNameWithPath", [](const Schema& s) { return Table(s, "T", "T.DBF", "A\\B", kDbase4Ndx); },
       {"Index Name should not contain a path.", kDefineTableError}},
      {"IndexNameWithExtension",
       [](const Schema& s) { return Table(s, "T", "T.DBF", "A.B", kDbase4Ndx); },
       {"Index Name should not contain an extension.", kDefineTableError}},
      // Refused format words stay numbers: the number is what these cases are about.
      {"DataFormat1", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0101); },
       {"File format not yet supported in Table \"T\".", kDefineTableError}},
      {"DataFormat3", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0103); },
       {"File format not yet supported in Table \"T\".", kDefineTableError}},
      {"DataFormat4", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0104); },
       {"File format not yet supported in Table \"T\".", kDefineTableError}},
      {"DataFormat0", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0100); },
       {"Invalid data format in Table \"T\".", kDefineTableError}},
      {"DataFormat6", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0106); },
       {"Invalid data format in Table \"T\".", kDefineTableError}},
      {"DataFormatCheckedBeforeIndexFormat",
       [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0903); },
       {"File format not yet supported in Table \"T\".", kDefineTableError}},
      {"IndexFormat0", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0002); },
       {"Index format not yet supported in Table \"T\".", kDefineTableError}},
      {"IndexFormat3", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0302); },
       {"Index format not yet supported in Table \"T\".", kDefineTableError}},
      {"IndexFormat4", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0405); },
       {"Index format not yet supported in Table \"T\".", kDefineTableError}},
      {"IndexFormat5", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", 0x0502); },
       {"Invalid index format in Table \"T\".", kDefineTableError}},
      {"TableNameTakenInOtherCase",
       [](const Schema& s) { return Table(s, "list", "OTHER.DBF", "T", kDbase4Ndx); },
       {"Table \"list\" already exists in the Catalog.", kDefineTableError}},
      {"TableNameTakenByDerivedTable",
       [](const Schema& s) { return Table(s, "Alpha", "OTHER.DBF", "T", kDbase4Ndx); },
       {"Table \"Alpha\" already exists in the Catalog.", kDefineTableError}},
      {"TableFileTakenInOtherCase",
       [](const Schema& s) { return Table(s, "T", "list.dbf", "T", kDbase4Ndx); },
       {"A table with file name \"list.dbf\" already exists in the Catalog.", kDefineTableError}},
      {"TableFileTakenWithoutExtension",
       [](const Schema& s) { return Table(s, "T", "LIST", "T", kDbase4Ndx); },
       {"A table with file name \"LIST\" already exists in the Catalog.", kDefineTableError}},

      // DB_DEFINEDERIVEDTABLE
      {"DerivedNameMissing",
       [](const Schema& s) { return DB_DEFINEDERIVEDTABLE(s.user, s.catalog, nullptr, "LIST"); },
       {"Table Name must be specified for a new table.", DerivedError("")}},
      {"DerivedNameEmpty",
       [](const Schema& s) { return DB_DEFINEDERIVEDTABLE(s.user, s.catalog, "", "LIST"); },
       {"Table Name must be specified for a new table.", DerivedError("")}},
      {"DerivedExpressionMissing",
       [](const Schema& s) { return DB_DEFINEDERIVEDTABLE(s.user, s.catalog, "D", nullptr); },
       {"Derived table must specify a relational expression.", DerivedError("D")}},
      {"DerivedExpressionEmpty",
       [](const Schema& s) { return DB_DEFINEDERIVEDTABLE(s.user, s.catalog, "D", ""); },
       {"Derived table must specify a relational expression.", DerivedError("D")}},
      {"DerivedNameTaken",
       [](const Schema& s) { return DB_DEFINEDERIVEDTABLE(s.user, s.catalog, "LIST", "ALPHA"); },
       {"Table \"LIST\" already exists in the Catalog.", DerivedError("LIST")}},
      {"DerivedWithSetOrder",
       [](const Schema& s) {
         // The clause is written in lower case and after a valid table name, to show that it is
         // found whatever its case. The two literals in the expected text are joined by the
         // compiler into one message; the summary is the second.
         return DB_DEFINEDERIVEDTABLE(s.user, s.catalog, "D", "list set order ( NAME )");
       },
       {"\"Set Order\" is not valid in a relational expression. Use the \"DB_SetOrder\" function "
        "after the table has been opened.",
        DerivedError("D")}},

      // DB_DEFINECOLUMN
      {"ColumnNameMissing", [](const Schema& s) { return Column(s, nullptr, K8Column_Character, 10, 0, "", 50); },
       {"Name not specified when creating column for table \"LIST\"."}},
      {"ColumnNameEmpty", [](const Schema& s) { return Column(s, "", K8Column_Character, 10, 0, "", 50); },
       {"Name not specified when creating column for table \"LIST\"."}},
      {"NumericDecimalsFillWidth",
       [](const Schema& s) { return Column(s, "AMOUNT", K8Column_Numeric, 5, 5, "", 50); },
       {"Column \"AMOUNT\" has too many decimals to fit in the specified width."}},
      {"DecimalsCheckedBeforeDuplicateName",
       [](const Schema& s) { return Column(s, "CODE", K8Column_Numeric, 2, 4, "", 50); },
       {"Column \"CODE\" has too many decimals to fit in the specified width."}},
      {"ColumnNameTakenInOtherCase",
       [](const Schema& s) { return Column(s, "name", K8Column_Character, 10, 0, "", 50); },
       {"Column \"name\" already exists in table \"LIST\"."}},
      {"DefaultValueFortyOneCharacters",
       [](const Schema& s) { return Column(s, "OTHER", K8Column_Character, 50, 0, std::string(41, 'x').c_str(), 50); },
       {"The default value for column \"OTHER\" is too large."}},
      // Type codes outside 1 to 7 stay numbers: they are what is refused.
      {"ColumnType0", [](const Schema& s) { return Column(s, "OTHER", 0, 10, 0, "", 50); },
       {"Column \"OTHER\" has an invalid column type."}},
      {"ColumnType8", [](const Schema& s) { return Column(s, "OTHER", 8, 10, 0, "", 50); },
       {"Column \"OTHER\" has an invalid column type."}},
      {"ColumnIdTaken", [](const Schema& s) { return Column(s, "OTHER", K8Column_Character, 10, 0, "", 2); },
       {"Creating column \"OTHER\" with the same Id as a column already in the table."}},

      // DB_DEFINEPK
      {"SecondPrimaryKey",
       [](const Schema& s) {
         // This first key has to be accepted. Its result is not checked here, but if it were
         // refused its own messages would come first in the list and fail the comparison.
         DB_DEFINEPK(s.user, s.list, "NAME+CODE");
         // The second key has other columns than the first, so the refusal rests on a key being
         // there and not on the two keys being alike.
         return DB_DEFINEPK(s.user, s.list, "CODE");
       },
       {"Table \"LIST\" already has a Primary Key.", kPkError}},
      {"PrimaryKeyColumnMissing",
       [](const Schema& s) { return DB_DEFINEPK(s.user, s.list, "NAME + NOPE"); },
       {"Column \"NOPE\" in PK does not exist in the table \"LIST\".", kPkError}},
      {"PrimaryKeyColumnTooWide", [](const Schema& s) { return DB_DEFINEPK(s.user, s.list, "WIDE"); },
       {"Column \"WIDE\" is too wide to be part of a key or index.", kPkError}},
      {"PrimaryKeyTooWide",
       [](const Schema& s) { return DB_DEFINEPK(s.user, s.list, "HALF + REST"); },
       {"Btree key width in table \"LIST\" is too wide.", kPkError}},

      // DB_DEFINEFK
      {"ForeignKeyColumnsMissing",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, nullptr, "TYPES", 0); },
       {"Foreign Key column names in table \"LIST\" have not been specified.", kFkError}},
      {"ForeignKeyColumnsEmpty",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "", "TYPES", 0); },
       {"Foreign Key column names in table \"LIST\" have not been specified.", kFkError}},
      {"ForeignKeyReferenceMissing",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", nullptr, 0); },
       {"Foreign Key references table in table \"LIST\" has not been specified.", kFkError}},
      {"ForeignKeyReferenceEmpty",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", "", 0); },
       {"Foreign Key references table in table \"LIST\" has not been specified.", kFkError}},
      {"ForeignKeyUpdateSetsDefaultWithoutNulls",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", "TYPES", K8FK_UpdateSetDefault); },
       {"Foreign Key for table \"LIST\" specifies nulls not allowed and Primary Key updates to set "
        "the Foreign Key to its default. These two options are not compatible.",
        kFkError}},
      {"ForeignKeyUpdateCheckedBeforeDelete",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", "TYPES", K8FK_UpdateSetDefault | K8FK_DeleteSetDefault); },
       {"Foreign Key for table \"LIST\" specifies nulls not allowed and Primary Key updates to set "
        "the Foreign Key to its default. These two options are not compatible.",
        kFkError}},
      {"ForeignKeyDeleteSetsDefaultWithoutNulls",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", "TYPES", K8FK_DeleteSetDefault); },
       {"Foreign Key for table \"LIST\" specifies nulls not allowed and Primary Key deletions to "
        "set the Foreign Key to its default. These two options are not compatible.",
        kFkError}},
      {"ForeignKeyColumnMissing",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE+NOPE", "TYPES", 0); },
       {"Column \"NOPE\" in FK does not exist in the table \"LIST\".", kFkError}},
      {"ForeignKeyColumnTooWide",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "WIDE", "TYPES", 0); },
       {"Column \"WIDE\" is too wide to be part of a key or index.", kFkError}},

      // DB_DEFINEINDEX
      {"IndexOnDerivedTable", [](const Schema& s) { return DB_DEFINEINDEX(s.user, s.alpha, "X"); },
       {"Indexes can not be created on derived tables (\"ALPHA\").",
        "Error in \"DB_DefineIndex\" for table \"ALPHA\"."}},
      {"IndexColumnMissing", [](const Schema& s) { return DB_DEFINEINDEX(s.user, s.list, "NOPE"); },
       {"Column \"NOPE\" in index does not exist in the table \"LIST\".", kIndexError}},
      {"IndexColumnTooWide", [](const Schema& s) { return DB_DEFINEINDEX(s.user, s.list, "WIDE"); },
       {"Column \"WIDE\" is too wide to be part of a key or index.", kIndexError}},
      {"IndexTooWide",
       [](const Schema& s) { return DB_DEFINEINDEX(s.user, s.list, "REST+HALF"); },
       {"Btree key width in table \"LIST\" is too wide.", kIndexError}},

      // Settings
      {"NumericOverflows0",
       [](const Schema& s) { return DB_SETNUMERICOVERFLOWS(s.user, s.list, 0); },
       {"FATAL ERROR 1 - please contact Tessel Technical Support."}},
      {"NumericOverflows3",
       [](const Schema& s) { return DB_SETNUMERICOVERFLOWS(s.user, s.list, 3); },
       {"FATAL ERROR 1 - please contact Tessel Technical Support."}},
      {"ConversionErrors0",
       [](const Schema& s) { return DB_SETCONVERSIONERRORS(s.user, s.list, 0); },
       {"FATAL ERROR 2 - please contact Tessel Technical Support."}},
      {"ConversionErrors3",
       [](const Schema& s) { return DB_SETCONVERSIONERRORS(s.user, s.list, 3); },
       {"FATAL ERROR 2 - please contact Tessel Technical Support."}},

      // Handle checks
      {"DefineTableWithoutCatalog",
       [](const Schema& s) {
         // Called directly because Table() passes the schema's own catalog. The name, file, index
         // and format are all acceptable, which leaves handle 0 as the only reason to refuse.
         return DB_DEFINETABLE(s.user, 0, "T", "T.DBF", "T", kDbase4Ndx, nullptr);
       },
       {"Invalid catalog handle or the catalog has been closed."}},
      {"DefineTableWithTableHandle",
       [](const Schema& s) {
         // The handle is live but belongs to a table, so a check for zero alone would let it
         // through. The call has to look at the kind of the handle as well.
         return DB_DEFINETABLE(s.user, s.list, "T", "T.DBF", "T", kDbase4Ndx, nullptr);
       },
       {"Invalid catalog handle or the catalog has been closed."}},
      {"DefineDerivedWithoutCatalog",
       [](const Schema& s) { return DB_DEFINEDERIVEDTABLE(s.user, 0, "D", "LIST"); },
       {"Invalid catalog handle or the catalog has been closed."}},
      {"WriteCatalogWithUserHandle",
       [](const Schema& s) { return DB_WRITECATALOG(s.user, s.user); },
       {"Invalid catalog handle or the catalog has been closed."}},
      {"DefineColumnWithCatalogHandle",
       [](const Schema& s) {
         // The reverse mix-up: a live catalog handle where a table handle is needed. Column()
         // cannot express it, since it passes LIST. Id 60 is free, so the Id plays no part.
         return DB_DEFINECOLUMN(s.user, s.catalog, "X", K8Column_Character, 10, 0, "", 60);
       },
       {"Invalid table handle."}},
      {"DefinePkWithoutTable", [](const Schema& s) { return DB_DEFINEPK(s.user, 0, "NAME"); },
       {"Invalid table handle."}},
      {"DefineFkWithoutTable",
       [](const Schema& s) { return DB_DEFINEFK(s.user, 0, "CODE", "TYPES", 0); },
       {"Invalid table handle."}},
      {"DefineIndexWithoutTable", [](const Schema& s) { return DB_DEFINEINDEX(s.user, 0, "NAME"); },
       {"Invalid table handle."}},
      {"CharacterOverflowsWithoutTable",
       [](const Schema& s) { return DB_SETCHARACTEROVERFLOWS(s.user, 0, 1); },
       {"Invalid table handle."}},
      {"NumericOverflowsWithoutTable",
       [](const Schema& s) { return DB_SETNUMERICOVERFLOWS(s.user, 0, 1); },
       {"Invalid table handle."}},
      {"ConversionErrorsWithoutTable",
       [](const Schema& s) { return DB_SETCONVERSIONERRORS(s.user, 0, 1); },
       {"Invalid table handle."}},
  };
  return cases;
}

// Common base of the refused and the accepted cases. It adds only MakeSchema() to CatalogTest, so
// both tables run against the same starting catalog and their boundary values can be compared
// directly.
class DefinitionTest : public CatalogTest {
 protected:
  // Called from the test body and not from SetUp(), so a test that needs no schema can skip it. It
  // returns a value, and GoogleTest's ASSERT macros need a void function; hence EXPECT, which
  // records a failure and carries on.
  Schema MakeSchema() {
    Schema s;
    s.user = user_;
    // Must be the directory the catalog is created in, because the expected messages are completed
    // from it.
    s.dir = dir_.path();
    // Leaves the catalog file DATA.SC in the test directory; the CatalogFileExists case depends on
    // finding it there.
    s.catalog = CreateCatalog();
    // The table cases collide with this name and file in several spellings. "list" is the same
    // table name, and both "list.dbf" and "LIST" count as the file LIST.DBF: case is ignored and a
    // missing extension is filled in.
    s.list = DefineTable(s.catalog, "LIST", "LIST.DBF", "LST");
    EXPECT_NE(s.list, 0);
    // Ids run from 1 to 6 in the order of definition. NAME is the column that the case with the
    // name in lower case runs into.
    EXPECT_EQ(DB_DEFINECOLUMN(user_, s.list, "NAME", K8Column_Character, 20, 0, "", 1), 1);
    // Narrow enough for keys, so most foreign key cases use it and fail for another reason. It
    // also holds Id 2, which the ColumnIdTaken case tries to use again.
    EXPECT_EQ(DB_DEFINECOLUMN(user_, s.list, "CODE", K8Column_Numeric, 5, 0, "", 2), 1);
    // Too wide on its own for a key or index. Cases with WIDE therefore get the message about the
    // column and not the one about the total key width.
    EXPECT_EQ(DB_DEFINECOLUMN(user_, s.list, "WIDE", K8Column_Character, 255, 0, "", 3), 1);
    // HALF and REST are each narrow enough for a key, but together they take 200 + 60 = 260
    // characters, above the 251 that the accepted cases reach. That brings out the message about
    // the total width.
    EXPECT_EQ(DB_DEFINECOLUMN(user_, s.list, "HALF", K8Column_Character, 200, 0, "", 4), 1);
    EXPECT_EQ(DB_DEFINECOLUMN(user_, s.list, "REST", K8Column_Character, 60, 0, "", 5), 1);
    EXPECT_EQ(DB_DEFINECOLUMN(user_, s.list, "NOTES", K8Column_Memo, 0, 0, "", 6), 1);
    // Gives the cases a name taken by a derived table, since base and derived tables share one set
    // of names, and a valid table handle on which an index must be refused.
    s.alpha = DB_DEFINEDERIVEDTABLE(user_, s.catalog, "ALPHA", "LIST");
    EXPECT_NE(s.alpha, 0);
    // The set-up has to be silent. A message left over from it would stand before those of the
    // case and make the comparison fail for the wrong reason.
    EXPECT_TRUE(TakeMessages().empty());
    return s;
  }
};

// Joins the schema fixture with one row of the table. GoogleTest makes a new fixture object for
// each row, so every case starts from a fresh schema.
class DefinitionRefusalTest : public DefinitionTest,
                              public ::testing::WithParamInterface<MessageCase> {};

// Takes the text by value, since it edits its own copy and the row in the static table must stay
// unchanged. The directory must not contain the marker itself: the search starts again at the
// front after each replacement and would then never finish.
std::string WithDir(std::string text, const std::string& dir) {
  // The 5 is the length of "{dir}". With the directory /tmp/x, "{dir}/N.SC" becomes "/tmp/x/N.SC",
  // and the next search finds nothing and ends the loop. A text without the marker is left as it
  // is.
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

// Runs one row: build the schema, make the call, then compare the result and the messages.
TEST_P(DefinitionRefusalTest, FailsWithItsMessagesInOrder) {
  const Schema s = MakeSchema();
  const MessageCase& c = GetParam();
  // The call comes before the messages are read, and after MakeSchema() has confirmed that none
  // were waiting, so what is compared below belongs to this call alone.
  EXPECT_EQ(c.call(s), 0);
  std::vector<std::string> expected;
  // The marker is replaced here and not in the table, because the directory is known only once the
  // fixture exists.
  for (const std::string& text : c.expected) expected.push_back(WithDir(text, s.dir));
  // Comparing whole vectors checks number, text and order at once.
  EXPECT_EQ(TakeMessages(), expected);
}

// The last argument names each test after its row instead of its position, so a failure shows up
// as EveryMessage/DefinitionRefusalTest.FailsWithItsMessagesInOrder/TableNameEmpty, and adding a
// row does not rename the others.
INSTANTIATE_TEST_SUITE_P(EveryMessage, DefinitionRefusalTest, ::testing::ValuesIn(RefusalCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The refusal table checks only result and messages. This test adds that the name is checked
// before the file is made, so that a refused catalog leaves nothing on disk. It needs no schema.
TEST_F(DefinitionTest, RefusedCatalogNameCreatesNoFile) {
  // One name for each kind of refusal: nine characters, a blank inside, and empty. They share one
  // path, and each round confirms that the file is still absent before the next begins.
  for (const char* name : {"ABCDEFGHI", "A B", ""}) {
    EXPECT_EQ(DB_CREATECATALOG(user_, name, Path("BAD.SC").c_str()), 0) << name;
    EXPECT_FALSE(std::filesystem::exists(Path("BAD.SC"))) << name;
  }
}

// Boundary values that the checks accept; each call succeeds and reports nothing.
struct AcceptedCase {
  // Follows the same naming rules as in MessageCase. No expected list is needed, since an accepted
  // call reports nothing.
  const char* name;
  // A non-zero result counts as success: 1 from calls that only report an outcome, a handle from
  // those that create something.
  std::function<int(const Schema&)> call;
};

// Many rows are the nearest neighbour of a refused one: 12 characters against 13 for a file name,
// 5 against 6 for an index name, 4 decimals against 5 in a width of 5, and 40 characters against
// 41 for a default value. When a limit changes, both tables have to change.
const std::vector<AcceptedCase>& AcceptedCases() {
  static const std::vector<AcceptedCase> cases = {
      {"CatalogNameWithUnderscoreAndDigit",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "DATA_1", s.Path("D1.SC").c_str()); }},
      {"CatalogNameWithHyphenAndTilde",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "A-B~C", s.Path("D2.SC").c_str()); }},
      {"CatalogNameOfEightPunctuationCharacters",
       [](const Schema& s) {
         // The name is exactly eight characters, so it tests the upper limit of the length
         // together with the permitted punctuation.
         return DB_CREATECATALOG(s.user, "!#$%&'()", s.Path("D3.SC").c_str());
       }},
      {"CatalogNameWithBracesAndBackquote",
       [](const Schema& s) { return DB_CREATECATALOG(s.user, "{^`}@z", s.Path("D4.SC").c_str()); }},
      {"TableFileTwelveCharacters",
       [](const Schema& s) { return Table(s, "T", "ABCDEFGH.DBF", "T", kDbase4Ndx); }},
      {"IndexNameFiveCharacters", [](const Schema& s) { return Table(s, "T", "T.DBF", "ABCDE", kDbase4Ndx); }},
      {"DBase3WithNtx", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", K8Format_dBase3 | K8Format_NTX); }},
      {"DBase4WithNdx", [](const Schema& s) { return Table(s, "T", "T.DBF", "T", kDbase4Ndx); }},
      {"OldFormatExtensionGiven",
       [](const Schema& s) {
         // Called directly because Table() passes no extension.
         return DB_DEFINETABLE(s.user, s.catalog, "T", "T.DBF", "T", kDbase4Ndx, "DAT");
       }},
      {"NumericDecimalsOneBelowWidth",
       [](const Schema& s) { return Column(s, "AMOUNT", K8Column_Numeric, 5, 4, "", 50); }},
      {"CharacterDecimalsNotChecked",
       [](const Schema& s) { return Column(s, "OTHER", K8Column_Character, 5, 9, "", 50); }},
      {"DefaultValueFortyCharacters",
       [](const Schema& s) { return Column(s, "OTHER", K8Column_Character, 50, 0, std::string(40, 'x').c_str(), 50); }},
      {"ForeignKeyNullsAllowedUpdateSetsDefault",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", "TYPES", K8FK_UpdateSetDefault | K8FK_NullsAllowed); }},
      {"ForeignKeyNullsAllowedDeleteSetsDefault",
       [](const Schema& s) { return DB_DEFINEFK(s.user, s.list, "CODE", "TYPES", K8FK_DeleteSetDefault | K8FK_NullsAllowed); }},
      {"PrimaryKeyOf251Characters",
       [](const Schema& s) {
         // LAST fills the key up to the limit: HALF 200 + LAST 51 = 251 characters. The result is
         // not checked here; if the column were refused, its message and the missing key column
         // would both fail the case.
         Column(s, "LAST", K8Column_Character, 51, 0, "", 50);
         return DB_DEFINEPK(s.user, s.list, "HALF+LAST");
       }},
      {"CharacterOverflowsAnyValue",
       [](const Schema& s) { return DB_SETCHARACTEROVERFLOWS(s.user, s.list, -7); }},
      {"NumericOverflows2", [](const Schema& s) { return DB_SETNUMERICOVERFLOWS(s.user, s.list, 2); }},
      {"ConversionErrors1", [](const Schema& s) { return DB_SETCONVERSIONERRORS(s.user, s.list, 1); }},
  };
  return cases;
}

// Same arrangement as DefinitionRefusalTest, with a row type of its own because the two tables
// carry different data.
class DefinitionAcceptedTest : public DefinitionTest,
                               public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(DefinitionAcceptedTest, SucceedsSilently) {
  const Schema s = MakeSchema();
  // Compared with 0 and not with 1, because calls that create something return a handle whose
  // value is not fixed.
  EXPECT_NE(GetParam().call(s), 0);
  // A call that succeeds but still leaves a message behind fails here.
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

// The prefix Boundaries keeps these tests apart from the refusals in test filters and reports.
INSTANTIATE_TEST_SUITE_P(Boundaries, DefinitionAcceptedTest, ::testing::ValuesIn(AcceptedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace k8test
