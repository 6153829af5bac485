// Tables kept in the engine's older format: ConvertOldTable reading the file section by section,
// and the opening that converts such a table into dBase files by column id. The old-format files
// are made here from the layout (storage/dbf_convert_format.h).
#include <filesystem>

#include "restructure_fixture.h"
#include "storage/dbf_convert.h"

namespace k8test {
namespace {

using k8::catalog::OpenState;

// Writes old-format table files byte by byte and follows them along two paths. The direct path
// calls ConvertOldTable with a RecordingRows receiver and looks at the layout, rows and messages
// it got. The other path puts the file beside a catalog whose table names it, opens the catalog
// and reads the converted rows back through the exports. OldFormatFile is the one place that knows
// the byte layout, and damaged files are mostly made by cutting its result short. Expected
// messages are listed from the innermost cause to the outermost failure.
const char* const kCouldNotOpen = "Could not open the catalog \"DATA\".";
const char* const kConversionFailed = "Error converting old format table to dBase format.";

// One column definition to be written. The type code decides which of the later members reach the
// file, so a date column can leave width and decimals at 0, as {3, "SINCE", 3, ""} does.
struct OldColumn {
  int16_t type;
  std::string name;
  int32_t id;
  std::string defaultValue;
  uint16_t width = 0;
  uint16_t decimals = 0;
};

// The low byte goes first whatever the host's byte order: 0x0102 is written as 02 01.
void PutLE16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLE32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The field has a fixed size and is filled up with zeros: "CODE" in 41 bytes is 4 letters and 37
// zeros. The copy has no bound of its own, so the text must not be longer than size.
void PutField(Bytes& out, const std::string& text, size_t size) {
  Bytes field(size, 0);
  std::copy(text.begin(), text.end(), field.begin());
  out.insert(out.end(), field.begin(), field.end());
}

// An old-format table file: the header with the last automatic key and the stamp, the column
// definitions, the three skipped sections (with some content), then the records as given.
Bytes OldFormatFile(uint32_t lastAutoKey, const std::vector<OldColumn>& columns,
                    const std::vector<std::string>& records) {
  // The header has its full 199 bytes from the start. Key and stamp are then set in place, while
  // everything after them is appended, so the column count begins at offset 199.
  Bytes file(199, 0);
  // The key takes offsets 4 to 7, low byte first: 17 gives 11 00 00 00 in hex. PutLE32 cannot be
  // used here because it appends.
  file[4] = static_cast<uint8_t>(lastAutoKey);
  file[5] = static_cast<uint8_t>(lastAutoKey >> 8);
  file[6] = static_cast<uint8_t>(lastAutoKey >> 16);
  file[7] = static_cast<uint8_t>(lastAutoKey >> 24);
  const uint8_t stamp[] = {0x81, 0x96, 0x98, 0x00};
  std::copy(std::begin(stamp), std::end(stamp), file.begin() + 79);
  PutLE32(file, static_cast<uint32_t>(columns.size()));
  for (const OldColumn& column : columns) {
    PutLE16(file, static_cast<uint16_t>(column.type));
    PutField(file, column.name, 41);
    PutLE32(file, static_cast<uint32_t>(column.id));
    // A definition's length depends on its type: type 4 has no default, type 3 no width, and type
    // 2 alone has decimals. That makes 90 bytes for type 1, 92 for type 2, 88 for type 3 and 49
    // for type 4, so one wrong choice shifts every following column.
    if (column.type != 4) PutField(file, column.defaultValue, 41);
    if (column.type != 3) PutLE16(file, column.width);
    if (column.type == 2) PutLE16(file, column.decimals);
  }
  // First skipped section: a 16-bit length and that many bytes.
  PutLE16(file, 3);
  PutField(file, "abc", 3);
  // Second skipped section: a 32-bit count, then for each item a 16-bit length, the text and 43
  // fixed bytes. "first" takes 2 + 5 + 43 = 50 bytes, "second" 51. The differing lengths reveal a
  // reader that assumes one item size.
  PutLE32(file, 2);
  for (const char* text : {"first", "second"}) {
    const std::string item = text;
    PutLE16(file, static_cast<uint16_t>(item.size()));
    PutField(file, item, item.size());
    PutField(file, "tail", 43);
  }
  // Third skipped section: a count again, but its item has no fixed tail.
  PutLE32(file, 1);
  PutLE16(file, 4);
  PutField(file, "last", 4);
  // No record count is written, so the records simply run to the end of the file.
  for (const std::string& record : records) file.insert(file.end(), record.begin(), record.end());
  return file;
}

// CODE N 3, TEXT C 20, SINCE Date, SEQ AutoKey 5, and GONE C 4 (id 8) that the catalog no longer
// has; the last automatic key was 17; the second of three records is deleted.
const std::vector<OldColumn> kTypesColumns = {
    {2, "CODE", 1, "", 3, 0},     {1, "TEXT", 2, "", 20, 0}, {3, "SINCE", 3, ""},
    {4, "SEQ", 4, "", 5, 0},      {1, "GONE", 8, "x", 4, 0},
};
// A record is a deletion mark followed by the column texts at their widths without separators: 1 +
// 3 + 20 + 8 + 5 + 4 = 41 bytes. The blank date in the third record is the empty value to be
// recognised.
const std::vector<std::string> kTypesRecords = {
    std::string(" ") + "  1" + "World Wide Web      " + "19940315" + "   12" + "aaaa",
    std::string("*") + "  2" + "Gopher              " + "19950101" + "   13" + "bbbb",
    std::string(" ") + "  3" + "E-Mail              " + "        " + "   15" + "cccc",
};

// Records what ConvertOldTable hands over.
class RecordingRows final : public k8::OldTableRows {
 public:
  bool Begin(const k8::OldTableLayout& layout) override {
    layout_ = layout;
    return true;
  }
  bool AddRow(const std::vector<std::string>& values) override {
    rows_.push_back(values);
    // The row is stored before the answer is given, so a refused row is in rows_ too. The old
    // counter value is compared: 0 refuses the first row, 2 would accept two and refuse the third,
    // and -1 only moves further away from 0.
    return rowsBeforeRefusal_-- != 0;
  }
  // Failure tests rely on this flag staying false when the conversion stops early.
  bool Finish() override {
    finished_ = true;
    return true;
  }
  k8::OldTableLayout layout_;
  std::vector<std::vector<std::string>> rows_;
  bool finished_ = false;
  int rowsBeforeRefusal_ = -1;  // -1: never refuses
};

class OldFormatTest : public RestructureTest {
 protected:
  void WriteOldTypes(const Bytes& file) { WriteFileBytes(Path("TYPES.OLD"), file); }

  // Types, kept under TYPES.OLD: CODE (key), TEXT, SINCE, SEQ as before, and NOTE (id 9,
  // default "none") that the old file does not have.
  void WriteTypesCatalog(int16_t textType = 1, int16_t textWidth = 30) {
    WriteCatalog([=, this](K8CAT catalog) {
      const K8TDEF types = DB_DEFINETABLE(user_, catalog, "Types", "TYPES.DBF", "TYP",
                                          K8Format_dBase3 | K8Format_NDX, "OLD");
      // The ids 1 to 4 are the link to the old file's columns. A failing ASSERT leaves only this
      // lambda, so the calling test goes on and fails again at its own opening.
      ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
      // Type and width are parameters so that a test can ask for a TEXT column its old values do
      // not fit.
      ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "TEXT", textType, textWidth, 0, "", 2), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "SINCE", K8Column_Date, 0, 0, "", 3), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "SEQ", K8Column_AutoKey, 5, 0, "", 4), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "NOTE", K8Column_Character, 10, 0, "none", 9), 1);
      ASSERT_EQ(DB_DEFINEPK(user_, types, "CODE"), 1);
    });
  }
};

TEST_F(OldFormatTest, ConvertOldTableHandsOverTheLayoutAndTheLiveRecords) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  RecordingRows rows;
  ASSERT_TRUE(k8::ConvertOldTable(user_, Path("TYPES.OLD"), rows)) << Joined(ReportAndTakeMessages());
  EXPECT_EQ(rows.layout_.lastAutoKey, 17u);
  ASSERT_EQ(rows.layout_.columns.size(), kTypesColumns.size());
  for (size_t i = 0; i < kTypesColumns.size(); ++i) {
    const k8::OldTableColumn& read = rows.layout_.columns[i];
    const OldColumn& written = kTypesColumns[i];
    EXPECT_EQ(read.type, written.type) << i;
    EXPECT_EQ(read.name, written.name) << i;
    EXPECT_EQ(read.id, written.id) << i;
    EXPECT_EQ(read.defaultValue, written.type == 4 ? "" : written.defaultValue) << i;
    // The file holds no width for a date, so the reader has to supply the 8 characters of a date
    // such as 19940315.
    EXPECT_EQ(read.width, written.type == 3 ? 8 : written.width) << i;
    EXPECT_EQ(read.decimals, written.decimals) << i;
  }
  // Trailing blanks of texts are gone, leading blanks of numbers stay, and the blank date is an
  // empty string. GONE's values are still handed over, as the conversion is given no catalog to
  // compare with.
  EXPECT_EQ(rows.rows_, (std::vector<std::vector<std::string>>{
                            {"  1", "World Wide Web", "19940315", "   12", "aaaa"},
                            {"  3", "E-Mail", "", "   15", "cccc"},
                        }));
  EXPECT_TRUE(rows.finished_);
  EXPECT_TRUE(ReportAndTakeMessages().empty());
}

TEST_F(OldFormatTest, ConvertOldTableStopsWhenTheReceiverRefusesARow) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  RecordingRows rows;
  rows.rowsBeforeRefusal_ = 0;
  EXPECT_FALSE(k8::ConvertOldTable(user_, Path("TYPES.OLD"), rows));
  // The one row is the refused one; the live third record must not be offered after it.
  EXPECT_EQ(rows.rows_.size(), 1u);
  EXPECT_FALSE(rows.finished_);
}

// The file is made by a function, so nothing is built until the test runs. A null message stands
// for the missing-file text, which contains a path known only at run time.
struct ReadFailureCase {
  const char* name;
  Bytes (*file)();  // nullptr: no file
  const char* message;
};

const ReadFailureCase kReadFailures[] = {
    {"MissingFile", nullptr, nullptr},
    {"InvalidColumnType",
     [] { return OldFormatFile(0, {{1, "A", 1, "", 2, 0}, {7, "B", 2, "", 2, 0}}, {}); },
     "Invalid column type."},
    {"ColumnDefinitionsCutShort",
     [] {
       Bytes file = OldFormatFile(0, kTypesColumns, {});
       // This keeps the header, the column count and 30 bytes of the first definition: its 2-byte
       // type and 28 of the name's 41 bytes.
       file.resize(199 + 4 + 30);
       return file;
     },
     "File read error."},
    {"SkippedSectionCutShort",
     [] {
       Bytes file = OldFormatFile(0, {{1, "A", 1, "", 2, 0}}, {});
       // Without records the file ends with the item "last", so one letter remains where the
       // length promises 4.
       file.resize(file.size() - 3);
       return file;
     },
     "File read error."},
    {"PartialRecordAtTheEnd",
     [] { return OldFormatFile(0, {{1, "A", 1, "", 2, 0}}, {" ab", " cd", " e"}); },
     "File read error."},
    {"HeaderCutShort", [] { return Bytes(100, 0); }, "File read error."},
};

class OldFormatReadFailureTest : public OldFormatTest,
                                 public ::testing::WithParamInterface<ReadFailureCase> {};

TEST_P(OldFormatReadFailureTest, FailsWithItsMessage) {
  const ReadFailureCase& c = GetParam();
  if (c.file != nullptr) WriteOldTypes(c.file());
  RecordingRows rows;
  EXPECT_FALSE(k8::ConvertOldTable(user_, Path("TYPES.OLD"), rows));
  const std::string expected = c.message != nullptr
                                   ? std::string(c.message)
                                   : "Table file \"" + Path("TYPES.OLD") + "\" is missing.";
  // The direct call reports the cause alone; the conversion and catalog messages are added by the
  // opening.
  EXPECT_EQ(ReportAndTakeMessages(), (std::vector<std::string>{expected}));
  EXPECT_FALSE(rows.finished_);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, OldFormatReadFailureTest, ::testing::ValuesIn(kReadFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OldFormatTest, OpeningConvertsTheTableByColumnId) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  const Bytes old = ReadFileBytes(Path("TYPES.OLD"));
  WriteTypesCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Loaded()->tables[0]->openState, OpenState::kConvertOldFormat);
  // One for each live record; the deleted one sends none.
  EXPECT_EQ(KeepAlives(TakeNotifications()), 2);
  // NOTE's id 9 is not in the old file, so its rows get the default, while GONE's id 8 has no
  // column to go to.
  EXPECT_EQ(Rows("Types", {"CODE", "TEXT", "SINCE", "SEQ", "NOTE"}),
            (std::vector<Row>{{"  1", "World Wide Web", "19940315", "   12", "none"},
                              {"  3", "E-Mail", "", "   15", "none"}}));
  // The old file stays as it was; the backup now records the converted table.
  EXPECT_EQ(ReadFileBytes(Path("TYPES.OLD")), old);
  EXPECT_TRUE(Exists("DATA.sco"));
}

// Old-format index files are named after the table (its first 8 characters) and the index
// number; they go once the converted files are in place, and the NDX files are built.
TEST_F(OldFormatTest, OldFormatIndexFilesAreDeletedAndNewOnesBuilt) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  WriteFileBytes(Path("Types.001"), Bytes{'o', 'l', 'd'});
  WriteFileBytes(Path("Types.002"), Bytes{'o', 't', 'h', 'e', 'r'});
  WriteTypesCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_FALSE(Exists("Types.001"));
  EXPECT_TRUE(Exists("Types.002"));  // the table has one index only
  EXPECT_TRUE(Exists("TYP001.NDX"));
}

TEST_F(OldFormatTest, AutoKeyValuesContinueAfterTheOldFilesLastOne) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  WriteTypesCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  AddRows("Types", {{Text("CODE", "4"), Text("TEXT", "FTP")}});
  // The new key is 17 + 1 from the old header, not 15 + 1 from the highest copied value.
  EXPECT_EQ(Rows("Types", {"CODE", "SEQ"}),
            (std::vector<Row>{{"  1", "   12"}, {"  3", "   15"}, {"  4", "   18"}}));
}

TEST_F(OldFormatTest, ConvertedTableIsNotConvertedAgain) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  WriteTypesCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  ASSERT_EQ(Unload(), 1);
  // Drops the first opening's notifications, so that the count below belongs to the second
  // opening.
  TakeNotifications();
  const auto files = DirectorySnapshot(dir_.path());
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Loaded()->tables[0]->openState, OpenState::kExists);
  EXPECT_EQ(KeepAlives(TakeNotifications()), 0);
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(OldFormatTest, ValueThatCannotBeConvertedFailsTheOpeningAndChangesNoFile) {
  WriteOldTypes(OldFormatFile(17, kTypesColumns, kTypesRecords));
  // TEXT becomes numeric with width 5, which the first record's "World Wide Web" cannot be
  // converted to.
  WriteTypesCatalog(2, 5);
  ASSERT_EQ(Load(), 1);
  // Taken between Load and Open, so that the comparison covers the opening alone.
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Data is not a valid numeric value.",
                                      "Error converting data \"World Wide Web\" in column "
                                      "\"TEXT\".",
                                      kConversionFailed, kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
  EXPECT_FALSE(Loaded()->opened);
}

TEST_F(OldFormatTest, DamagedOldFileFailsTheOpeningAndChangesNoFile) {
  Bytes file = OldFormatFile(17, kTypesColumns, kTypesRecords);
  // The third record is left with 40 of its 41 bytes. The two before it are whole, so the damage
  // comes after good rows.
  file.pop_back();
  WriteOldTypes(file);
  WriteTypesCatalog();
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"File read error.", kConversionFailed, kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

}  // namespace
}  // namespace k8test
