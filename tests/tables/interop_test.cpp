// Rows written through the column exports read back the same in an independent xBase reader,
// python3-dbf (Debian's /usr/bin/python3): numbers, dates, logicals, memos, defaults and the
// deletion flag.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "python_dbf.h"
#include "query/real48.h"
#include "tables_fixture.h"

namespace k8test {
namespace {

class InteropTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    if (!PythonDbfAvailable()) {
      GTEST_SKIP() << "python3-dbf is not installed for " << kPython
                   << " (apt-get install python3-dbf): interoperability not checked";
    }
    MakePeopleCatalog();
  }
};

TEST_F(InteropTest, RowsWrittenThroughTheExportsReadBackInPythonDbf) {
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

  // python3-dbf looks for the memo file with the data file's extension case ("PEOPLE.DBT"); the
  // catalog's opening puts new companions in place as ".dbt".
  if (!std::filesystem::exists(Path("PEOPLE.DBT"))) {
    std::filesystem::create_symlink(ExistingFile("PEOPLE.DBT"), Path("PEOPLE.DBT"));
  }
  const std::string script = Path("read.py");
  std::ofstream(script) << "import dbf\n"
                           "t = dbf.Table(r'" << Path("PEOPLE.DBF") << "')\n"
                           "t.open()\n"
                           "for r in t:\n"
                           "    print(dbf.is_deleted(r), repr(r.id.strip()), repr(r.name.strip()),"
                           " r.age, r.born, r.active, repr(r.city.strip()), len(r.notes))\n";
  std::string output;
  ASSERT_TRUE(RunPython(script, &output)) << output;
  EXPECT_EQ(output,
            "False 'A1' 'Ann Smith' 31.5 1994-03-15 True 'Paris' 300\n"
            "False 'B2' '' None None False 'Paris' 0\n"
            "True 'C3' 'Gone' None None False 'Paris' 0\n");
}

}  // namespace
}  // namespace k8test
