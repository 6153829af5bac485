// The loading tests' session and catalog "DATA" (DATA.SC in a private directory, wait
// notifications recorded), with real index builds, and helpers that put rows into a table and
// read them back through the exports, as callers do.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "catalog/names.h"
#include "loading_fixture.h"

namespace k8test {

// One value put into a column: DB_PUTTEXT, or DB_PUTDATE for a date.
struct Put {
  std::string column;
  std::string value;
  bool date = false;
};
inline Put Text(std::string column, std::string value) {
  return {std::move(column), std::move(value), false};
}
inline Put Date(std::string column, std::string value) {
  return {std::move(column), std::move(value), true};
}

using Row = std::vector<std::string>;

class RestructureTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    // Tables are opened and navigated here: their index files must be real ones.
    k8::catalog::SetIndexFileBuilder(nullptr);
  }

  // The file of that name in the directory, compared without regard to case (as the engine
  // finds its files); the plain path when there is none.
  std::string ExistingFile(const std::string& name) const {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (k8::catalog::EqualsNoCase(entry.path().filename().string(), name)) {
        return entry.path().string();
      }
    }
    return Path(name);
  }

  K8TABLE OpenTable(const char* name) {
    const K8TABLE table = DB_OPENTABLE(user_, name);
    EXPECT_NE(table, 0) << Joined(TakeMessages());
    return table;
  }

  // Adds one row through the buffer calls.
  void AddRow(K8TABLE table, const std::vector<Put>& puts) {
    ASSERT_EQ(DB_BUFFERCLEAR(user_, table), 1) << Joined(TakeMessages());
    for (const Put& put : puts) {
      const int16_t done = put.date ? DB_PUTDATE(user_, table, put.column.c_str(), put.value.c_str())
                                    : DB_PUTTEXT(user_, table, put.column.c_str(), put.value.c_str());
      ASSERT_EQ(done, 1) << put.column << ": " << Joined(TakeMessages());
    }
    ASSERT_EQ(DB_BUFFERADD(user_, table), 1) << Joined(TakeMessages());
  }

  // Opens the table, adds the rows and closes it again.
  void AddRows(const char* name, const std::vector<std::vector<Put>>& rows) {
    const K8TABLE table = OpenTable(name);
    ASSERT_NE(table, 0);
    for (const auto& row : rows) AddRow(table, row);
    DB_CLOSETABLE(user_, table);
  }

  // The value texts of the columns, row by row in the table's order (DB_SETORDER with order,
  // unless empty).
  std::vector<Row> Rows(const char* name, const std::vector<std::string>& columns,
                        const char* order = "") {
    std::vector<Row> rows;
    const K8TABLE table = OpenTable(name);
    if (table == 0) return rows;
    EXPECT_EQ(DB_SETORDER(user_, table, order), 1) << Joined(TakeMessages());
    uint8_t found = 0;
    EXPECT_EQ(DB_GETFIRSTROW(user_, table, &found), 1) << Joined(TakeMessages());
    while (found) {
      Row row;
      for (const std::string& column : columns) {
        std::vector<char> buffer(4096, '\0');
        EXPECT_EQ(DB_GETTEXT(user_, table, column.c_str(), buffer.data()), 1)
            << column << ": " << Joined(TakeMessages());
        row.emplace_back(buffer.data());
      }
      rows.push_back(std::move(row));
      EXPECT_EQ(DB_GETNEXTROW(user_, table, &found), 1) << Joined(TakeMessages());
    }
    DB_CLOSETABLE(user_, table);
    return rows;
  }

  // The keep-alive notifications of the copy: those before the first index build (which sends
  // its own).
  int KeepAlives(const std::vector<Notification>& seen) const {
    const auto builds = std::find(seen.begin(), seen.end(), kBuildingIndex);
    return static_cast<int>(std::count_if(seen.begin(), builds, [](const Notification& n) {
      return n.msg == k8::kNotifyKeepAlive;
    }));
  }

  // Marks record n of a data file deleted, as the row changes do.
  void MarkDeleted(const std::string& dataFile, int n) {
    Bytes file = ReadFileBytes(Path(dataFile));
    const size_t headerLength = file[8] | (file[9] << 8);
    const size_t recordLength = file[10] | (file[11] << 8);
    file.at(headerLength + static_cast<size_t>(n - 1) * recordLength) = '*';
    WriteFileBytes(Path(dataFile), file);
  }

  static std::string Joined(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += message + "\n";
    return text;
  }
};

}  // namespace k8test
