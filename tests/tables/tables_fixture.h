// A session whose warning procedure records every reported message, a private directory, and
// helpers to define, load and open a catalog, open its tables, add rows through the buffer
// calls, delete rows and read column texts.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "frame/session.h"
#include "frame/warnings.h"
#include "message_box_recorder.h"
#include "warning_recorder.h"
#include "query/table_cursor.h"
#include "query/table_instance.h"
#include "query/table_open.h"
#include "storage/table_file.h"
#include "temp_dir.h"

namespace k8test {

using Messages = std::vector<std::string>;
// Column name and value text of one assignment.
using RowValues = std::vector<std::pair<std::string, std::string>>;

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                              std::istreambuf_iterator<char>());
}

constexpr uint16_t kNdxDbase3 = K8Format_dBase3 | K8Format_NDX;
constexpr uint16_t kNdxDbase4 = K8Format_dBase4 | K8Format_NDX;

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    user_ = DB_INIT("TABLES", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    DB_SETWARNINGPROC(user_, &RecordWarnings);
    ReportedMessages().clear();
  }

  void TearDown() override {
    DB_EXIT(user_);
    ReportedMessages().clear();
  }

  k8::Session& session() const { return *k8::FindSession(user_); }
  std::string Path(const std::string& name) const { return dir_.file(name); }
  // The file of that name in the directory, its name compared without regard to case (as the
  // engine's files are found).
  std::string ExistingFile(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string found = entry.path().filename().string();
      if (found.size() == name.size() &&
          std::equal(found.begin(), found.end(), name.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) ==
                   std::toupper(static_cast<unsigned char>(b));
          })) {
        return entry.path().string();
      }
    }
    return Path(name);
  }

  // The messages reported since the last call.
  Messages TakeMessages() {
    Messages messages;
    messages.swap(ReportedMessages());
    return messages;
  }

  // Writes the catalog "DATA" defined by `define`, then loads and opens it.
  void MakeCatalog(const std::function<void(K8CAT)>& define) {
    const K8CAT catalog = DB_CREATECATALOG(user_, "DATA", Path("DATA.SC").c_str());
    ASSERT_NE(catalog, 0);
    define(catalog);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1) << Joined(TakeMessages());
    ASSERT_EQ(DB_LOADCATALOG(user_, "DATA", Path("DATA.SC").c_str()), 1)
        << Joined(TakeMessages());
    ASSERT_EQ(DB_OPENCATALOG(user_, "DATA"), 1) << Joined(TakeMessages());
  }

  K8TDEF Table(K8CAT catalog, const char* name, const char* file, const char* index,
               uint16_t format = kNdxDbase3) {
    const K8TDEF table = DB_DEFINETABLE(user_, catalog, name, file, index, format, nullptr);
    EXPECT_NE(table, 0) << Joined(TakeMessages());
    return table;
  }

  void Column(K8TDEF table, const char* name, int16_t type, int16_t width = 0,
              int16_t decimals = 0, const char* defaultValue = "") {
    EXPECT_EQ(DB_DEFINECOLUMN(user_, table, name, type, width, decimals, defaultValue, ++lastId_),
              1)
        << Joined(TakeMessages());
  }

  // People: ID (C 6, the primary key), NAME (C 20), AGE (N 6.1), BORN (D), ACTIVE (L, default
  // "N"), CITY (C 12, default "Paris"), NOTES (M); indexes on NAME + CITY and on AGE.
  void MakePeopleCatalog(uint16_t format = kNdxDbase3) {
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF people = Table(catalog, "People", "PEOPLE.DBF", "PEOP", format);
      Column(people, "ID", K8Column_Character, 6);
      Column(people, "NAME", K8Column_Character, 20);
      Column(people, "AGE", K8Column_Numeric, 6, 1);
      Column(people, "BORN", K8Column_Date);
      Column(people, "ACTIVE", K8Column_Logical, 0, 0, "N");
      Column(people, "CITY", K8Column_Character, 12, 0, "Paris");
      Column(people, "NOTES", K8Column_Memo);
      ASSERT_EQ(DB_DEFINEPK(user_, people, "ID"), 1);
      ASSERT_EQ(DB_DEFINEINDEX(user_, people, "NAME + CITY"), 1);
      ASSERT_EQ(DB_DEFINEINDEX(user_, people, "AGE"), 1);
    });
  }

  K8TABLE Open(const char* name) {
    const K8TABLE table = DB_OPENTABLE(user_, name);
    EXPECT_NE(table, 0) << Joined(TakeMessages());
    return table;
  }

  // A new row from the assignments (Date columns through DB_PUTDATE), added with DB_BUFFERADD.
  void AddRow(K8TABLE table, const RowValues& values) {
    ASSERT_EQ(DB_BUFFERCLEAR(user_, table), 1) << Joined(TakeMessages());
    for (const auto& [column, value] : values) {
      const k8::query::ColumnBinding* binding = Binding(table, column);
      ASSERT_NE(binding, nullptr) << column;
      const bool isDate = binding->column->Type() == k8::catalog::ColumnType::kDate;
      const int16_t put = isDate ? DB_PUTDATE(user_, table, column.c_str(), value.c_str())
                                 : DB_PUTTEXT(user_, table, column.c_str(), value.c_str());
      ASSERT_EQ(put, 1) << column << ": " << Joined(TakeMessages());
    }
    ASSERT_EQ(DB_BUFFERADD(user_, table), 1) << Joined(TakeMessages());
  }

  k8::query::TableInstance& Instance(K8TABLE table) {
    return *k8::query::InstanceFromHandle(table);
  }
  k8::query::ColumnBinding* Binding(K8TABLE table, const std::string& column) {
    k8::query::TableInstance& instance = Instance(table);
    for (auto& binding : instance.bindings) {
      if (binding.column->Name() == column) return &binding;
    }
    return nullptr;
  }
  // The data file of a base table instance.
  k8::DbfTable& DataFile(K8TABLE table) {
    k8::query::TableInstance& instance = Instance(table);
    return *instance.cursor->CursorForTable(*instance.definition)->dataFile();
  }
  // Marks the current row deleted, as row changes do.
  void DeleteCurrentRow(K8TABLE table) { ASSERT_TRUE(k8::DeleteRecord(DataFile(table))); }

  // The column's value text through DB_GETTEXTLENGTH and DB_GETTEXT.
  std::string Text(K8TABLE table, const char* column) {
    uint16_t length = 0;
    EXPECT_EQ(DB_GETTEXTLENGTH(user_, table, column, &length), 1) << Joined(TakeMessages());
    std::string buffer(static_cast<size_t>(length) + 1, '\x7f');
    EXPECT_EQ(DB_GETTEXT(user_, table, column, buffer.data()), 1) << Joined(TakeMessages());
    buffer.resize(buffer.find('\0') == std::string::npos ? buffer.size() : buffer.find('\0'));
    return buffer;
  }

  static std::string Joined(const Messages& messages) {
    std::string all;
    for (const std::string& m : messages) all += m + " | ";
    return all;
  }

  K8USER user_ = 0;
  TempDir dir_;
  MessageBoxRecorder boxes_;
  int32_t lastId_ = 0;
};

}  // namespace k8test
