// What the People table holds as a caller sees it, read through the exports: the rows in the
// order of each index and in storage order, each row as its ID, NAME, CITY and memo text. The
// table is consistent when every order finds the same rows and the header's record count
// agrees with them; two states compare by their rows.
#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "K8DBN200.h"

namespace k8test {

struct TableState {
  bool opened = false;
  std::vector<std::string> rows;  // in primary key order
  bool ordersAgree = false;       // storage order and CITY + NAME find the same rows
  int headerCount = -1;           // the data file header's record count
  int recordsInFile = -1;         // the records the data file's size holds
  bool consistent() const {
    return opened && ordersAgree && headerCount == recordsInFile &&
           static_cast<int>(rows.size()) <= headerCount;
  }
  std::string Summary() const {
    std::string text = opened ? "rows " + std::to_string(rows.size()) : "not opened";
    text += " header " + std::to_string(headerCount) + " in file " +
            std::to_string(recordsInFile) + (ordersAgree ? " agree" : " disagree");
    for (const std::string& row : rows) text += "\n" + row;
    return text;
  }
};

inline std::string ColumnText(K8USER user, K8TABLE table, const char* column) {
  uint16_t length = 0;
  if (DB_GETTEXTLENGTH(user, table, column, &length) != 1) return "?";
  std::string buffer(length + 1u, '\0');
  if (DB_GETTEXT(user, table, column, buffer.data()) != 1) return "?";
  return buffer.c_str();
}

inline std::vector<std::string> RowsInOrder(K8USER user, K8TABLE table, const char* order) {
  std::vector<std::string> rows;
  if (DB_SETORDER(user, table, order) != 1) return {"order refused"};
  uint8_t found = 0;
  DB_GETFIRSTROW(user, table, &found);
  while (found && rows.size() < 100000) {
    // AGE is there once the table is restructured ("?" before).
    rows.push_back(ColumnText(user, table, "ID") + "|" + ColumnText(user, table, "NAME") + "|" +
                   ColumnText(user, table, "CITY") + "|" + ColumnText(user, table, "NOTES") +
                   "|" + ColumnText(user, table, "AGE"));
    DB_GETNEXTROW(user, table, &found);
  }
  return rows;
}

// The state of People in a session that has the catalog opened; dataFile is PEOPLE.DBF.
inline TableState ReadTableState(K8USER user, const std::string& dataFile) {
  TableState state;
  // A missing AGE column reads as "?" without a message.
  DB_ENABLEERRORHANDLING(user, 0);
  const K8TABLE table = DB_OPENTABLE(user, "People");
  if (table == 0) return state;
  state.opened = true;
  state.rows = RowsInOrder(user, table, "ID");
  std::vector<std::string> stored = RowsInOrder(user, table, "");
  std::vector<std::string> byCity = RowsInOrder(user, table, "CITY + NAME");
  std::sort(stored.begin(), stored.end());
  std::sort(byCity.begin(), byCity.end());
  state.ordersAgree = stored == state.rows && byCity == state.rows;
  DB_CLOSETABLE(user, table);
  DB_CLEARWARNINGS(user);
  DB_ENABLEERRORHANDLING(user, 1);
  // The header as the file holds it: the count at byte 4, the header length at 8 and the
  // record length at 10.
  std::ifstream in(dataFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 32) {
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    state.headerCount = static_cast<int>(byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24);
    const uint32_t headerLength = byte(8) | byte(9) << 8;
    const uint32_t recordLength = byte(10) | byte(11) << 8;
    // The end-of-file mark after the last record does not count.
    if (recordLength > 0 && bytes.size() >= headerLength) {
      state.recordsInFile = static_cast<int>((bytes.size() - headerLength) / recordLength);
    }
  }
  return state;
}

}  // namespace k8test
