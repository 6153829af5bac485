// Interoperability with an independent xBase reader and writer, python3-dbf (Debian's
// /usr/bin/python3): files the engine writes read back the same there, and dBase III files it
// writes read correctly here.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "python_dbf.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/field_list.h"
#include "storage/table_file.h"
#include "storage_fixture.h"

namespace {

using k8::DbfTable;

using k8test::kPython;
using k8test::PythonDbfAvailable;
using k8test::RunPython;

class InteropTest : public k8test::StorageTest {
 protected:
  // A skip raised in SetUp keeps the test body from running, so a machine without the Python
  // module reports skipped tests and no failures.
  void SetUp() override {
    StorageTest::SetUp();
    if (!PythonDbfAvailable()) {
      GTEST_SKIP() << "python3-dbf is not installed for " << kPython
                   << " (apt-get install python3-dbf): interoperability not checked";
    }
  }
  // Writes the script into the test's own directory and returns its path, ready for RunPython.
  // Table paths are pasted into the script text between single quotes, so they must not contain
  // that character.
  std::string Script(const std::string& name, const std::string& body) {
    std::string path = Path(name);
    k8test::WriteBytes(path, k8test::BytesOf(body));
    return path;
  }
};

TEST_F(InteropTest, TableTheEngineWritesReadsBackInPythonDbf) {
  k8::DbfBuilder builder(Path("ENGINE"), k8::kTableKindDbase3);
  builder.AddField("NAME", 'C', 20, 0);
  builder.AddField("AGE", 'N', 3, 0);
  builder.AddField("PRICE", 'N', 9, 2);
  builder.AddField("BORN", 'D', 8, 0);
  builder.AddField("OK", 'L', 1, 0);
  // The file has to be finished by Done before OpenTableFile can open it below.
  ASSERT_TRUE(builder.Done());
  auto table = k8::OpenTableFile(user_, Path("ENGINE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  struct Row {
    const char* name;
    double age;
    double price;
    const char* born;
    bool ok;
  };
  // The rows cover a negative number, an empty date and a number that fills its field: 100 takes
  // up all three places of AGE.
  const Row rows[] = {{"Ann Smith", 31, 12.5, "1994/03/15", true},
                      {"Bob", 7, -3.25, "", false},
                      {"Cid", 100, 1234.56, "2001/01/02", true}};
  for (const Row& row : rows) {
    // The buffer is blanked for every row, so nothing of the previous record can remain in a
    // field.
    ASSERT_TRUE(k8::BlankRecord(*table));
    ASSERT_TRUE(k8::PutText(*table, "NAME", row.name));
    ASSERT_TRUE(k8::PutNumber(*table, "AGE", row.age));
    ASSERT_TRUE(k8::PutNumber(*table, "PRICE", row.price));
    ASSERT_TRUE(k8::PutText(*table, "BORN", row.born));
    ASSERT_TRUE(k8::PutLogical(*table, "OK", row.ok));
    ASSERT_TRUE(k8::AppendRecord(*table));
  }
  // Bob is deleted but not packed, so his record must still be in the file, marked as deleted.
  table->GoTo(2);
  ASSERT_TRUE(k8::DeleteRecord(*table));
  // Python reads the file from disk, so the engine has to finish with it first. A deletion leaves
  // the header unwritten until the close.
  k8::CloseTableFile(table);

  // The script prints the structure first and then one line for each record. RunPython is given no
  // table path here, so the script falls back on the one written into it.
  std::string script = Script("read.py", "import dbf, sys\n"
                                         "t = dbf.Table(sys.argv[1] if len(sys.argv) > 1 else '" +
                                             Path("ENGINE.DBF") +
                                             "')\n"
                                             "t.open(dbf.READ_ONLY)\n"
                                             "for f in t.field_names:\n"
                                             "    i = t.field_info(f)\n"
                                             "    print('FIELD', f, chr(i.field_type), i.length, "
                                             "i.decimal)\n"
                                             "print('COUNT', len(t))\n"
                                             "for r in t:\n"
                                             "    print('DELETED' if dbf.is_deleted(r) else 'LIVE', "
                                             "repr(r.name.strip()), r.age, r.price, r.born, r.ok)\n"
                                             "t.close()\n");
  std::string output;
  ASSERT_TRUE(RunPython(script, &output)) << output;
  // The Python side shows field names in lower case and the blank date as None. Its count of 3
  // includes the deleted Bob, whose values are still readable.
  EXPECT_EQ(output,
            "FIELD name C 20 0\n"
            "FIELD age N 3 0\n"
            "FIELD price N 9 2\n"
            "FIELD born D 8 0\n"
            "FIELD ok L 1 0\n"
            "COUNT 3\n"
            "LIVE 'Ann Smith' 31 12.5 1994-03-15 True\n"
            "DELETED 'Bob' 7 -3.25 None False\n"
            "LIVE 'Cid' 100 1234.56 2001-01-02 True\n");
}

TEST_F(InteropTest, DbaseThreeFileFromPythonDbfReadsCorrectly) {
  // The module writes the file without help from the engine. Python counts from 0, so t[1] is Bob,
  // record 2 for the engine. Cid's logical value is None, which the engine has to cope with as
  // well.
  std::string script = Script(
      "write.py",
      "import dbf, datetime\n"
      "t = dbf.Table('" + Path("made.dbf") +
          "', 'name C(20); age N(3,0); price N(8,2); born D; ok L', dbf_type='db3')\n"
          "t.open(dbf.READ_WRITE)\n"
          "t.append(('Ann', 31, 12.5, datetime.date(1994, 3, 15), True))\n"
          "t.append(('Bob', 7, -3.25, None, False))\n"
          "t.append(('Cid', 0, 0, datetime.date(2001, 1, 2), None))\n"
          "t.append(('Dee', 999, 99999.99, datetime.date(1999, 12, 31), True))\n"
          "dbf.delete(t[1])\n"
          "t.close()\n");
  std::string output;
  ASSERT_TRUE(RunPython(script, &output)) << output;

  std::vector<k8::FieldListEntry> fields;
  // The field list is read straight from the file, before a table is opened on it.
  ASSERT_EQ(k8::ReadFieldList(Path("made.dbf"), &fields), k8::FieldListResult::kOk);
  ASSERT_EQ(fields.size(), 5u);
  // The script names its fields in lower case, but the file is expected to hold them in upper
  // case.
  const char* names[] = {"NAME", "AGE", "PRICE", "BORN", "OK"};
  const char types[] = {'C', 'N', 'N', 'D', 'L'};
  const int widths[] = {20, 3, 8, 8, 1};
  const int decimals[] = {0, 0, 2, 0, 0};
  for (size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(fields[i].name, names[i]);
    EXPECT_EQ(fields[i].type, types[i]);
    EXPECT_EQ(fields[i].width, widths[i]);
    EXPECT_EQ(fields[i].decimals, decimals[i]);
  }

  auto table = k8::OpenTableFile(user_, Path("made.dbf"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->recordCount(), 4);
  struct Expected {
    bool deleted;
    const char* name;
    double age;
    double price;
    const char* born;
    const char* ok;
  };
  // The missing date reads as "00/00/0000" and the undefined logical value as "F", the same as a
  // false one. Dee's values fill their fields completely: 999 in three places and 99999.99 in
  // eight.
  const Expected expected[] = {{false, "Ann", 31, 12.5, "1994/03/15", "T"},
                               {true, "Bob", 7, -3.25, "00/00/0000", "F"},
                               {false, "Cid", 0, 0, "2001/01/02", "F"},
                               {false, "Dee", 999, 99999.99, "1999/12/31", "T"}};
  for (int n = 1; n <= 4; ++n) {
    const Expected& e = expected[n - 1];
    // A move by number also reaches deleted records, so Bob can be checked here although the walk
    // below passes him by.
    table->GoTo(n);
    // Stops the test if the move failed, since the checks that follow would otherwise compare the
    // wrong record.
    ASSERT_EQ(table->currentRecord(), n);
    EXPECT_EQ(table->currentDeleted(), e.deleted) << n;
    EXPECT_EQ(table->TextGet("NAME"), e.name);
    EXPECT_DOUBLE_EQ(table->NumberGet("AGE"), e.age);
    EXPECT_DOUBLE_EQ(table->NumberGet("PRICE"), e.price);
    EXPECT_EQ(table->TextGet("BORN"), e.born);
    EXPECT_EQ(table->TextGet("OK"), e.ok);
  }
  // The visible walk skips the deleted record.
  std::vector<std::string> visible;
  for (table->GoTo(k8::move_code::kFirst); !table->atEnd(); table->GoTo(k8::move_code::kNext)) {
    visible.push_back(table->TextGet("NAME"));
  }
  EXPECT_EQ(visible, (std::vector<std::string>{"Ann", "Cid", "Dee"}));

  // A record the engine appends to python's file reads back there.
  table->BlankRecord();
  table->TextPut("NAME", "Eve");
  table->NumberPut("AGE", 5);
  table->NumberPut("PRICE", 1.25);
  table->TextPut("BORN", "2024/02/29");
  table->LogicPut("OK", true);
  ASSERT_TRUE(k8::AppendRecord(*table));
  // The engine closes its table before the second script opens the same file.
  k8::CloseTableFile(table);
  // t[-1] is the last record, the one just appended. The expected length is 5 because the deleted
  // Bob still counts.
  std::string check = Script("check.py", "import dbf\n"
                                         "t = dbf.Table('" + Path("made.dbf") +
                                             "')\n"
                                             "t.open(dbf.READ_ONLY)\n"
                                             "r = t[-1]\n"
                                             "print(len(t), r.name.strip(), r.age, r.price, "
                                             "r.born, r.ok)\n"
                                             "t.close()\n");
  ASSERT_TRUE(RunPython(check, &output)) << output;
  EXPECT_EQ(output, "5 Eve 5 1.25 2024-02-29 True\n");
}

}  // namespace
