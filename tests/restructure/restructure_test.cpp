// Restructuring a table whose definition changed since the last opening: rows copied by column
// id into files of the new structure, new columns given their defaults, keep alive for every
// row copied, and the new files, indexes and AutoKey counter in use afterwards.
#include <filesystem>

#include "restructure_fixture.h"

namespace k8test {
namespace {

using k8::catalog::OpenState;

// Opens a catalog, fills its tables, writes the catalog again with a changed definition and opens
// it a second time, then compares rows, file bytes and notifications. All tests but the last start
// from OpenedOnceWithRows, which leaves the catalog unloaded and the message and notification
// lists empty, so that what is taken later belongs to the later opening. The catalog is rewritten
// only while it is unloaded. Columns are matched by the id given last in DB_DEFINECOLUMN, and List
// is tables[0] and Types tables[1] in the loaded catalog.
class TableRestructureTest : public RestructureTest {
 protected:
  // The standard catalog opened once, three rows in List, and unloaded again.
  void OpenedOnceWithRows() {
    WriteStandardCatalog();
    ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
    // The rows leave different columns unset: the second has no date, notes or FAV, the third no
    // VISITS or FAV. ID is not put at all; its AutoKey numbers them 1 to 3.
    AddRows("List", {
                        {Text("DESCRIPTIO", "Tessel home page"), Text("VISITS", "12"),
                         Date("LASTVISIT", "19940315"), Text("NOTES", "first notes"),
                         Text("FAV", "T")},
                        {Text("DESCRIPTIO", "Archie"), Text("VISITS", "3")},
                        {Text("DESCRIPTIO", "Gopher hole"), Date("LASTVISIT", "20011231"),
                         Text("NOTES", std::string(600, 'n'))},
                    });
    // Ends the session with the old structure; the tests replace the catalog file next.
    ASSERT_EQ(Unload(), 1);
    TakeMessages();
    TakeNotifications();
  }

  // List with its columns in another order, DESCRIPTIO renamed TITLE and widened, and a new
  // column RATING (id 7, default "5").
  void WriteChangedList() {
    WriteCatalog([this](K8CAT catalog) {
      const K8TDEF list =
          DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "", 1), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "FAV", K8Column_Logical, 0, 0, "F", 6), 1);
      // Id 2 is what ties TITLE to the old DESCRIPTIO; matched by name, its texts would be lost.
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "TITLE", K8Column_Character, 50, 0, "", 2), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "LASTVISIT", K8Column_Date, 0, 0, "", 4), 1);
      // Id 7 is not in the old table, so there is nothing to copy and the default must fill the
      // column.
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "RATING", K8Column_Numeric, 3, 0, "5", 7), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "VISITS", K8Column_Numeric, 5, 0, "0", 3), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "NOTES", K8Column_Memo, 0, 0, "", 5), 1);
      ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
      ASSERT_EQ(DB_DEFINEINDEX(user_, list, "TITLE"), 1);
      // Types is defined as before, which lets the tests see that a table without changes is left
      // alone.
      DefineTypes(catalog);
    });
  }
};

TEST_F(TableRestructureTest, RowsKeepTheirValuesByColumnIdAndANewColumnGetsItsDefault) {
  OpenedOnceWithRows();
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Loaded()->tables[0]->openState, OpenState::kRestructure);
  // The catalog changed but this table did not: kUnchanged, as opposed to kExists, which is
  // expected when the same catalog is opened again.
  EXPECT_EQ(Loaded()->tables[1]->openState, OpenState::kUnchanged);

  // Numbers come back right-aligned in their column's width, so the default "5" reads "  5" in
  // RATING's 3 places. The unset FAV and VISITS show F and 0, the unset date and memo are empty.
  EXPECT_EQ(Rows("List", {"ID", "TITLE", "VISITS", "LASTVISIT", "NOTES", "FAV", "RATING"}),
            (std::vector<Row>{
                {"     1", "Tessel home page", "   12", "19940315", "first notes", "T", "  5"},
                {"     2", "Archie", "    3", "", "", "F", "  5"},
                {"     3", "Gopher hole", "    0", "20011231", std::string(600, 'n'), "F", "  5"},
            }));
}

TEST_F(TableRestructureTest, NewFilesHaveTheNewStructureAndTheUnchangedTableIsNotRewritten) {
  OpenedOnceWithRows();
  // Read before the second opening, to be compared byte for byte after it.
  const Bytes types = ReadFileBytes(Path("TYPES.DBF"));
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  const Bytes list = ReadFileBytes(Path("LIST.DBF"));
  // Guards the indexing below. A dBase header is 32 bytes, 32 for each field and one end byte, so
  // seven fields make 257, and the file must be longer than that.
  ASSERT_GT(list.size(), 32u * 8 + 33);
  // Seven fields: ID N 6, FAV L 1, TITLE C 50, LASTVISIT D 8, RATING N 3, VISITS N 5, NOTES M 10.
  EXPECT_EQ(list[8] | (list[9] << 8), 32 * 7 + 33);
  // The leading 1 is the deletion mark in front of every record: 84 bytes in all, stored low byte
  // first at offsets 10 and 11.
  EXPECT_EQ(list[10] | (list[11] << 8), 1 + 6 + 1 + 50 + 8 + 3 + 5 + 10);
  // This is the lowest byte of a 32-bit count, enough for three rows.
  EXPECT_EQ(list[4], 3);  // the record count
  // Field descriptors start at offset 32 and begin with the name; TITLE is the third, at 32 + 2 *
  // 32 = 96.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&list[32 + 2 * 32]), 5), "TITLE");
  EXPECT_EQ(ReadFileBytes(Path("TYPES.DBF")), types);
  // No temporary or set-aside file is left.
  for (const auto& [name, bytes] : DirectorySnapshot(dir_.path())) {
    EXPECT_EQ(name.find("k8Tmp"), std::string::npos) << name;
    EXPECT_EQ(name.find("k8Old"), std::string::npos) << name;
  }
}

TEST_F(TableRestructureTest, KeepAliveIsSentForEveryRowCopiedWithinTheOpeningsWait) {
  OpenedOnceWithRows();
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  const std::vector<Notification> seen = TakeNotifications();
  const Notification keepAlive{k8::kNotifyKeepAlive, ""};
  std::vector<Notification> expected = {kBeginOpening, kRestructuring, keepAlive, keepAlive,
                                        keepAlive};
  // Without this check, begin() + 5 could point past the end of a shorter list.
  ASSERT_GE(seen.size(), expected.size());
  // The order matters as well as the number: the copy's keep-alives come directly after the
  // restructuring notice and before any index build.
  EXPECT_EQ(std::vector<Notification>(seen.begin(), seen.begin() + 5), expected);
  // KeepAlives stops at the first index build, as a build sends keep-alives of its own.
  EXPECT_EQ(KeepAlives(seen), 3);
  EXPECT_EQ(seen.back(), kEndWait);
}

TEST_F(TableRestructureTest, DeletedRecordsAreNotCopied) {
  OpenedOnceWithRows();
  // The file is changed while the catalog is unloaded. Record 2 is Archie.
  MarkDeleted("LIST.DBF", 2);
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  // Two rows are copied, and the deleted record does not count.
  EXPECT_EQ(KeepAlives(TakeNotifications()), 2);
  // The keys 1 and 3 are kept; closing the gap would break references to these rows.
  EXPECT_EQ(Rows("List", {"ID", "TITLE"}),
            (std::vector<Row>{{"     1", "Tessel home page"}, {"     3", "Gopher hole"}}));
}

TEST_F(TableRestructureTest, TheAutoKeyCounterContinuesAfterTheCopiedRows) {
  OpenedOnceWithRows();
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  AddRows("List", {{Text("TITLE", "Veronica")}});
  // The counter goes on at 4. Had it started afresh with the new file, Veronica would have got a
  // key already in use.
  EXPECT_EQ(Rows("List", {"ID", "TITLE"}),
            (std::vector<Row>{{"     1", "Tessel home page"},
                              {"     2", "Archie"},
                              {"     3", "Gopher hole"},
                              {"     4", "Veronica"}}));
}

TEST_F(TableRestructureTest, IndexesAreBuiltFromTheRestructuredRows) {
  OpenedOnceWithRows();
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  // Title order differs from storage order, where Tessel comes first, so this result needs a TITLE
  // index holding all three copied rows.
  EXPECT_EQ(Rows("List", {"TITLE"}, "TITLE"),
            (std::vector<Row>{{"Archie"}, {"Gopher hole"}, {"Tessel home page"}}));
}

TEST_F(TableRestructureTest, OpeningAgainRestructuresNothing) {
  OpenedOnceWithRows();
  WriteChangedList();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  ASSERT_EQ(Unload(), 1);
  // Empties the list, so that the exact comparison below sees the second opening alone.
  TakeNotifications();
  const auto files = DirectorySnapshot(dir_.path());
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  // No restructuring, keep-alive or index build may come between the beginning and the end of the
  // wait.
  EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{kBeginOpening, kEndWait}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
  EXPECT_EQ(Loaded()->tables[0]->openState, OpenState::kExists);
}

TEST_F(TableRestructureTest, ADroppedColumnLeavesTheOthersTheirValues) {
  OpenedOnceWithRows();
  WriteCatalog([this](K8CAT catalog) {
    const K8TDEF list =
        DefineTable(catalog, "List", "LIST.DBF", "LIST", K8Format_dBase4 | K8Format_NDX);
    // The ids 3, 5 and 6 (VISITS, NOTES and FAV) are left out. LASTVISIT keeps id 4, so the gap
    // before it must not shift its values.
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "ID", K8Column_AutoKey, 6, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "DESCRIPTIO", K8Column_Character, 40, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, list, "LASTVISIT", K8Column_Date, 0, 0, "", 4), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, list, "ID"), 1);
    DefineTypes(catalog);
  });
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Rows("List", {"ID", "DESCRIPTIO", "LASTVISIT"}),
            (std::vector<Row>{{"     1", "Tessel home page", "19940315"},
                              {"     2", "Archie", ""},
                              {"     3", "Gopher hole", "20011231"}}));
  // The table has no memo column any more: its memo file went with the old data file.
  EXPECT_FALSE(std::filesystem::exists(ExistingFile("LIST.DBT")));
}

// A column width changed: the table is restructured (not kept), and the text is kept whole.
TEST_F(TableRestructureTest, AWiderColumnKeepsTheText) {
  OpenedOnceWithRows();
  WriteCatalog([this](K8CAT catalog) {
    DefineList(catalog, 60);
    DefineTypes(catalog);
  });
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Loaded()->tables[0]->openState, OpenState::kRestructure);
  EXPECT_EQ(Rows("List", {"DESCRIPTIO"}),
            (std::vector<Row>{{"Tessel home page"}, {"Archie"}, {"Gopher hole"}}));
}

// A new AutoKey column has no value to copy: the rows are numbered from the table's counter in
// storage order, so that every row has a key.
TEST_F(TableRestructureTest, ANewAutoKeyColumnNumbersTheRowsInStorageOrder) {
  OpenedOnceWithRows();
  // The catalog file is still the standard one; it is opened again just to put rows into Types.
  ASSERT_EQ(Load(), 1);
  ASSERT_EQ(Open(), 1);
  // The codes are added out of order so that storage order (30, 10, 20) and key order (10, 20, 30)
  // give different numberings.
  AddRows("Types", {{Text("CODE", "30"), Text("TEXT", "thirty")},
                    {Text("CODE", "10"), Text("TEXT", "ten")},
                    {Text("CODE", "20"), Text("TEXT", "twenty")}});
  ASSERT_EQ(Unload(), 1);
  WriteCatalog([this](K8CAT catalog) {
    DefineList(catalog);
    const K8TDEF types =
        DefineTable(catalog, "Types", "TYPES.DBF", "TYP", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "TEXT", K8Column_Character, 30, 0, "", 2), 1);
    // Id 3 is new to Types, and an AutoKey column has no default that could fill it.
    ASSERT_EQ(DB_DEFINECOLUMN(user_, types, "SEQ", K8Column_AutoKey, 4, 0, "", 3), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, types, "CODE"), 1);
  });
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  AddRows("Types", {{Text("CODE", "40"), Text("TEXT", "forty")}});
  // Read in key order, the numbers 2, 3, 1 show that storage order decided. Code 40, added later,
  // gets 4, so the counter was left behind the numbered rows.
  EXPECT_EQ(Rows("Types", {"CODE", "SEQ"}),
            (std::vector<Row>{{" 10", "   2"}, {" 20", "   3"}, {" 30", "   1"}, {" 40", "   4"}}));
}

// Binary data and long memos are copied into the new binary data and memo files.
TEST_F(TableRestructureTest, BinaryDataAndMemosAreCopied) {
  std::vector<uint8_t> data(1500);
  // The pattern runs through all 256 byte values before it repeats, zeros included, so a copy that
  // stops at a zero byte or mixes up blocks is noticed.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const std::string memo(1200, 'm');
  // Both definitions come from one function, so they differ in EXTRA alone. It is placed before
  // DATA and NOTES, which moves these two to new positions while their ids stay 2 and 3.
  auto define = [this](K8CAT catalog, bool withExtra) {
    const K8TDEF files =
        DefineTable(catalog, "Files", "FILES.DBF", "FIL", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, files, "CODE", K8Column_Numeric, 3, 0, "", 1), 1);
    if (withExtra) {
      ASSERT_EQ(DB_DEFINECOLUMN(user_, files, "EXTRA", K8Column_Character, 5, 0, "x", 4), 1);
    }
    ASSERT_EQ(DB_DEFINECOLUMN(user_, files, "DATA", K8Column_Binary, 0, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, files, "NOTES", K8Column_Memo, 0, 0, "", 3), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, files, "CODE"), 1);
  };
  WriteCatalog([&](K8CAT catalog) { define(catalog, false); });
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  {
    const K8TABLE table = OpenTable("Files");
    ASSERT_NE(table, 0);
    for (const char* code : {"1", "2"}) {
      ASSERT_EQ(DB_BUFFERCLEAR(user_, table), 1);
      ASSERT_EQ(DB_PUTTEXT(user_, table, "CODE", code), 1);
      // Row 2 gets neither data nor notes, to show that empty values stay empty.
      if (code[0] == '1') {
        ASSERT_EQ(DB_PUTBINARY(user_, table, "DATA", data.data(),
                               static_cast<int32_t>(data.size())),
                  1);
        ASSERT_EQ(DB_PUTTEXT(user_, table, "NOTES", memo.c_str()), 1);
      }
      ASSERT_EQ(DB_BUFFERADD(user_, table), 1) << Joined(TakeMessages());
    }
    // The table must be closed before the catalog is unloaded below.
    DB_CLOSETABLE(user_, table);
  }
  ASSERT_EQ(Unload(), 1);
  WriteCatalog([&](K8CAT catalog) { define(catalog, true); });
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());

  const K8TABLE table = OpenTable("Files");
  ASSERT_NE(table, 0);
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, table, &found), 1);
  ASSERT_TRUE(found);
  // DB_GETBINARY is given no buffer size, so the length has to be right before the data is read
  // into a buffer of that size.
  ASSERT_EQ(DB_GETBINARYLENGTH(user_, table, "DATA"), static_cast<int32_t>(data.size()));
  std::vector<uint8_t> read(data.size());
  ASSERT_EQ(DB_GETBINARY(user_, table, "DATA", read.data()), 1);
  EXPECT_EQ(read, data);
  // One more than the memo for the ending zero; the shorter texts below use the same buffer.
  std::vector<char> text(memo.size() + 1);
  ASSERT_EQ(DB_GETTEXT(user_, table, "NOTES", text.data()), 1);
  EXPECT_EQ(std::string(text.data()), memo);
  ASSERT_EQ(DB_GETTEXT(user_, table, "EXTRA", text.data()), 1);
  EXPECT_EQ(std::string(text.data()), "x");
  ASSERT_EQ(DB_GETNEXTROW(user_, table, &found), 1);
  ASSERT_TRUE(found);
  // The empty row must not take over the first row's data or memo.
  EXPECT_EQ(DB_GETBINARYLENGTH(user_, table, "DATA"), 0);
  ASSERT_EQ(DB_GETTEXT(user_, table, "NOTES", text.data()), 1);
  EXPECT_EQ(std::string(text.data()), "");
  DB_CLOSETABLE(user_, table);
}

}  // namespace
}  // namespace k8test
