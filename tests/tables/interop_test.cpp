// Rows written through the column exports read back the same in an independent xBase reader,
// python3-dbf (Debian's /usr/bin/python3): numbers, dates, logicals, memos, defaults and the
// deletion flag.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "python_dbf.h"
#include "query/real48.h"
#include "tables_fixture.h"

namespace k8test {
namespace {

// Run once with the dBase III form and once with the dBase IV form of table and memo file.
class InteropTest : public TablesTest, public ::testing::WithParamInterface<uint16_t> {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    if (!PythonDbfAvailable()) {
      GTEST_SKIP() << "python3-dbf is not installed for " << kPython
                   << " (apt-get install python3-dbf): interoperability not checked";
    }
    MakePeopleCatalog(GetParam());
  }
};

// Readers find the memo file by the data file's name with the extension in the same case:
// "PEOPLE.DBF" needs "PEOPLE.DBT". python3-dbf reads the dBase III form (it refuses dBase IV
// tables by their version byte whatever the names); Perl's XBase reads the dBase IV form.
TEST_P(InteropTest, RowsWrittenThroughTheExportsReadBackInAnIndependentReader) {
  const K8TABLE people = Open("People");
  ASSERT_EQ(DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY"), 1);
  const std::string memo(300, 'm');
  ASSERT_EQ(DB_BUFFERCLEAR(user_, people), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, people, "ID", "A1"), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, people, "NAME", "Ann Smith"), 1);
  ASSERT_EQ(DB_PUTREAL(user_, people, "AGE",
                       k8::query::Real48::FromExact(31.5).ToAbi()), 1);
  ASSERT_EQ(DB_PUTDATE(user_, people, "BORN", "15/03/1994"), 1);
  ASSERT_EQ(DB_PUTLOGICAL(user_, people, "ACTIVE", 1), 1);
  ASSERT_EQ(DB_PUTTEXT(user_, people, "NOTES", memo.c_str()), 1);
  ASSERT_EQ(DB_BUFFERADD(user_, people), 1) << Joined(TakeMessages());
  // Defaults only.
  AddRow(people, {{"ID", "B2"}});
  // A deleted row.
  AddRow(people, {{"ID", "C3"}, {"NAME", "Gone"}});
  DeleteCurrentRow(people);
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);

  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_TRUE(names.count("PEOPLE.DBT")) << "the memo file is named as the table file";

  std::string output;
  if (GetParam() == kNdxDbase3) {
    const std::string script = Path("read.py");
    std::ofstream(script) << "import dbf\n"
                             "t = dbf.Table(r'" << Path("PEOPLE.DBF") << "')\n"
                             "t.open()\n"
                             "for r in t:\n"
                             "    print(dbf.is_deleted(r), repr(r.id.strip()),"
                             " repr(r.name.strip()), r.age, r.born, r.active,"
                             " repr(r.city.strip()), len(r.notes))\n";
    ASSERT_TRUE(RunPython(script, &output)) << output;
    EXPECT_EQ(output,
              "False 'A1' 'Ann Smith' 31.5 1994-03-15 True 'Paris' 300\n"
              "False 'B2' '' None None False 'Paris' 0\n"
              "True 'C3' 'Gone' None None False 'Paris' 0\n");
  } else {
    // The stored length of a dBase IV memo counts two bytes per line beyond the text; this
    // reader gives them as NULs at the end.
    const std::string script = Path("read.pl");
    std::ofstream(script) << "use XBase;\n"
                             "my $t = XBase->new('" << Path("PEOPLE.DBF") << "')"
                             " or die XBase->errstr;\n"
                             "for my $i (0 .. $t->last_record) {\n"
                             "  my ($deleted, $id, $city, $notes) ="
                             " $t->get_record($i, 'ID', 'CITY', 'NOTES');\n"
                             "  $id =~ s/ +$//; $city =~ s/ +$//; $notes //= '';\n"
                             "  $notes =~ s/\\0+$//;\n"
                             "  print \"$deleted $id $city \", length($notes), \"\\n\";\n"
                             "}\n";
    FILE* pipe = popen(("perl " + script + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char chunk[512];
    while (fgets(chunk, sizeof chunk, pipe)) output += chunk;
    EXPECT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output, "0 A1 Paris 300\n0 B2 Paris 0\n1 C3 Paris 0\n");
  }
}

// Catalogs made before companions took the case of their table file have "PEOPLE.dbt" beside
// "PEOPLE.DBF": the next opening renames it, and python3-dbf reads the table from then on.
class CompanionCaseTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed for " << kPython;
  }
  std::set<std::string> FileNames() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // python3-dbf's reading of the table: each row's ID and memo length, or its error.
  std::string ReadWithPython(const std::string& table) {
    const std::string script = Path("read.py");
    std::ofstream(script) << "import dbf\n"
                             "t = dbf.Table(r'" << Path(table) << "')\n"
                             "t.open()\n"
                             "for r in t:\n"
                             "    print(r.id.strip(), len(r.notes))\n";
    std::string output;
    RunPython(script, &output);
    return output;
  }
  void AddMemoRow() {
    const K8TABLE people = Open("People");
    AddRow(people, {{"ID", "A1"}, {"NOTES", "a memo of the old catalog"}});
    ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
  }
};

TEST_F(CompanionCaseTest, AnOpeningGivesOldLowerCaseCompanionsTheTableFilesCase) {
  MakePeopleCatalog();
  AddMemoRow();
  ASSERT_EQ(DB_UNLOADCATALOG(user_, "DATA"), 1) << Joined(TakeMessages());
  std::filesystem::rename(Path("PEOPLE.DBT"), Path("PEOPLE.dbt"));
  ASSERT_NE(ReadWithPython("PEOPLE.DBF").find("memo fields exist without memo file"),
            std::string::npos)
      << "the old naming is what the reader refuses";

  ASSERT_EQ(DB_LOADCATALOG(user_, "DATA", Path("DATA.SC").c_str()), 1) << Joined(TakeMessages());
  ASSERT_EQ(DB_OPENCATALOG(user_, "DATA"), 1) << Joined(TakeMessages());
  std::set<std::string> names = FileNames();
  EXPECT_TRUE(names.count("PEOPLE.DBT"));
  EXPECT_FALSE(names.count("PEOPLE.dbt"));
  EXPECT_EQ(ReadWithPython("PEOPLE.DBF"), "A1 25\n");
  // The engine reads the memo under its new name.
  const K8TABLE people = Open("People");
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROW(user_, people, &found), 1);
  char notes[64] = "";
  ASSERT_EQ(DB_GETTEXT(user_, people, "NOTES", notes), 1) << Joined(TakeMessages());
  EXPECT_STREQ(notes, "a memo of the old catalog");
  ASSERT_EQ(DB_CLOSETABLE(user_, people), 1);
}

TEST_F(CompanionCaseTest, ALowerCaseTableFileGetsLowerCaseCompanions) {
  MakeCatalog([&](K8CAT catalog) {
    const K8TDEF people = Table(catalog, "People", "people.dbf", "PEOP");
    Column(people, "ID", K8Column_Character, 6);
    Column(people, "NOTES", K8Column_Memo);
    Column(people, "SERIAL", K8Column_AutoKey, 6);
    ASSERT_EQ(DB_DEFINEPK(user_, people, "ID"), 1);
  });
  AddMemoRow();
  std::set<std::string> names = FileNames();
  EXPECT_TRUE(names.count("people.dbt"));
  EXPECT_TRUE(names.count("people.dbb"));
  EXPECT_EQ(ReadWithPython("people.dbf"), "A1 25\n");
}

INSTANTIATE_TEST_SUITE_P(BothForms, InteropTest, ::testing::Values(kNdxDbase3, kNdxDbase4),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                           return info.param == kNdxDbase3 ? "Dbase3" : "Dbase4";
                         });

}  // namespace
}  // namespace k8test
