// A control directory and a database directory for network tests, with the catalog "COUNT" of
// one table made through a single-user session:
//
//   Counters  ID C 4 (primary key), NAME C 10 (indexed), COUNT N 8; rows C1 .. Cn named N1 ..
//             Nn, every COUNT 0.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "temp_dir.h"
#include "warning_recorder.h"
#include "worker_process.h"

namespace k8test {

constexpr uint16_t kNdxDbase3 = K8Format_dBase3 | K8Format_NDX;

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(control_.path().empty());
    ASSERT_FALSE(database_.path().empty());
    ReportedMessages().clear();
  }

  std::string ControlFile(const std::string& name) const { return control_.file(name); }

  std::vector<uint8_t> FileBytes(const std::string& name) const {
    std::ifstream in(ControlFile(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(ControlFile(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // A Users.dat record: the name zero-padded to 9 bytes, the number little-endian.
  static std::vector<uint8_t> UserRecord(const std::string& name, uint16_t number) {
    std::vector<uint8_t> record(name.begin(), name.end());
    record.resize(9, 0);
    record.push_back(static_cast<uint8_t>(number));
    record.push_back(static_cast<uint8_t>(number >> 8));
    return record;
  }
  // A Locks.dat record.
  static std::vector<uint8_t> LockRecord(uint8_t type, uint8_t flag, uint16_t user, uint16_t table,
                                         uint32_t row) {
    return {type, flag, static_cast<uint8_t>(user), static_cast<uint8_t>(user >> 8),
            static_cast<uint8_t>(table), static_cast<uint8_t>(table >> 8),
            static_cast<uint8_t>(row), static_cast<uint8_t>(row >> 8),
            static_cast<uint8_t>(row >> 16), static_cast<uint8_t>(row >> 24)};
  }

  // The catalog COUNT with `rows` counters, made and closed again.
  // withSerial adds an AutoKey column SERIAL, withNotes a memo column NOTES.
  void MakeCounters(int rows, bool withSerial = false, bool withNotes = false) {
    const K8USER user = DB_INIT("MAKER", K8Init_SingleUser);
    ASSERT_NE(user, 0);
    DB_SETWARNINGPROC(user, &RecordWarnings);
    const std::string file = database_.file("COUNT.SC");
    const K8CAT catalog = DB_CREATECATALOG(user, "COUNT", file.c_str());
    ASSERT_NE(catalog, 0);
    const K8TDEF table =
        DB_DEFINETABLE(user, catalog, "Counters", "COUNTERS.DBF", "CNT", kNdxDbase3, nullptr);
    ASSERT_NE(table, 0);
    ASSERT_EQ(DB_DEFINECOLUMN(user, table, "ID", K8Column_Character, 4, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user, table, "NAME", K8Column_Character, 10, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user, table, "COUNT", K8Column_Numeric, 8, 0, "0", 3), 1);
    if (withSerial) {
      ASSERT_EQ(DB_DEFINECOLUMN(user, table, "SERIAL", K8Column_AutoKey, 6, 0, "", 4), 1);
    }
    if (withNotes) {
      ASSERT_EQ(DB_DEFINECOLUMN(user, table, "NOTES", K8Column_Memo, 10, 0, "", withSerial ? 5 : 4), 1);
    }
    ASSERT_EQ(DB_DEFINEPK(user, table, "ID"), 1);
    ASSERT_EQ(DB_DEFINEINDEX(user, table, "NAME"), 1);
    ASSERT_EQ(DB_WRITECATALOG(user, catalog), 1);
    ASSERT_EQ(DB_LOADCATALOG(user, "COUNT", file.c_str()), 1);
    ASSERT_EQ(DB_OPENCATALOG(user, "COUNT"), 1);
    const K8TABLE counters = DB_OPENTABLE(user, "Counters");
    ASSERT_NE(counters, 0);
    for (int i = 1; i <= rows; ++i) {
      const std::string values = "ID = ^C" + std::to_string(i) + "^, NAME = ^N" +
                                 std::to_string(i) + "^, COUNT = 0";
      ASSERT_EQ(DB_ADDROW(user, counters, values.c_str()), 1);
    }
    DB_EXIT(user);
    ASSERT_TRUE(ReportedMessages().empty()) << ReportedMessages().front();
  }

  // ID -> COUNT of every row, walked in the order of the columns' index; the row count too.
  // Each row's ID with the integer value of a column (COUNT unless named), walked in order.
  std::map<std::string, int32_t> Counts(const char* order, int32_t* rowCount = nullptr,
                                        const char* valueColumn = "COUNT") {
    std::map<std::string, int32_t> counts;
    const K8USER user = DB_INIT("READER", K8Init_SingleUser);
    EXPECT_NE(user, 0);
    DB_SETWARNINGPROC(user, &RecordWarnings);
    const std::string file = database_.file("COUNT.SC");
    EXPECT_EQ(DB_LOADCATALOG(user, "COUNT", file.c_str()), 1);
    EXPECT_EQ(DB_OPENCATALOG(user, "COUNT"), 1);
    const K8TABLE table = DB_OPENTABLE(user, "Counters");
    EXPECT_EQ(DB_SETORDER(user, table, order), 1);
    if (rowCount) DB_GETNUMROWS(user, table, rowCount);
    uint8_t found = 0;
    DB_GETFIRSTROW(user, table, &found);
    while (found) {
      char id[8] = {};
      int32_t count = 0;
      DB_GETTEXT(user, table, "ID", id);
      DB_GETINT(user, table, valueColumn, &count);
      std::string key(id);
      key.erase(key.find_last_not_of(' ') + 1);
      counts[key] = count;
      DB_GETNEXTROW(user, table, &found);
    }
    DB_EXIT(user);
    return counts;
  }

  // (ID, NAME) of every row in the walk of the order (nullptr: record order), in walk order.
  std::vector<std::pair<std::string, std::string>> RowsWalked(const char* order) {
    std::vector<std::pair<std::string, std::string>> rows;
    const K8USER user = DB_INIT("READER", K8Init_SingleUser);
    EXPECT_NE(user, 0);
    DB_SETWARNINGPROC(user, &RecordWarnings);
    const std::string file = database_.file("COUNT.SC");
    EXPECT_EQ(DB_LOADCATALOG(user, "COUNT", file.c_str()), 1);
    EXPECT_EQ(DB_OPENCATALOG(user, "COUNT"), 1);
    const K8TABLE table = DB_OPENTABLE(user, "Counters");
    if (order != nullptr) {
      EXPECT_EQ(DB_SETORDER(user, table, order), 1);
    }
    uint8_t found = 0;
    DB_GETFIRSTROW(user, table, &found);
    while (found) {
      char id[8] = {};
      char name[16] = {};
      DB_GETTEXT(user, table, "ID", id);
      DB_GETTEXT(user, table, "NAME", name);
      rows.emplace_back(Trimmed(id), Trimmed(name));
      DB_GETNEXTROW(user, table, &found);
    }
    DB_EXIT(user);
    return rows;
  }

  static std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  WorkerProcess* Start(const std::string& userId, const std::vector<std::string>& steps) {
    workers_.push_back(
        std::make_unique<WorkerProcess>(control_.path(), database_.path(), userId, steps));
    return workers_.back().get();
  }

  TempDir control_;
  TempDir database_;
  std::vector<std::unique_ptr<WorkerProcess>> workers_;
};

}  // namespace k8test
