// Independent readers and writers: a delimited export read by Python's csv module, and a table
// written by python3-dbf imported row by row.
#include <tuple>

#include "python_dbf.h"
#include "transfer_fixture.h"

namespace k8test {
namespace {

class TransferInteropTest : public TransferTest {
 protected:
  // Runs the script; its output, or the test fails.
  std::string Python(const std::string& script) {
    WriteFile("script.py", script);
    std::string output;
    EXPECT_TRUE(RunPython(Path("script.py"), &output)) << output;
    return output;
  }
};

TEST_F(TransferInteropTest, PythonCsvReadsTheDelimitedExport) {
  MakeTables();
  AddContacts();
  Add(contacts_, "NAME = ^O'Hara \"Jr^, AGE = 5, CITY = ^a b^");
  ASSERT_EQ(DB_EXPORTASCIIDELIMITED(user_, contacts_, ';', Path("OUT.CSV").c_str()), 1)
      << Joined(TakeMessages());
  // csv reads every field as the export wrote it: quotes are plain characters (QUOTE_NONE).
  const std::string output = Python(
      "import csv\n"
      "with open('" + Path("OUT.CSV") + "', newline='') as f:\n"
      "    for row in csv.reader(f, delimiter=';', quoting=csv.QUOTE_NONE):\n"
      "        print('|'.join(row))\n");
  EXPECT_EQ(output,
            "Ann|   7||Oslo|F\n"
            "Bob|1234|20011231|Paris|F\n"
            "O'Hara \"Jr|   5||a b|F\n"
            "Smith|  30|19500416|Rome|T\n");
}

TEST_F(TransferInteropTest, TableWrittenByPythonDbfIsImported) {
  if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed";
  MakeCatalog([&](K8CAT catalog) {
    for (const auto& [name, file, index] :
         {std::tuple{"PyRows", "PYROWS.DBF", "PYRO"}, {"Copies", "COPIES.DBF", "COPY"}}) {
      const K8TDEF table = Table(catalog, name, file, index);
      Column(table, "NAME", kCharacter, 10);
      Column(table, "AGE", kNumeric, 4);
      Column(table, "BORN", kDate);
      Column(table, "ACTIVE", kLogical);
      ASSERT_EQ(DB_DEFINEPK(user_, table, "NAME"), 1);
    }
    // The data file exists before the catalog is opened: the opening adopts its rows.
    Python("import dbf, datetime\n"
           "t = dbf.Table('" + Path("PYROWS.DBF") +
           "', 'NAME C(10); AGE N(4,0); BORN D; ACTIVE L', dbf_type='db3')\n"
           "t.open(dbf.READ_WRITE)\n"
           "t.append(('Ada', 36, datetime.date(1815, 12, 10), True))\n"
           "t.append(('Linus', 7, None, False))\n"
           "t.close()\n");
  });
  const K8TABLE rows = Open("PyRows");
  const K8TABLE copies = Open("Copies");
  ASSERT_EQ(DB_IMPORTFROM(user_, copies, "SHOP", "PyRows"), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(copies, {"NAME", "AGE", "BORN", "ACTIVE"}),
            (Rows{{"Ada", "36", "18151210", "T"}, {"Linus", "7", "", "F"}}));
  // And through a delimited file of the engine's own.
  ASSERT_EQ(DB_EXPORTASCIIDELIMITED(user_, rows, ',', Path("PY.TXT").c_str()), 1);
  ASSERT_EQ(DB_DO(user_, "DELETE Copies"), 1) << Joined(TakeMessages());
  const std::string statement = "INSERT INTO Copies FROM ASCII FILE " + Path("PY.TXT") +
                                " DELIMITED BY ,";
  ASSERT_EQ(DB_DO(user_, statement.c_str()), 1) << Joined(TakeMessages());
  EXPECT_EQ(AllRows(copies, {"NAME", "AGE", "BORN", "ACTIVE"}),
            (Rows{{"Ada", "36", "18151210", "T"}, {"Linus", "7", "", "F"}}));
}

}  // namespace
}  // namespace k8test
