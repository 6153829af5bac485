// Reading the catalog file: the schema written is the schema read, the header refusals, and
// damaged or truncated files that end in a reported error without changing any file.
#include <filesystem>

#include "catalog/catalog_file.h"
#include "catalog/catalog_format.h"
#include "catalog_fixture.h"

namespace k8test {
namespace {

namespace fmt = k8::catalog::format;
using k8::catalog::Catalog;
using k8::catalog::TableDefinition;

// The answer to a file that ends inside most of its items; the remaining items have numbered
// messages of their own, built by Fatal.
const char* kShortRead = "Error reading file - end of file or disk error.";

std::string Fatal(int number) {
  return "FATAL ERROR " + std::to_string(number) + " - please contact Tessel Technical Support.";
}

// The files are written through the exports but read by calling ReadCatalogFile directly. Messages
// of such a read stay collected in the session until ReportAndTakeMessages reports them, so a test
// has to fetch them that way and not with TakeMessages.
class CatalogReadTest : public CatalogTest {
 protected:
  std::string CatalogFile() const { return Path("DATA.SC"); }

  // The caller owns the result; a refused file gives null, with the reasons waiting in the
  // session.
  std::unique_ptr<Catalog> Read(const char* name, const std::string& file) {
    return k8::catalog::ReadCatalogFile(*session(), k8::catalog::ArgFrom(name), file);
  }

  // Catalog DATA: Types (CODE N5 key, TEXT C30 "none"; settings 2/2/2; NTX; old extension
  // "OLD"), List (every column type, a primary key, a foreign key, two stored indexes), and the
  // derived table Alpha.
  void WriteRichCatalog() {
    const K8CAT catalog = CreateCatalog();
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
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "", 10), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "AMOUNT", K8Column_Numeric, 10, 2, "1.25", 11), 1);
    // Widths of 0 are replaced by the width of the type: the date and the memo read back as 10,
    // the logical column as 1 and the binary one as 12.
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "VISITED", K8Column_Date, 0, 0, "19950101", 12), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NOTES", K8Column_Memo, 0, 0, "", 13), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAVOURITE", K8Column_Logical, 0, 0, "F", 14), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "PICTURE", K8Column_Binary, 0, 0, "", 15), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "CODE", K8Column_Numeric, 5, 0, "", 16), 1);
    // Defined before the keys on purpose of order: on reading, the index of the primary key and
    // that of the foreign key come first, so this one returns in third place.
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "VISITED + AMOUNT"), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
    ASSERT_EQ(DB_DEFINEFK(user_, list, "CODE", "Types",
                          K8FK_UpdateCascade | K8FK_DeleteCascade | K8FK_NullsAllowed),
              1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, list, "FAVOURITE"), 1);
    ASSERT_NE(DB_DEFINEDERIVEDTABLE(user_, catalog, "Alpha", "List PROJECT ( ID )"), 0);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  }

  // A catalog of one table T: CODE N5 (primary key), NAME C10, the foreign key CODE -> T and a
  // stored index on NAME. Its layout, item by item, is in TruncatedFileTest.
  void WriteSmallCatalog() {
    // Kept to one table so that its file can be counted item by item. Regions and the offsets of
    // kDamageCases depend on these columns, keys and names, so a change here has to be carried
    // over to both.
    const K8CAT catalog = CreateCatalog();
    const K8TDEF t = DefineTable(catalog, "T", "T.DBF", "T");
    ASSERT_EQ(DB_DEFINECOLUMN(user_, t, "CODE", K8Column_Numeric, 5, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, t, "NAME", K8Column_Character, 10, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, t, "CODE"), 1);
    // The table refers to itself, which puts a foreign key in the file without a second table.
    ASSERT_EQ(DB_DEFINEFK(user_, t, "CODE", "T", 0), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user_, t, "NAME"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1);
  }
};

TEST_F(CatalogReadTest, ReadsBackTheSchemaThatWasWritten) {
  WriteRichCatalog();
  // The file was written for DATA and is asked for as "data": names match without regard to case,
  // and the catalog keeps the caller's spelling.
  const std::unique_ptr<Catalog> catalog = Read("data", CatalogFile());
  ASSERT_NE(catalog, nullptr);
  EXPECT_TRUE(ReportAndTakeMessages().empty());
  EXPECT_EQ(catalog->name, "data");
  EXPECT_NE(catalog->file, 0);  // the file stays attached
  EXPECT_EQ(catalog->directory, dir_.path() + "/");
  EXPECT_EQ(catalog->fileName, "DATA.SC");
  ASSERT_EQ(catalog->tables.size(), 3u);

  const TableDefinition& types = *catalog->tables[0];
  EXPECT_EQ(types.name, "Types");
  EXPECT_EQ(types.format, K8Format_dBase3 | K8Format_NTX);
  EXPECT_EQ(types.oldFormatExtension, "OLD");
  EXPECT_EQ(types.indexName, "TYP");
  EXPECT_EQ(types.fileName, "TYPES.DBF");
  EXPECT_EQ(types.characterOverflows, 2);
  EXPECT_EQ(types.numericOverflows, 2);
  EXPECT_EQ(types.conversionErrors, 2);
  ASSERT_EQ(types.columns.size(), 2u);
  EXPECT_EQ(types.columns[1]->DefaultValue(), "none");
  EXPECT_EQ(types.columns[1]->DisplayWidth(), 30);

  const TableDefinition& list = *catalog->tables[1];
  struct Expected {
    const char* name;
    int16_t type, width, decimals;
    int32_t id;
    const char* defaultValue;
  };
  // Types are given as the stored codes, and widths as they stand after defining, so a column
  // defined with width 0 appears here with the width of its type.
  const Expected columns[] = {
      {"ID", 4, 6, 0, 10, ""},         {"AMOUNT", 2, 10, 2, 11, "1.25"},
      {"VISITED", 3, 10, 0, 12, "19950101"}, {"NOTES", 5, 10, 0, 13, ""},
      {"FAVOURITE", 6, 1, 0, 14, "F"}, {"PICTURE", 7, 12, 0, 15, ""},
      {"CODE", 2, 5, 0, 16, ""},
  };
  // Asserted because the loop indexes both lists by the same counter.
  ASSERT_EQ(list.columns.size(), std::size(columns));
  for (size_t i = 0; i < std::size(columns); ++i) {
    const auto* column = list.columns[i];
    EXPECT_EQ(column->Name(), columns[i].name);
    EXPECT_EQ(column->TypeCode(), columns[i].type) << columns[i].name;
    EXPECT_EQ(column->DisplayWidth(), columns[i].width) << columns[i].name;
    EXPECT_EQ(column->Decimals(), columns[i].decimals) << columns[i].name;
    EXPECT_EQ(column->Id(), columns[i].id) << columns[i].name;
    EXPECT_EQ(column->DefaultValue(), columns[i].defaultValue) << columns[i].name;
  }
  // Compares the column pointers, so the visible columns must be the same objects in the same
  // order, with none left out.
  EXPECT_EQ(list.visibleColumns, list.columns);
  EXPECT_EQ(k8::catalog::ColumnNames(list.primaryKey), std::vector<std::string>{"ID"});
  ASSERT_NE(list.primaryKeyIndex, nullptr);
  ASSERT_EQ(list.foreignKeys.size(), 1u);
  EXPECT_EQ(list.foreignKeys[0]->referencedTable, "Types");
  // The three flags given to DB_DEFINEFK, combined into one value.
  EXPECT_EQ(list.foreignKeys[0]->options, 0x49);
  EXPECT_EQ(k8::catalog::ColumnNames(list.foreignKeys[0]->columns),
            std::vector<std::string>{"CODE"});
  // Indexes come back in the order the keys and indexes are defined on reading.
  std::vector<std::vector<std::string>> indexes;
  std::vector<bool> userDefined;
  for (const auto* index : list.indexes) {
    indexes.push_back(k8::catalog::ColumnNames(index->columns));
    userDefined.push_back(index->userDefined);
    EXPECT_EQ(index->name, "");
  }
  EXPECT_EQ(indexes, (std::vector<std::vector<std::string>>{
                         {"ID"}, {"CODE"}, {"VISITED", "AMOUNT"}, {"FAVOURITE"}}));
  // The first two indexes came with the primary and the foreign key; just the two made by
  // DB_DEFINEINDEX count as user defined.
  EXPECT_EQ(userDefined, (std::vector<bool>{false, false, true, true}));

  const TableDefinition& alpha = *catalog->tables[2];
  EXPECT_TRUE(alpha.IsDerived());
  EXPECT_EQ(alpha.name, "Alpha");
  EXPECT_EQ(alpha.relationalExpression, "List PROJECT ( ID )");
}

TEST_F(CatalogReadTest, WritingWhatWasReadGivesTheSameBytes) {
  WriteRichCatalog();
  std::unique_ptr<Catalog> catalog = Read("DATA", CatalogFile());
  ASSERT_NE(catalog, nullptr);
  // The name is part of the header, so another spelling would make the copy differ from the
  // original.
  catalog->name = "DATA";
  // Only the file name changes. The directory read from the original stays, so the copy is written
  // beside it.
  catalog->fileName = "COPY.SC";
  ASSERT_TRUE(k8::catalog::WriteCatalogFile(*session(), *catalog));
  EXPECT_EQ(ReadFileBytes(Path("COPY.SC")), ReadFileBytes(CatalogFile()));
}

TEST_F(CatalogReadTest, ReservedAreasAreCarriedThrough) {
  WriteSmallCatalog();
  Bytes bytes = ReadFileBytes(CatalogFile());
  // One byte in the header's reserved area and one in the first table's are given marks. They must
  // show up at the same positions in memory, 7 and 100, and again in the rewritten file, which is
  // compared as a whole.
  bytes[fmt::kHeaderReservedOffset + 7] = 0xA5;
  bytes[fmt::kHeaderSize + fmt::kTableHeaderSize + fmt::kBodyReservedOffset + 100] = 0x5A;
  WriteFileBytes(Path("RESERVED.SC"), bytes);
  std::unique_ptr<Catalog> catalog = Read("DATA", Path("RESERVED.SC"));
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(catalog->reserved[7], 0xA5);
  EXPECT_EQ(catalog->tables[0]->reserved[100], 0x5A);
  catalog->fileName = "AGAIN.SC";
  ASSERT_TRUE(k8::catalog::WriteCatalogFile(*session(), *catalog));
  EXPECT_EQ(ReadFileBytes(Path("AGAIN.SC")), bytes);
}

// Refusals of the header and of the file as a whole.
struct HeaderCase {
  const char* name;
  // A plain function pointer, which the lambdas of the table convert to because they capture
  // nothing.
  void (*damage)(Bytes& bytes);
  const char* loadAs;
  std::string expected;  // "{file}" stands for the catalog file
};

// The cases touch the start of the file: bytes 0 and 3 belong to the version stamp, and the name
// begins at byte 4. NameWithoutTerminator fills bytes 4 to 12, nine in all, so that a name of the
// permitted 8 characters has no zero after it. OtherCatalogName leaves the file intact and asks
// for a different name.
const HeaderCase kHeaderCases[] = {
    {"OldTesselFormat", [](Bytes& b) { b[0] = 0x81; }, "DATA",
     "Database system catalog \"{file} is in an old Tessel format. It must be converted."},
    {"ForeignVersionStamp", [](Bytes& b) { b[3] = 0x01; }, "DATA",
     "Database system catalog \"{file}\" is not a catalog - incorrect version number."},
    {"EmptyFile", [](Bytes& b) { b.clear(); }, "DATA", kShortRead},
    {"OtherCatalogName", [](Bytes&) {}, "OTHER",
     "The file \"{file}\" does not contain the system catalog for \"OTHER\"."},
    {"NameWithoutTerminator", [](Bytes& b) { std::fill(b.begin() + 4, b.begin() + 13, 'D'); },
     "DATA", "The file \"{file}\" does not contain the system catalog for \"DATA\"."},
};

// CatalogReadTest is already a gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class HeaderRefusalTest : public CatalogReadTest,
                          public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderRefusalTest, RefusesWithItsMessage) {
  WriteSmallCatalog();
  Bytes bytes = ReadFileBytes(CatalogFile());
  GetParam().damage(bytes);
  WriteFileBytes(CatalogFile(), bytes);
  EXPECT_EQ(Read(GetParam().loadAs, CatalogFile()), nullptr);
  std::string expected = GetParam().expected;
  // The directory is known only while the test runs, so the path is put in here. The 6 is the
  // length of "{file}", and one occurrence is replaced.
  if (const size_t at = expected.find("{file}"); at != std::string::npos) {
    expected.replace(at, 6, CatalogFile());
  }
  EXPECT_EQ(ReportAndTakeMessages(), std::vector<std::string>{expected});
  // A refused read must leave the file exactly as it was.
  EXPECT_EQ(ReadFileBytes(CatalogFile()), bytes);
}

// The case name becomes part of the test name, so it has to consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Header, HeaderRefusalTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogReadTest, MissingFile) {
  EXPECT_EQ(Read("DATA", Path("NONE.SC")), nullptr);
  EXPECT_EQ(ReportAndTakeMessages(),
            std::vector<std::string>{"Cannot find system catalog \"DATA\" in file \"" +
                                     Path("NONE.SC") + "\"."});
  // Trying to open a missing catalog must not create it.
  EXPECT_FALSE(std::filesystem::exists(Path("NONE.SC")));
}

TEST_F(CatalogReadTest, AccessDenied) {
  // The file layer refuses to open a directory with "access denied", as DOS does.
  std::filesystem::create_directory(Path("INUSE.SC"));
  EXPECT_EQ(Read("DATA", Path("INUSE.SC")), nullptr);
  EXPECT_EQ(ReportAndTakeMessages(),
            std::vector<std::string>{"The system catalog \"" + Path("INUSE.SC") +
                                     "\" is being used by another user."});
}

TEST_F(CatalogReadTest, OtherOpenError) {
  // A path through a plain file: "path not found", not "file not found".
  WriteFileBytes(Path("PLAIN"), Bytes{1});
  EXPECT_EQ(Read("DATA", Path("PLAIN/NONE.SC")), nullptr);
  EXPECT_EQ(ReportAndTakeMessages(),
            std::vector<std::string>{"An error occurred loading the system catalog \"" +
                                     Path("PLAIN/NONE.SC") + "\"."});
}

TEST_F(CatalogReadTest, BadCatalogNameIsRefusedBeforeReading) {
  WriteSmallCatalog();
  // The name has 13 characters. The file is present and valid, so the refusal can come from the
  // name alone.
  EXPECT_EQ(Read("TOO LONG NAME", CatalogFile()), nullptr);
  EXPECT_EQ(ReportAndTakeMessages(),
            std::vector<std::string>{
                "Catalog name must be at least 1 and not more than 8 characters in length."});
}

TEST_F(CatalogReadTest, EmptyCatalog) {
  // A catalog without tables is a complete file, and its end must not be taken for a short read.
  ASSERT_EQ(DB_WRITECATALOG(user_, CreateCatalog()), 1);
  const std::unique_ptr<Catalog> catalog = Read("DATA", CatalogFile());
  ASSERT_NE(catalog, nullptr);
  EXPECT_TRUE(catalog->tables.empty());
}

// A file cut short anywhere fails with the message of the item it ends in.
struct Region {
  // A cut exactly at this length leaves the item whole, so the failure falls to the next region.
  size_t end;  // the region is [previous end, end)
  std::string message;
};

class TruncatedFileTest : public CatalogReadTest {
 protected:
  // The items of WriteSmallCatalog's file in order, with the message a cut inside each gives.
  std::vector<Region> Regions() const {
    std::vector<Region> regions;
    size_t at = 0;
    // Adds the item's size to the running offset and records where it ends. Neighbouring items
    // with the same message can share one call, as the table header, body and settings do below.
    auto item = [&](size_t size, const std::string& message) {
      at += size;
      regions.push_back({at, message});
    };
    item(fmt::kHeaderSize, kShortRead);
    item(fmt::kTableHeaderSize + fmt::kBodySize + fmt::kBaseSettingsSize, kShortRead);
    // One entry for CODE, which is numeric, and one for NAME, which is a character column.
    item(fmt::kNumericEntrySize + fmt::kCharacterEntrySize, kShortRead);
    item(fmt::kLengthFieldSize, kShortRead);                    // primary key length
    // Key text is stored with its terminator: CODE takes 4 + 1 = 5 bytes.
    item(std::string("CODE").size() + 1, Fatal(8));             // primary key text
    item(fmt::kCountFieldSize + fmt::kLengthFieldSize, kShortRead);  // count, length
    // Unlike the primary key's text, this one has a size that depends on the number of columns,
    // here one, and not on the length of the name.
    item(fmt::kForeignKeyTextBytesPerColumn + fmt::kForeignKeyTextExtraBytes, Fatal(9));
    item(fmt::kForeignKeyOptionsSize, Fatal(10));
    item(fmt::kReferencedTableFieldSize, Fatal(11));
    item(fmt::kCountFieldSize, kShortRead);  // index count
    item(fmt::kLengthFieldSize, Fatal(12));
    item(std::string("NAME").size() + 1, Fatal(13));
    return regions;
  }
};

TEST_F(TruncatedFileTest, EveryCutGivesTheMessageOfItsItem) {
  WriteSmallCatalog();
  const Bytes whole = ReadFileBytes(CatalogFile());
  const std::vector<Region> regions = Regions();
  // If the written layout changes, this stops the test before cuts are matched with the wrong
  // messages.
  ASSERT_EQ(regions.back().end, whole.size());  // the layout above is the whole file

  // Moves forward only, since the lengths grow. The last region ends at the full size, which the
  // loop does not reach, so the index stays in range.
  size_t region = 0;
  for (size_t length = 0; length < whole.size(); ++length) {
    while (length >= regions[region].end) ++region;
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    WriteFileBytes(Path("CUT.SC"), cut);
    // Taken after the cut file is written, so that a difference can come from the read alone.
    const auto before = DirectorySnapshot(dir_.path());
    EXPECT_EQ(Read("DATA", Path("CUT.SC")), nullptr) << "length " << length;
    // Exactly one message is expected, and taking it leaves the list empty for the next length.
    EXPECT_EQ(ReportAndTakeMessages(), std::vector<std::string>{regions[region].message})
        << "length " << length;
    EXPECT_EQ(DirectorySnapshot(dir_.path()), before) << "length " << length;
  }
  // The uncut file still reads, so the refusals above come from the cuts.
  EXPECT_NE(Read("DATA", CatalogFile()), nullptr);
}

TEST_F(CatalogReadTest, EveryDamagedByteIsReadOrRefusedWithoutChangingAFile) {
  WriteRichCatalog();
  const Bytes whole = ReadFileBytes(CatalogFile());
  // XOR with 0xFF turns over the whole byte and 0x01 just its lowest bit, so a value moves far
  // away in one pass and to its neighbour in the other. Either way the byte really changes.
  for (uint8_t pattern : {uint8_t{0xFF}, uint8_t{0x01}}) {
    for (size_t at = 0; at < whole.size(); ++at) {
      Bytes damaged = whole;
      damaged[at] ^= pattern;
      WriteFileBytes(Path("BAD.SC"), damaged);
      const auto before = DirectorySnapshot(dir_.path());
      const std::unique_ptr<Catalog> catalog = Read("DATA", Path("BAD.SC"));
      const std::vector<std::string> messages = ReportAndTakeMessages();
      // A damaged byte may still give a readable catalog, for instance in a reserved area, so
      // success is accepted. A refusal must come with some message, whichever it is.
      if (!catalog) {
        EXPECT_FALSE(messages.empty()) << "byte " << at;
      }
      EXPECT_EQ(DirectorySnapshot(dir_.path()), before) << "byte " << at;
    }
  }
}

// Damage the writer never produces, each refused with its own message.
struct DamageCase {
  const char* name;
  // The bytes replace what stands at this offset and nothing is inserted, so the items behind it
  // keep their places.
  size_t offset;  // into WriteSmallCatalog's file
  std::vector<uint8_t> bytes;
  std::vector<std::string> expected;
};

constexpr size_t kTableStart = fmt::kHeaderSize;
constexpr size_t kFirstColumn =
    kTableStart + fmt::kTableHeaderSize + fmt::kBodySize + fmt::kBaseSettingsSize;
// Passes over the two column entries, the primary key's length (2) and text (5, CODE with its
// terminator) and the foreign key count, which leads to the length field of the foreign key.
constexpr size_t kForeignKeyEntry = kFirstColumn + fmt::kNumericEntrySize +
                                    fmt::kCharacterEntrySize + 2 + 5 + fmt::kCountFieldSize;

// Numbers are stored low byte first, so {8, 0} is 8, one past the highest column type read back
// above. Decimals fill the last two bytes of the numeric entry, and 9 do not fit a width of 5.
// Writing X two bytes into the foreign key turns CODE into XODE; its options follow the 43 bytes
// of text. Where several messages are expected, the cause comes first and the calls it made fail
// follow.
const DamageCase kDamageCases[] = {
    {"ColumnTypeOutOfRange", kFirstColumn, {8, 0}, {Fatal(7)}},
    {"ColumnTypeZero", kFirstColumn, {0, 0}, {Fatal(7)}},
    {"UnknownTableKind", kTableStart, {3, 0},
     {"Error reading system catalog - table \"T\" has an invalid kind."}},
    {"DerivedTableWithoutExpression", kTableStart, {2, 0}, {"Error reading system catalog (6)."}},
    {"StoredFormatRefused", kTableStart + fmt::kTableFormatOffset, {0x03, 0x01},
     {"File format not yet supported in Table \"T\".", "Error in \"DB_DefineTable\"."}},
    {"DecimalsBeyondWidth", kFirstColumn + fmt::kNumericEntrySize - 2, {9, 0},
     {"Column \"CODE\" has too many decimals to fit in the specified width."}},
    {"ForeignKeyColumnUnknown", kForeignKeyEntry + 2, {'X'},
     {"Column \"XODE\" in FK does not exist in the table \"T\".",
      "Error in \"DB_DefineFK\" for table \"T\".", "Error reading system catalog."}},
    {"ForeignKeyOptionsRefused", kForeignKeyEntry + 2 + 43, {0x02, 0x00},
     {"Foreign Key for table \"T\" specifies nulls not allowed and Primary Key updates to set the "
      "Foreign Key to its default. These two options are not compatible.",
      "Error in \"DB_DefineFK\" for table \"T\".", "Error reading system catalog."}},
};

class DamagedFileTest : public CatalogReadTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, RefusesWithItsMessages) {
  WriteSmallCatalog();
  Bytes bytes = ReadFileBytes(CatalogFile());
  // Keeps a wrong offset in the table from writing past the end of the buffer.
  ASSERT_LE(GetParam().offset + GetParam().bytes.size(), bytes.size());
  std::copy(GetParam().bytes.begin(), GetParam().bytes.end(),
            bytes.begin() + static_cast<std::ptrdiff_t>(GetParam().offset));
  WriteFileBytes(CatalogFile(), bytes);
  EXPECT_EQ(Read("DATA", CatalogFile()), nullptr);
  EXPECT_EQ(ReportAndTakeMessages(), GetParam().expected);
  EXPECT_EQ(ReadFileBytes(CatalogFile()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogReadTest, ReadsAFileOpenedByTheCaller) {
  WriteSmallCatalog();
  platform::DosHandle file = 0;
  ASSERT_EQ(platform::DosOpen(CatalogFile(), platform::kAccessRead, &file), platform::dos::kOk);
  // Makes an empty catalog under the requested name, which the next call fills from the handle
  // that is already open.
  std::unique_ptr<Catalog> catalog = k8::catalog::NewCatalog(*session(), k8::catalog::ArgFrom("DATA"),
                                                             CatalogFile());
  ASSERT_NE(catalog, nullptr);
  ASSERT_TRUE(k8::catalog::ReadCatalogInto(*session(), *catalog, CatalogFile(), file));
  // After a successful read the catalog holds the caller's own handle and has not opened a second
  // one.
  EXPECT_EQ(catalog->file, file);
  ASSERT_EQ(catalog->tables.size(), 1u);
  // Two and not three: the foreign key lies on CODE, as the primary key does, and adds no index of
  // its own. The other one is the stored index on NAME.
  EXPECT_EQ(catalog->tables[0]->indexes.size(), 2u);
}

}  // namespace
}  // namespace k8test
