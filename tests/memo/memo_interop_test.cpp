// Interoperability of dBase III memo files with an independent reader and writer, python3-dbf
// (Debian's /usr/bin/python3): memos the engine writes read back the same there, and memos it
// writes read correctly here, also after the engine added to its file. (python3-dbf's dBase IV
// support keeps FoxPro memo files, so only the dBase III form is compared.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "python_dbf.h"
#include "memo_fixture.h"

namespace {

using k8test::Letters;

using k8test::kPython;
using k8test::PythonDbfAvailable;
using k8test::RunPython;

// The memo texts of the rows; python3-dbf prints them with repr().
const std::string kTexts[] = {"Hello, memo.", Letters(600), "line one\r\nline two\r\n",
                              Letters(511), "x"};

class MemoInteropTest : public k8test::MemoTest {
 protected:
  void SetUp() override {
    MemoTest::SetUp();
    if (!PythonDbfAvailable()) {
      GTEST_SKIP() << "python3-dbf is not installed for " << kPython
                   << " (apt-get install python3-dbf): interoperability not checked";
    }
  }
  std::string Script(const std::string& name, const std::string& body) {
    std::string path = Path(name);
    k8test::WriteBytes(path, k8test::Bytes(body.begin(), body.end()));
    return path;
  }
  // Prints every row as "name|repr(notes)".
  std::string ReadWithPython(const std::string& dbf) {
    std::string script = Script("read.py", "import dbf\n"
                                           "t = dbf.Table('" + Path(dbf) + "')\n"
                                           "t.open(dbf.READ_ONLY)\n"
                                           "for r in t:\n"
                                           "    print(r.name.strip() + '|' + repr(r.notes))\n"
                                           "t.close()\n");
    std::string output;
    EXPECT_TRUE(RunPython(script, &output)) << output;
    return output;
  }
  static std::string PythonRepr(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
      if (c == '\r') out += "\\r";
      else if (c == '\n') out += "\\n";
      else out += c;
    }
    return out + "'";
  }
};

TEST_F(MemoInteropTest, MemosTheEngineWritesReadBackInPythonDbf) {
  auto table = CreateMemoTable("ENGINE", k8::kTableKindDbase3);
  ASSERT_TRUE(table);
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    ASSERT_TRUE(AppendMemoRow(*table, "row" + std::to_string(i), "placeholder"));
  }
  // Rewritten in place, moved to new blocks, and emptied.
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    ASSERT_TRUE(RewriteMemo(*table, static_cast<int32_t>(i + 1), kTexts[i]));
  }
  ASSERT_TRUE(AppendMemoRow(*table, "empty", ""));
  k8::CloseTableFile(table);

  std::string expected;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    expected += "row" + std::to_string(i) + "|" + PythonRepr(kTexts[i]) + "\n";
  }
  expected += "empty|''\n";
  EXPECT_EQ(ReadWithPython("ENGINE.DBF"), expected);
}

TEST_F(MemoInteropTest, MemosPythonDbfWritesReadCorrectlyAndTheEngineAddsToTheFile) {
  std::string rows;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    rows += "t.append(('row" + std::to_string(i) + "', " + PythonRepr(kTexts[i]) + "))\n";
  }
  std::string script = Script("write.py", "import dbf\n"
                                          "t = dbf.Table('" + Path("made.dbf") +
                                              "', 'name C(10); notes M', dbf_type='db3')\n"
                                              "t.open(dbf.READ_WRITE)\n" + rows +
                                              "t.append(('empty', ''))\n"
                                              "t.close()\n");
  std::string output;
  ASSERT_TRUE(RunPython(script, &output)) << output;

  auto table = OpenTable("made.dbf");
  ASSERT_TRUE(table);
  ASSERT_NE(table->memo(), nullptr);
  EXPECT_TRUE(boxes_.boxes().empty());
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    EXPECT_EQ(MemoText(*table, static_cast<int32_t>(i + 1)), kTexts[i]);
  }
  int32_t emptyRow = static_cast<int32_t>(std::size(kTexts) + 1);
  EXPECT_EQ(MemoText(*table, emptyRow), "");

  // The engine writes into python3-dbf's file; python3-dbf reads the result.
  ASSERT_TRUE(RewriteMemo(*table, 1, "short again"));
  ASSERT_TRUE(RewriteMemo(*table, 4, Letters(1300)));
  ASSERT_TRUE(AppendMemoRow(*table, "added", "from the engine"));
  k8::CloseTableFile(table);

  std::string expected;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    std::string text = i == 0 ? "short again" : i == 3 ? Letters(1300) : kTexts[i];
    expected += "row" + std::to_string(i) + "|" + PythonRepr(text) + "\n";
  }
  expected += "empty|''\n";
  expected += "added|'from the engine'\n";
  EXPECT_EQ(ReadWithPython("made.dbf"), expected);
}

}  // namespace
