// Adopting an existing dBase file that the catalog backup does not know: its k-th field goes
// into the catalog column whose id is k, converted to that column's type. The files come from
// an independent writer, python3-dbf (Debian's /usr/bin/python3), or are made byte by byte.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "python_dbf.h"
#include "restructure_fixture.h"

namespace k8test {
namespace {

using k8::catalog::OpenState;

const char* const kCouldNotOpen = "Could not open the catalog \"DATA\".";

class AdoptTest : public RestructureTest {
 protected:
  std::string RunScript(const std::string& body) {
    const std::string path = Path("script.py");
    WriteFileBytes(path, Bytes(body.begin(), body.end()));
    std::string output;
    EXPECT_TRUE(RunPython(path, &output)) << output;
    std::filesystem::remove(path);
    return output;
  }

  // people.dbf (dBase III with a memo file), written by python3-dbf: Ada, Bob (deleted), Cy.
  void WritePeopleWithPython() {
    RunScript("import dbf, datetime\n"
              "t = dbf.Table('" + Path("people.dbf") +
              "', 'name C(20); age N(3,0); born D; member L; notes M', dbf_type='db3')\n"
              "t.open(dbf.READ_WRITE)\n"
              "t.append(('Ada', 36, datetime.date(1815, 12, 10), True, 'analytical engine'))\n"
              "t.append(('Bob', 42, None, False, 'gone'))\n"
              "t.append(('Cy', 7, datetime.date(2001, 2, 3), False, 'x' * 700))\n"
              "with t[1] as r:\n"
              "    dbf.delete(r)\n"
              "t.close()\n");
  }

  // The catalog's People: the five fields by id, and CITY (id 6, default "Paris").
  void WritePeopleCatalog() {
    WriteCatalog([this](K8CAT catalog) {
      const K8TDEF people =
          DefineTable(catalog, "People", "PEOPLE.DBF", "PEO", K8Format_dBase3 | K8Format_NDX);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "NAME", K8Column_Character, 20, 0, "", 1), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "AGE", K8Column_Numeric, 3, 0, "", 2), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "BORN", K8Column_Date, 0, 0, "", 3), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "MEMBER", K8Column_Logical, 0, 0, "F", 4), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "NOTES", K8Column_Memo, 0, 0, "", 5), 1);
      ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "CITY", K8Column_Character, 12, 0, "Paris", 6), 1);
      ASSERT_EQ(DB_DEFINEPK(user_, people, "NAME"), 1);
    });
  }

  // A data file with one field of the given letter, made byte by byte; its last header byte is
  // `end` (0x0D in a sound file).
  void WriteOneFieldFile(const std::string& name, char letter, uint8_t end = 0x0D) {
    Bytes file(32, 0);
    file[0] = 0x03;
    file[1] = 101;
    file[2] = 1;
    file[3] = 1;
    file[8] = 32 + 33;
    file[10] = 1 + 8;
    Bytes descriptor(32, 0);
    const char fieldName[] = "BLOB";
    std::copy(fieldName, fieldName + 4, descriptor.begin());
    descriptor[11] = static_cast<uint8_t>(letter);
    descriptor[16] = 8;
    file.insert(file.end(), descriptor.begin(), descriptor.end());
    file.push_back(end);
    file.push_back(0x1A);
    WriteFileBytes(Path(name), file);
  }
};

TEST_F(AdoptTest, FileWrittenByPythonDbfIsAdoptedByColumnId) {
  if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed for " << kPython;
  WritePeopleWithPython();
  WritePeopleCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Loaded()->tables[0]->openState, OpenState::kAdoptDbaseFile);
  EXPECT_EQ(KeepAlives(TakeNotifications()), 2);
  EXPECT_EQ(Rows("People", {"NAME", "AGE", "BORN", "MEMBER", "NOTES", "CITY"}),
            (std::vector<Row>{
                {"Ada", " 36", "18151210", "T", "analytical engine", "Paris"},
                {"Cy", "  7", "20010203", "F", std::string(700, 'x'), "Paris"},
            }));
  EXPECT_TRUE(Exists("DATA.sco"));
}

TEST_F(AdoptTest, AdoptedFileReadsBackInPythonDbfWithTheNewColumn) {
  if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed for " << kPython;
  WritePeopleWithPython();
  WritePeopleCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  ASSERT_EQ(Unload(), 1);
  // python3-dbf finds the memo file under the data file's spelling of the extension.
  const std::string printed = RunScript(
      "import dbf\n"
      "t = dbf.Table('" + Path("PEOPLE.DBF") + "')\n"
      "t.open(dbf.READ_ONLY)\n"
      "print(';'.join(t.field_names))\n"
      "for r in t:\n"
      "    print('%s|%d|%s|%s|%d|%s' % (r.name.strip(), r.age, r.born, r.member, "
      "len(r.notes), r.city.strip()))\n"
      "t.close()\n");
  EXPECT_EQ(printed,
            "name;age;born;member;notes;city\n"
            "Ada|36|1815-12-10|True|17|Paris\n"
            "Cy|7|2001-02-03|False|700|Paris\n");
}

// The catalog lists its columns in another order than the file's fields, leaves fields out and
// gives one another type: ids decide where each field goes.
TEST_F(AdoptTest, FieldsGoToTheColumnsOfTheirNumberInAnyOrderAndType) {
  if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed for " << kPython;
  WritePeopleWithPython();
  WriteCatalog([this](K8CAT catalog) {
    const K8TDEF people =
        DefineTable(catalog, "People", "PEOPLE.DBF", "PEO", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "YEARS", K8Column_Character, 5, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "BORN", K8Column_Date, 0, 0, "", 3), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, people, "WHO", K8Column_Character, 10, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, people, "WHO"), 1);
  });
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Rows("People", {"WHO", "YEARS", "BORN"}),
            (std::vector<Row>{{"Ada", "36", "18151210"}, {"Cy", "7", "20010203"}}));
}

// The catalog backup exists but does not know the table: its file is adopted.
TEST_F(AdoptTest, TableTheBackupDoesNotKnowIsAdopted) {
  WriteStandardCatalog();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  AddRows("Types", {{Text("CODE", "1"), Text("TEXT", "World Wide Web")},
                    {Text("CODE", "3"), Text("TEXT", "E-Mail")}});
  ASSERT_EQ(Unload(), 1);
  std::filesystem::copy_file(Path("TYPES.DBF"), Path("EXTRA.DBF"));
  WriteCatalog([this](K8CAT catalog) {
    DefineList(catalog);
    DefineTypes(catalog);
    const K8TDEF extra =
        DefineTable(catalog, "Extra", "EXTRA.DBF", "EXT", K8Format_dBase3 | K8Format_NDX);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, extra, "NUMBER", K8Column_Numeric, 5, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user_, extra, "LABEL", K8Column_Character, 6, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINEPK(user_, extra, "NUMBER"), 1);
  });
  TakeNotifications();
  ASSERT_EQ(LoadAndOpen(), 1) << Joined(TakeMessages());
  EXPECT_EQ(Loaded()->tables[2]->openState, OpenState::kAdoptDbaseFile);
  EXPECT_EQ(KeepAlives(TakeNotifications()), 2);
  // Numbers in the wider field, labels cut to 6 characters (character overflows 3).
  EXPECT_EQ(Rows("Extra", {"NUMBER", "LABEL"}),
            (std::vector<Row>{{"    1", "World"}, {"    3", "E-Mail"}}));
}

TEST_F(AdoptTest, FileThatIsNotADbaseFileIsRefused) {
  // A header and a descriptor's worth of bytes, but no dBase version byte.
  Bytes zip(100, 0);
  zip[0] = 'P';
  zip[1] = 'K';
  WriteFileBytes(Path("PEOPLE.DBF"), zip);
  WritePeopleCatalog();
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"The existing file is not a dBase file.", kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(AdoptTest, HeaderNotEndedRightIsADiskError) {
  WriteOneFieldFile("PEOPLE.DBF", 'C', 0x20);
  WritePeopleCatalog();
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{"Disk error reading dBase file.", kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

TEST_F(AdoptTest, FieldOfAnUnknownTypeIsAnInternalFailure) {
  WriteOneFieldFile("PEOPLE.DBF", 'B');
  WritePeopleCatalog();
  ASSERT_EQ(Load(), 1);
  const auto files = DirectorySnapshot(dir_.path());
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "FATAL ERROR 207 - please contact Tessel Technical Support.", kCouldNotOpen}));
  EXPECT_EQ(DirectorySnapshot(dir_.path()), files);
}

}  // namespace
}  // namespace k8test
