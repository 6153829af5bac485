// What every fuzz target shares: one engine session whose messages go nowhere (no message box
// is shown either), a private directory, and writing the input to a file there.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "K8DBN200.h"
#include "frame/engine_state.h"
#include "platform/msgbox.h"
#include "query/relational_analyzer.h"
#include "query/restructure.h"
#include "storage/memo_file.h"

namespace k8fuzz {

inline void IgnoreWarnings(const char*) {}

class FuzzSession {
 public:
  FuzzSession() {
    char pattern[] = "/tmp/k8fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    directory_ = made;
    platform::SetMessageBoxHook([](const platform::MessageBoxCall&) { return platform::IDOK; });
    // What loading the library installs (a static link keeps only what is referenced).
    k8::InstallMemoFiles();
    k8::query::InstallRelationalExpressions();
    k8::query::InstallTableRestructure();
    user_ = DB_INIT("FUZZ", K8Init_SingleUser);
    if (user_ == 0) std::abort();
    DB_SETWARNINGPROC(user_, &IgnoreWarnings);
    k8::Engine().currentUser = user_;
  }
  ~FuzzSession() {
    DB_EXIT(user_);
    std::error_code ec;
    std::filesystem::remove_all(directory_, ec);
  }
  K8USER user() const { return user_; }
  std::string Path(std::string_view name) const { return directory_ + "/" + std::string(name); }
  // Clears the warnings text so that it does not grow over millions of inputs.
  void Clear() const { DB_CLEARWARNINGS(user_); }

 private:
  std::string directory_;
  K8USER user_ = 0;
};

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// A zero-terminated copy, as callers pass texts (the text ends at its first zero byte).
inline std::string CText(const uint8_t* data, size_t size) {
  return std::string(Text(data, size)).c_str();
}

}  // namespace k8fuzz

namespace k8fuzz {

// A small database for the text languages: CUSTOMER (CUST the key; NAME, CITY, AGE, BORN,
// ACTIVE, NOTES) and ORDERS (ORDERNO the key, CUST referencing CUSTOMER, AMOUNT), a few rows
// each, both open. The tables' format word chooses the data form and the index kind.
class FuzzDatabase : public FuzzSession {
 public:
  explicit FuzzDatabase(uint16_t format = K8Format_dBase3 | K8Format_NDX) {
    const std::string file = Path("FUZZ.SC");
    const K8CAT catalog = DB_CREATECATALOG(user(), "FUZZ", file.c_str());
    const K8TDEF customer =
        DB_DEFINETABLE(user(), catalog, "CUSTOMER", "CUSTOMER.DBF", "CUST", format, nullptr);
    int32_t id = 0;
    DB_DEFINECOLUMN(user(), customer, "CUST", K8Column_Character, 6, 0, "", ++id);
    DB_DEFINECOLUMN(user(), customer, "NAME", K8Column_Character, 20, 0, "", ++id);
    DB_DEFINECOLUMN(user(), customer, "CITY", K8Column_Character, 12, 0, "Paris", ++id);
    DB_DEFINECOLUMN(user(), customer, "AGE", K8Column_Numeric, 6, 1, "", ++id);
    DB_DEFINECOLUMN(user(), customer, "BORN", K8Column_Date, 0, 0, "", ++id);
    DB_DEFINECOLUMN(user(), customer, "ACTIVE", K8Column_Logical, 0, 0, "N", ++id);
    DB_DEFINECOLUMN(user(), customer, "NOTES", K8Column_Memo, 0, 0, "", ++id);
    DB_DEFINEPK(user(), customer, "CUST");
    DB_DEFINEINDEX(user(), customer, "NAME + CITY");
    const K8TDEF orders =
        DB_DEFINETABLE(user(), catalog, "ORDERS", "ORDERS.DBF", "ORD", format, nullptr);
    DB_DEFINECOLUMN(user(), orders, "ORDERNO", K8Column_Character, 6, 0, "", ++id);
    DB_DEFINECOLUMN(user(), orders, "CUST", K8Column_Character, 6, 0, "", ++id);
    DB_DEFINECOLUMN(user(), orders, "AMOUNT", K8Column_Numeric, 8, 2, "", ++id);
    DB_DEFINEPK(user(), orders, "ORDERNO");
    DB_DEFINEFK(user(), orders, "CUST", "CUSTOMER", 0);
    if (DB_WRITECATALOG(user(), catalog) != 1 ||
        DB_LOADCATALOG(user(), "FUZZ", file.c_str()) != 1 || DB_OPENCATALOG(user(), "FUZZ") != 1) {
      std::abort();
    }
    customer_ = DB_OPENTABLE(user(), "CUSTOMER");
    orders_ = DB_OPENTABLE(user(), "ORDERS");
    if (customer_ == 0 || orders_ == 0) std::abort();
    DB_ADDROW(user(), customer_,
              "CUST = ^A1^, NAME = ^Ann^, CITY = ^Rome^, AGE = 41.5, BORN = ^19840229^, "
              "ACTIVE = ^T^, NOTES = ^a note^");
    DB_ADDROW(user(), customer_, "CUST = ^B2^, NAME = ^Bob^, AGE = 7");
    DB_ADDROW(user(), orders_, "ORDERNO = ^1^, CUST = ^A1^, AMOUNT = 12.5");
    DB_ADDROW(user(), orders_, "ORDERNO = ^2^, CUST = ^B2^, AMOUNT = -3");
    Clear();
  }
  K8TABLE customer() const { return customer_; }
  K8TABLE orders() const { return orders_; }

 private:
  K8TABLE customer_ = 0;
  K8TABLE orders_ = 0;
};

}  // namespace k8fuzz

#include "storage/dbf_table.h"
#include "storage/index_files.h"
#include "storage/table_file.h"

namespace k8fuzz {

// The index file targets: the input as FUZZ<extension> beside the fuzz database's CUSTOMER data
// file (its tables closed), opened over it with the index kind, walked in key order both ways
// (up to 200 keys) and searched.
inline void WalkIndexFile(FuzzDatabase& database, uint16_t indexKind, const char* extension,
                          const uint8_t* data, size_t size) {
  static const bool tablesClosed = [&] {
    DB_CLOSETABLE(database.user(), database.customer());
    DB_CLOSETABLE(database.user(), database.orders());
    return true;
  }();
  (void)tablesClosed;
  const std::string index = database.Path("FUZZ");
  WriteFile(index + extension, data, size);
  std::unique_ptr<k8::DbfTable> table = k8::OpenTableFile(
      database.user(), database.Path("CUSTOMER.DBF"), indexKind, k8::kOpenModeReadWrite);
  if (!table) std::abort();
  if (k8::OpenIndexes(*table, index) && k8::SetOrder(*table, 1)) {
    int keys = 0;
    for (k8::GoTop(*table); !k8::AtEnd(*table) && keys < 200; ++keys) {
      if (!k8::Skip(*table, 1)) break;
    }
    keys = 0;
    for (k8::GoBottom(*table); !k8::AtStart(*table) && keys < 200; ++keys) {
      if (!k8::Skip(*table, -1)) break;
    }
    bool found = false;
    k8::SeekKey(*table, "A1", &found);
    k8::SeekKey(*table, std::string(300, 'z'), &found);
  }
  k8::CloseTableFile(table);
  database.Clear();
}

}  // namespace k8fuzz
