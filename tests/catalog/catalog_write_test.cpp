// DB_WRITECATALOG: the checks before writing, the bytes written (built here from the layout
// tables), and writes that fail without touching the old catalog file.
#include <filesystem>

#include "catalog/catalog_format.h"
#include "catalog/extension_points.h"
#include "catalog_fixture.h"
#include "platform/dosfile.h"
#include "platform/handles.h"

namespace k8test {
namespace {

namespace fmt = k8::catalog::format;

// An independent encoder of the layout tables, for the expected bytes.
class Golden {
 public:
  Golden& U16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Golden& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Golden& Text(const std::string& text, size_t field) {
    EXPECT_LT(text.size(), field);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.insert(bytes.end(), field - text.size(), 0);
    return *this;
  }
  Golden& Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
  }
  Golden& Header(const std::string& catalog, uint32_t tables) {
    return U32(fmt::kVersionStamp)
        .Text(catalog, fmt::kCatalogNameFieldSize)
        .Zeros(fmt::kCatalogReservedSize)
        .U32(tables);
  }
  Golden& BaseTableHeader(const std::string& name, uint16_t format, const std::string& index,
                          const std::string& file, const std::string& oldExtension = "") {
    return U16(fmt::kKindBase)
        .U16(format)
        .Text(name, fmt::kTableNameFieldSize)
        .Text(index, fmt::kIndexNameFieldSize)
        .Text(file, fmt::kTableFileNameFieldSize)
        .Text(oldExtension, fmt::kOldExtensionFieldSize)
        .U16(0);
  }
  Golden& Body() { return U32(fmt::kVersionStamp).Zeros(fmt::kTableReservedSize); }
  Golden& Settings(uint16_t chars, uint16_t numbers, uint16_t conversions, uint32_t columns) {
    return U16(chars).U16(numbers).U16(conversions).U32(columns);
  }
  Golden& ColumnCommon(uint16_t type, const std::string& name, uint32_t id) {
    return U16(type).Text(name, fmt::kColumnNameFieldSize).U32(id);
  }
  Golden& Key(const std::string& text) {
    U16(static_cast<uint16_t>(text.size() + 1));
    return Text(text, text.size() + 1);
  }
  Bytes bytes;
};

class CatalogWriteTest : public CatalogTest {
 protected:
  std::string CatalogFile() const { return Path("DATA.SC"); }
};

TEST_F(CatalogWriteTest, OneCharacterColumnWithPrimaryKey) {
  const K8CAT catalog = DB_CREATECATALOG(user_, "MAILBOX", CatalogFile().c_str());
  ASSERT_NE(catalog, 0);
  const K8TDEF list =
      DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NAME", K8Column_Character, 20, 0, "", 1), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, list, "NAME"), 1);
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  EXPECT_TRUE(TakeMessages().empty());

  const Bytes file = ReadFileBytes(CatalogFile());
  // 118 header, 82 table header, 114 + 6 + 4 body, 90 column, 2 + 5 key, 4 and 4 counts.
  ASSERT_EQ(file.size(), 118u + 82u + 114u + 6u + 4u + 90u + 7u + 4u + 4u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0x82, 0x96, 0x98, 0x00}));

  Golden golden;
  golden.Header("MAILBOX", 1)
      .BaseTableHeader("List", K8Format_dBase4 | K8Format_NDX, "LIST", "LIST.DBF")
      .Body()
      .Settings(3, 1, 1, 1)
      .ColumnCommon(1, "NAME", 1)
      .Text("", fmt::kDefaultValueFieldSize)
      .U16(20)
      .Key("NAME")
      .U32(0)
      .U32(0);
  EXPECT_EQ(file, golden.bytes);
  EXPECT_EQ(file[fmt::kHeaderTableCountOffset], 1);
  EXPECT_EQ(file[fmt::kHeaderSize + fmt::kTableFormatOffset + 1], 0x01);  // NDX index format
  // The temporary file is gone and the handle released.
  EXPECT_FALSE(std::filesystem::exists(Path("MAILBOX.@@@")));
  EXPECT_EQ(platform::KindOfHandle(catalog), platform::HandleKind::kFree);
  EXPECT_EQ(platform::KindOfHandle(list), platform::HandleKind::kFree);
  EXPECT_TRUE(session()->catalogsUnderDefinition.empty());
}

TEST_F(CatalogWriteTest, EveryColumnTypeKeysIndexesAndADerivedTable) {
  const K8CAT catalog = CreateCatalog("DATA");
  const K8TDEF types = DB_DEFINETABLE(user_, catalog, "Types", "TYPES.DBF", "TYP",
                                      K8Format_dBase3 | K8Format_NTX, "OLD");
  ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "CODE", K8Column_Numeric, 5, 0, "0", 1), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "TEXT", K8Column_Character, 30, 0, "none", 2), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, types, "CODE"), 1);
  ASSERT_EQ(DB_SETCHARACTEROVERFLOWS(user_, types, 2), 1);
  ASSERT_EQ(DB_SETNUMERICOVERFLOWS(user_, types, 2), 1);
  ASSERT_EQ(DB_SETCONVERSIONERRORS(user_, types, 2), 1);

  const K8TDEF list =
      DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "ignored", 10), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "AMOUNT", K8Column_Numeric, 10, 2, "1.25", 11), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "VISITED", K8Column_Date, 0, 0, "19950101", 12), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NOTES", K8Column_Memo, 0, 0, "", 13), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAVOURITE", K8Column_Logical, 0, 0, "F", 14), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "PICTURE", K8Column_Binary, 0, 0, "", 15), 1);
  ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "CODE", K8Column_Numeric, 5, 0, "", -16), 1);
  ASSERT_EQ(DB_DEFINEINDEX(user_, list, "VISITED + AMOUNT"), 1);  // stored
  ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
  ASSERT_EQ(DB_DEFINEINDEX(user_, list, "ID"), 1);  // reuses the key's index: not stored
  ASSERT_EQ(DB_DEFINEFK(user_, list, "CODE", "types",
                        K8FK_UpdateCascade | K8FK_DeleteCascade | K8FK_NullsAllowed),
            1);
  ASSERT_EQ(DB_DEFINEINDEX(user_, list, "FAVOURITE"), 1);  // stored
  ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Alpha", "List PROJECT ( ID )"), 0);
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  EXPECT_TRUE(TakeMessages().empty());

  Golden golden;
  golden.Header("DATA", 3);
  golden.BaseTableHeader("Types", K8Format_dBase3 | K8Format_NTX, "TYP", "TYPES.DBF", "OLD")
      .Body()
      .Settings(2, 2, 2, 2)
      .ColumnCommon(2, "CODE", 1)
      .Text("0", 41)
      .U16(5)
      .U16(0)
      .ColumnCommon(1, "TEXT", 2)
      .Text("none", 41)
      .U16(30)
      .Key("CODE")
      .U32(0)
      .U32(0);
  golden.BaseTableHeader("List", K8Format_dBase4 | K8Format_NDX, "LIST", "LIST.DBF")
      .Body()
      .Settings(3, 1, 1, 7)
      .ColumnCommon(4, "ID", 10)
      .U16(6)  // AutoKey: no default value
      .ColumnCommon(2, "AMOUNT", 11)
      .Text("1.25", 41)
      .U16(10)
      .U16(2)
      .ColumnCommon(3, "VISITED", 12)
      .Text("19950101", 41)
      .ColumnCommon(5, "NOTES", 13)
      .Text("", 41)
      .ColumnCommon(6, "FAVOURITE", 14)
      .Text("F", 41)
      .ColumnCommon(7, "PICTURE", 15)
      .Text("", 41)
      .ColumnCommon(2, "CODE", static_cast<uint32_t>(-16))
      .Text("", 41)
      .U16(5)
      .U16(0)
      .Key("ID")
      .U32(1)
      .U16(41 + 2)
      .Text("CODE", 43)
      .U16(0x49)
      .Text("types", 41)
      .U32(2)
      .Key("VISITED + AMOUNT")
      .Key("FAVOURITE");
  const std::string expression = "List PROJECT ( ID )";
  golden.U16(fmt::kKindDerived)
      .U16(0)
      .Text("Alpha", 41)
      .Text("", 9)
      .Text("", 13)
      .Text("", 13)
      .U16(static_cast<uint16_t>(expression.size() + 1))
      .Text(expression, expression.size() + 1)
      .Body();
  EXPECT_EQ(ReadFileBytes(CatalogFile()), golden.bytes);
}

TEST_F(CatalogWriteTest, ForeignKeyTextAreaGrowsForLongNames) {
  const K8CAT catalog = CreateCatalog();
  const K8TDEF table = DefineTable(catalog, "T", "T.DBF", "T");
  const std::string a(40, 'A'), b(40, 'B'), c(40, 'C');
  for (const std::string& name : {a, b, c}) ASSERT_EQ(CharColumn(table, name.c_str(), 2), 1);
  ASSERT_EQ(DB_DEFINEPK(user_, table, (a + "+" + b + "+" + c).c_str()), 1);
  ASSERT_EQ(DB_DEFINEFK(user_, table, (a + "+" + b + "+" + c).c_str(), "T", 0), 1);
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);

  const Bytes file = ReadFileBytes(CatalogFile());
  const std::string text = a + " + " + b + " + " + c;  // 126 characters > 41 * 3 + 2 - 1
  const size_t fkStart = fmt::kHeaderSize + fmt::kTableHeaderSize + fmt::kBodySize +
                         fmt::kBaseSettingsSize + 3 * fmt::kCharacterEntrySize +
                         (2 + text.size() + 1) + 4;
  ASSERT_GT(file.size(), fkStart + 2);
  EXPECT_EQ(file[fkStart] | (file[fkStart + 1] << 8), static_cast<int>(text.size() + 1));
  EXPECT_EQ(std::string(file.begin() + fkStart + 2, file.begin() + fkStart + 2 + text.size()),
            text);
}

// The refusals of DB_WRITECATALOG: the catalog stays under definition and the file is unchanged.
struct WriteCheckCase {
  const char* name;
  void (*define)(K8USER user, K8CAT catalog);
  std::vector<std::string> expected;
};

// A table with columns K and REF and the primary key K.
K8TDEF PlainTable(K8USER user, K8CAT catalog, const char* name, const char* file) {
  const K8TDEF t =
      DB_DEFINETABLE(user, catalog, name, file, "X", K8Format_dBase4 | K8Format_NDX, nullptr);
  DB_DEFINECOLUMN(user, t, "K", K8Column_Character, 5, 0, "", 1);
  DB_DEFINECOLUMN(user, t, "REF", K8Column_Character, 5, 0, "", 2);
  DB_DEFINEPK(user, t, "K");
  return t;
}

const WriteCheckCase kWriteChecks[] = {
    {"NoPrimaryKey",
     [](K8USER user, K8CAT catalog) {
       PlainTable(user, catalog, "Good", "GOOD.DBF");
       const K8TDEF t = DB_DEFINETABLE(user, catalog, "Bare", "BARE.DBF", "X",
                                       K8Format_dBase4 | K8Format_NDX, nullptr);
       DB_DEFINECOLUMN(user, t, "K", K8Column_Character, 5, 0, "", 1);
       DB_DEFINEFK(user, t, "K", "Nowhere", 0);
     },
     {"Table \"Bare\" does not have a Primary Key."}},
    {"ReferencedTableMissing",
     [](K8USER user, K8CAT catalog) {
       const K8TDEF child = PlainTable(user, catalog, "Child", "CHILD.DBF");
       DB_DEFINEFK(user, child, "REF", "Parent", 0);
     },
     {"Foreign Key in table \"Child\" is referencing a table that does not exist (\"Parent\")."}},
    {"NullsAllowedOnPrimaryKeyColumn",
     [](K8USER user, K8CAT catalog) {
       const K8TDEF child = PlainTable(user, catalog, "Child", "CHILD.DBF");
       DB_DEFINEFK(user, child, "K", "Child", K8FK_NullsAllowed);
     },
     {"Foreign Key in table \"Child\" has the nulls allowable integrity option but contains a "
      "column which is also part of the Primary Key. This is only permitted  if nulls are not "
      "allowed."}},
    {"ForeignKeyColumnNotInReferencedTable",
     [](K8USER user, K8CAT catalog) {
       const K8TDEF child = PlainTable(user, catalog, "Child", "CHILD.DBF");
       const K8TDEF parent = DB_DEFINETABLE(user, catalog, "Parent", "PARENT.DBF", "P",
                                            K8Format_dBase4 | K8Format_NDX, nullptr);
       DB_DEFINECOLUMN(user, parent, "K", K8Column_Character, 5, 0, "", 1);
       DB_DEFINEPK(user, parent, "K");
       DB_DEFINEFK(user, child, "REF", "PARENT", 0);
     },
     {"Foreign Key in table \"Child\" has column \"REF\" that does not exist in referenced table "
      "\"PARENT\"."}},
};

class WriteCheckTest : public CatalogWriteTest,
                       public ::testing::WithParamInterface<WriteCheckCase> {};

TEST_P(WriteCheckTest, RefusesAndKeepsTheCatalogUnderDefinition) {
  const K8CAT catalog = CreateCatalog();
  ASSERT_NE(catalog, 0);
  WriteFileBytes(CatalogFile(), Bytes{'O', 'L', 'D'});
  GetParam().define(user_, catalog);
  TakeMessages();
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 0);
  EXPECT_EQ(TakeMessages(), GetParam().expected);
  EXPECT_EQ(ReadFileBytes(CatalogFile()), (Bytes{'O', 'L', 'D'}));
  EXPECT_EQ(session()->catalogsUnderDefinition, std::vector<uint16_t>{catalog});
  EXPECT_EQ(platform::KindOfHandle(catalog), platform::HandleKind::kCatalog);
}

INSTANTIATE_TEST_SUITE_P(Checks, WriteCheckTest, ::testing::ValuesIn(kWriteChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogWriteTest, DerivedTablesAreNotChecked) {
  const K8CAT catalog = CreateCatalog();
  ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Alpha", "X"), 0);
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 1);
}

TEST_F(CatalogWriteTest, ExpressionTooLongForItsLengthWordIsRefused) {
  const K8CAT catalog = CreateCatalog();
  const std::string longest(fmt::kMaxVariableTextLength, 'X');
  ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Longest", longest.c_str()), 0);
  ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Alpha", (longest + "X").c_str()), 0);
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "Table \"Alpha\" is too large to be stored in the catalog file."});
  EXPECT_TRUE(ReadFileBytes(CatalogFile()).empty());
  EXPECT_FALSE(std::filesystem::exists(Path("DATA.@@@")));
}

TEST_F(CatalogWriteTest, EmptyCatalogIsJustTheHeader) {
  const K8CAT catalog = CreateCatalog("EMPTY");
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  EXPECT_EQ(ReadFileBytes(CatalogFile()), Golden().Header("EMPTY", 0).bytes);
}

TEST_F(CatalogWriteTest, WrittenCatalogHandleIsRefusedAfterwards) {
  const K8CAT catalog = CreateCatalog();
  ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  EXPECT_EQ(
      DB_DEFINETABLE(user_, catalog, "T", "T.DBF", "T", K8Format_dBase4 | K8Format_NDX, nullptr),
      0);
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Invalid catalog handle or the catalog has been closed.",
                                      "Invalid catalog handle or the catalog has been closed."}));
}

// Failing writes: the n-th write fails (0 = the header, 1 = the first table entry).
class FailingWriteTest : public CatalogWriteTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    platform::SetWriteFaultAfter(-1);
    CatalogWriteTest::TearDown();
  }
};

TEST_P(FailingWriteTest, KeepsTheOldFileAndDeletesTheTemporaryOne) {
  const K8CAT catalog = CreateCatalog();
  PlainTable(user_, catalog, "T", "T.DBF");
  PlainTable(user_, catalog, "U", "U.DBF");
  WriteFileBytes(CatalogFile(), Bytes{'O', 'L', 'D'});
  TakeMessages();
  platform::SetWriteFaultAfter(GetParam(), platform::dos::kDiskFull);
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 0);
  platform::SetWriteFaultAfter(-1);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error 39 writing to file."});
  EXPECT_EQ(ReadFileBytes(CatalogFile()), (Bytes{'O', 'L', 'D'}));
  EXPECT_FALSE(std::filesystem::exists(Path("DATA.@@@")));
  EXPECT_EQ(session()->catalogsUnderDefinition, std::vector<uint16_t>{catalog});
  // The catalog is still whole: writing again succeeds.
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  EXPECT_GT(ReadFileBytes(CatalogFile()).size(), fmt::kHeaderSize);
}

INSTANTIATE_TEST_SUITE_P(NthWrite, FailingWriteTest, ::testing::Values(0, 1, 2));

TEST_F(CatalogWriteTest, TemporaryFileThatCannotBeCreatedIsFatalError200) {
  const K8CAT catalog = CreateCatalog();
  std::filesystem::create_directory(Path("DATA.@@@"));
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "FATAL ERROR 200 - please contact Tessel Technical Support."});
  EXPECT_TRUE(ReadFileBytes(CatalogFile()).empty());
}

TEST_F(CatalogWriteTest, TemporaryFileThatCannotBeRenamedIsFatalError201) {
  const K8CAT catalog = CreateCatalog();
  // A directory with a file in it stands where the catalog file should go.
  std::filesystem::remove(CatalogFile());
  std::filesystem::create_directory(CatalogFile());
  WriteFileBytes(CatalogFile() + "/inside", Bytes{1});
  EXPECT_EQ(DB_WRITECATALOG(user_, catalog), 0);
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{
                                "FATAL ERROR 201 - please contact Tessel Technical Support."});
  // The written catalog is not lost: it stays in the temporary file.
  EXPECT_EQ(ReadFileBytes(Path("DATA.@@@")), Golden().Header("DATA", 0).bytes);
}

}  // namespace
}  // namespace k8test
