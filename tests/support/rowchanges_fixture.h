// A session whose warning procedure records every reported message, in a private directory,
// with the catalog "SHOP" of three tables related by keys:
//
//   Types   TYPE_ID C 4 (primary key, default "NEW"), NAME C 20
//   People  ID C 6 (primary key), NAME C 20, AGE N 6.1, BORN D, ACTIVE L (default "N"),
//           CITY C 12 (default "Paris"), TYPE_ID C 4 (default "NONE"), NOTES M;
//           foreign key TYPE_ID -> Types (options chosen by the test); an index on NAME
//   Orders  ID C 6, LINE N 3, AMOUNT N 8.2, SERIAL AutoKey 6; primary key ID + LINE;
//           foreign key ID -> People (options chosen by the test)
//
// The catalog is built through the exports (DB_CREATECATALOG ... DB_WRITECATALOG,
// DB_LOADCATALOG, DB_OPENCATALOG) and its tables opened with DB_OPENTABLE.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "K8DBN200.h"
#include "frame/session.h"
#include "message_box_recorder.h"
#include "warning_recorder.h"
#include "temp_dir.h"

namespace k8test {

using Messages = std::vector<std::string>;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;
using FileBytes = std::map<std::string, std::vector<uint8_t>>;

// Short names of the header's constants, as the row change tests (and the suites built on this
// fixture) spell them.
enum ColumnCode : int16_t {
  kCharacter = K8Column_Character,
  kNumeric = K8Column_Numeric,
  kDate = K8Column_Date,
  kAutoKey = K8Column_AutoKey,
  kMemo = K8Column_Memo,
  kLogical = K8Column_Logical,
  kBinary = K8Column_Binary,
};

// Foreign key options.
constexpr uint16_t kUpdateCascades = K8FK_UpdateCascade;
constexpr uint16_t kUpdateSetsDefault = K8FK_UpdateSetDefault;
constexpr uint16_t kUpdateRefused = K8FK_UpdateRestrict;
constexpr uint16_t kDeleteCascades = K8FK_DeleteCascade;
constexpr uint16_t kDeleteSetsDefault = K8FK_DeleteSetDefault;
constexpr uint16_t kDeleteRefused = K8FK_DeleteRestrict;
constexpr uint16_t kNullsAllowed = K8FK_NullsAllowed;

constexpr uint16_t kNdxDbase3 = K8Format_dBase3 | K8Format_NDX;

class RowChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    user_ = DB_INIT("ROWS", K8Init_SingleUser);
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

  Messages TakeMessages() {
    Messages messages;
    messages.swap(ReportedMessages());
    return messages;
  }
  static std::string Joined(const Messages& messages) {
    std::string all;
    for (const std::string& m : messages) all += m + " | ";
    return all;
  }

  // Defines a catalog "SHOP" with `define`, writes, loads and opens it.
  void MakeCatalog(const std::function<void(K8CAT)>& define) {
    const K8CAT catalog = DB_CREATECATALOG(user_, "SHOP", Path("SHOP.SC").c_str());
    ASSERT_NE(catalog, 0);
    define(catalog);
    ASSERT_EQ(DB_WRITECATALOG(user_, catalog), 1) << Joined(TakeMessages());
    ASSERT_EQ(DB_LOADCATALOG(user_, "SHOP", Path("SHOP.SC").c_str()), 1)
        << Joined(TakeMessages());
    ASSERT_EQ(DB_OPENCATALOG(user_, "SHOP"), 1) << Joined(TakeMessages());
  }

  K8TDEF Table(K8CAT catalog, const char* name, const char* file, const char* index) {
    const K8TDEF table = DB_DEFINETABLE(user_, catalog, name, file, index, format_, nullptr);
    EXPECT_NE(table, 0) << Joined(TakeMessages());
    return table;
  }

  void Column(K8TDEF table, const char* name, int16_t type, int16_t width = 0,
              int16_t decimals = 0, const char* defaultValue = "") {
    EXPECT_EQ(DB_DEFINECOLUMN(user_, table, name, type, width, decimals, defaultValue, ++lastId_),
              1)
        << Joined(TakeMessages());
  }

  // The three tables, with the options of People's and Orders' foreign keys; opened.
  void MakeShop(uint16_t peopleOptions, uint16_t ordersOptions) {
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF types = Table(catalog, "Types", "TYPES.DBF", "TYPE");
      Column(types, "TYPE_ID", kCharacter, 4, 0, "NEW");
      Column(types, "NAME", kCharacter, 20);
      ASSERT_EQ(DB_DEFINEPK(user_, types, "TYPE_ID"), 1);

      const K8TDEF people = Table(catalog, "People", "PEOPLE.DBF", "PEOP");
      Column(people, "ID", kCharacter, 6);
      Column(people, "NAME", kCharacter, 20);
      Column(people, "AGE", kNumeric, 6, 1);
      Column(people, "BORN", kDate);
      Column(people, "ACTIVE", kLogical, 0, 0, "N");
      Column(people, "CITY", kCharacter, 12, 0, "Paris");
      Column(people, "TYPE_ID", kCharacter, 4, 0, "NONE");
      Column(people, "NOTES", kMemo);
      ASSERT_EQ(DB_DEFINEPK(user_, people, "ID"), 1);
      ASSERT_EQ(DB_DEFINEFK(user_, people, "TYPE_ID", "Types", peopleOptions), 1)
          << Joined(TakeMessages());
      ASSERT_EQ(DB_DEFINEINDEX(user_, people, "NAME"), 1);

      const K8TDEF orders = Table(catalog, "Orders", "ORDERS.DBF", "ORDR");
      Column(orders, "ID", kCharacter, 6);
      Column(orders, "LINE", kNumeric, 3);
      Column(orders, "AMOUNT", kNumeric, 8, 2);
      Column(orders, "SERIAL", kAutoKey, 6);
      ASSERT_EQ(DB_DEFINEPK(user_, orders, "ID + LINE"), 1);
      ASSERT_EQ(DB_DEFINEFK(user_, orders, "ID", "People", ordersOptions), 1)
          << Joined(TakeMessages());
    });
    types_ = Open("Types");
    people_ = Open("People");
    orders_ = Open("Orders");
  }

  K8TABLE Open(const char* name) {
    const K8TABLE table = DB_OPENTABLE(user_, name);
    EXPECT_NE(table, 0) << Joined(TakeMessages());
    return table;
  }

  // DB_ADDROW that must succeed.
  void Add(K8TABLE table, const std::string& values) {
    ASSERT_EQ(DB_ADDROW(user_, table, values.c_str()), 1) << values << ": "
                                                           << Joined(TakeMessages());
  }

  // Types WEB, MAIL and FTP; people P1 to P4 (P1, P2 and P4 of type WEB, P3 of MAIL); orders
  // of P1 (lines 1 and 2) and of P3 (line 1).
  void AddShopRows() {
    Add(types_, "TYPE_ID = ^WEB^, NAME = ^World Wide Web^");
    Add(types_, "TYPE_ID = ^MAIL^, NAME = ^E-Mail^");
    Add(types_, "TYPE_ID = ^FTP^, NAME = ^File transfer^");
    Add(people_, "ID = ^P1^, NAME = ^Ann^, AGE = 31, CITY = ^Rome^, TYPE_ID = ^WEB^");
    Add(people_, "ID = ^P2^, NAME = ^Bob^, AGE = 42.5, TYPE_ID = ^WEB^");
    Add(people_, "ID = ^P3^, NAME = ^Cy^, AGE = 27, CITY = ^Rome^, TYPE_ID = ^MAIL^");
    Add(people_, "ID = ^P4^, NAME = ^Di^, AGE = 55, CITY = ^Oslo^, TYPE_ID = ^WEB^");
    Add(orders_, "ID = ^P1^, LINE = 1, AMOUNT = 10.5");
    Add(orders_, "ID = ^P1^, LINE = 2, AMOUNT = 20");
    Add(orders_, "ID = ^P3^, LINE = 1, AMOUNT = 7.25");
  }

  // The column's value text through DB_GETTEXTLENGTH and DB_GETTEXT, without the blanks
  // around it.
  std::string Text(K8TABLE table, const char* column) {
    uint16_t length = 0;
    EXPECT_EQ(DB_GETTEXTLENGTH(user_, table, column, &length), 1) << Joined(TakeMessages());
    std::string buffer(static_cast<size_t>(length) + 1, '\0');
    EXPECT_EQ(DB_GETTEXT(user_, table, column, buffer.data()), 1) << Joined(TakeMessages());
    buffer.resize(buffer.find('\0'));
    while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
    buffer.erase(0, std::min(buffer.find_first_not_of(' '), buffer.size()));
    return buffer;
  }

  // Every live row in the table's order (the primary key's unless set), the named columns of
  // each.
  Rows AllRows(K8TABLE table, const std::vector<const char*>& columns) {
    Rows rows;
    uint8_t found = 0;
    EXPECT_EQ(DB_GETFIRSTROW(user_, table, &found), 1) << Joined(TakeMessages());
    while (found) {
      Row row;
      for (const char* column : columns) row.push_back(Text(table, column));
      rows.push_back(row);
      EXPECT_EQ(DB_GETNEXTROW(user_, table, &found), 1) << Joined(TakeMessages());
    }
    return rows;
  }

  // Stands on the row whose condition is given; fails the test when there is none.
  void GoTo(K8TABLE table, const std::string& condition) {
    uint8_t found = 0;
    ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, table, condition.c_str(), &found), 1)
        << Joined(TakeMessages());
    ASSERT_EQ(found, 1) << condition;
  }

  // The bytes of every file in the directory.
  FileBytes Files() const {
    FileBytes files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
    }
    return files;
  }

  // The files of the tables' data and indexes (memo files are not journaled).
  FileBytes TableFiles() const {
    FileBytes files = Files();
    std::erase_if(files, [](const auto& entry) {
      std::string name = entry.first;
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
      return !(name.ends_with(".DBF") || name.ends_with(".NDX") || name.ends_with(".NTX"));
    });
    return files;
  }

  // The format word of the tables the fixture defines.
  uint16_t format_ = kNdxDbase3;
  K8USER user_ = 0;
  TempDir dir_;
  MessageBoxRecorder boxes_;
  int32_t lastId_ = 0;
  K8TABLE types_ = 0;
  K8TABLE people_ = 0;
  K8TABLE orders_ = 0;
};

}  // namespace k8test
