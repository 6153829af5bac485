// k8db.hpp: a header-only C++ layer over the K8DBN200 C API (C++17).
//
//   auto session = k8db::Session::Open("ME");            // Result<Session>
//   auto catalog = session->OpenCatalog("shop", "/data/shop.sc");
//   auto orders = session->OpenTable("Orders");
//   for (k8db::Row row : orders->Where("( AMOUNT > 100 )")) std::cout << row["ORDER_ID"];
//
// Sessions, catalogs, tables and transactions close themselves (a transaction rolls back unless
// committed); handles of different kinds are different types; texts go in as std::string_view
// and come out as std::string; every failure is a value (Result, Status) that carries the
// messages the engine reported. Destroy tables before the catalog and the session they came
// from (declare them later). Like the engine, the layer is for one thread at a time.
#ifndef K8DB_HPP
#define K8DB_HPP

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "K8DBN200.h"

namespace k8db {

// A 16-bit engine handle of one kind; 0 is no handle.
template <typename Tag>
class Handle {
 public:
  constexpr Handle() = default;
  constexpr explicit Handle(uint16_t value) : value_(value) {}
  constexpr uint16_t get() const { return value_; }
  constexpr explicit operator bool() const { return value_ != 0; }
  friend constexpr bool operator==(Handle a, Handle b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(Handle a, Handle b) { return a.value_ != b.value_; }

 private:
  uint16_t value_ = 0;
};
using UserHandle = Handle<struct UserTag>;
using CatalogHandle = Handle<struct CatalogTag>;
using TableDefinitionHandle = Handle<struct TableDefinitionTag>;
using TableHandle = Handle<struct TableTag>;

// A failure: the messages the engine reported for it, in order.
class Error {
 public:
  Error() = default;
  explicit Error(std::vector<std::string> messages) : messages_(std::move(messages)) {}
  const std::vector<std::string>& messages() const { return messages_; }
  // All messages, one per line.
  std::string message() const {
    std::string text;
    for (const std::string& m : messages_) text += (text.empty() ? "" : "\n") + m;
    return text;
  }

 private:
  std::vector<std::string> messages_;
};

// A value or the failure that prevented it.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Error error) : error_(std::move(error)) {}
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() & { return *value_; }
  T value_or(T fallback) const { return value_ ? *value_ : fallback; }
  const Error& error() const { return error_; }

 private:
  std::optional<T> value_;
  Error error_;
};

// Success or the failure.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(Error error) : failed_(true), error_(std::move(error)) {}
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }

 private:
  bool failed_ = false;
  Error error_;
};

namespace detail {

// The session's warning procedure collects what the engine reports during a call; calls are
// synchronous, so whatever arrives during a failing call is that call's failure.
inline std::vector<std::string>& Reported() {
  static std::vector<std::string> messages;
  return messages;
}

inline void Collect(const char* text) {
  static const std::string kSeparator = "\r\n-----------------------------------------------\r\n";
  std::string rest = text ? text : "";
  for (size_t at; (at = rest.find(kSeparator)) != std::string::npos;) {
    Reported().push_back(rest.substr(0, at));
    rest.erase(0, at + kSeparator.size());
  }
  Reported().push_back(rest);
}

inline void BeginCall() { Reported().clear(); }

// The failure of the call just made: what the engine reported, or a plain note when it said
// nothing (a call that fails silently, such as an exhausted walk).
inline Error Failure(const char* routine) {
  std::vector<std::string> messages;
  messages.swap(Reported());
  if (messages.empty()) messages.push_back(std::string(routine) + " failed.");
  return Error(std::move(messages));
}

inline Status Check(int16_t result, const char* routine) {
  if (result != 0) return Status();
  return Failure(routine);
}

// A zero-terminated copy of a view (the engine reads C texts).
inline std::string Z(std::string_view text) { return std::string(text); }

}  // namespace detail

// One column of an open table.
struct ColumnInfo {
  std::string name;
  K8ColumnType type = K8Column_Character;
  int width = 0;
};

class Table;

// The current row of a table, while a walk stands on it.
class Row {
 public:
  Row(UserHandle user, TableHandle table) : user_(user), table_(table) {}
  // The column's value as text (empty when it cannot be read).
  std::string operator[](std::string_view column) const { return Text(column).value_or(""); }
  Result<std::string> Text(std::string_view column) const {
    const std::string name = detail::Z(column);
    uint16_t length = 0;
    detail::BeginCall();
    if (!DB_GETTEXTLENGTH(user_.get(), table_.get(), name.c_str(), &length)) {
      return detail::Failure("DB_GETTEXTLENGTH");
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    if (!DB_GETTEXT(user_.get(), table_.get(), name.c_str(), text.data())) {
      return detail::Failure("DB_GETTEXT");
    }
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
  }
  Result<int32_t> Integer(std::string_view column) const {
    const std::string name = detail::Z(column);
    int32_t value = 0;
    detail::BeginCall();
    if (!DB_GETINT(user_.get(), table_.get(), name.c_str(), &value)) {
      return detail::Failure("DB_GETINT");
    }
    return value;
  }

 private:
  UserHandle user_;
  TableHandle table_;
};

// The rows of a table, in its order, optionally those meeting a condition; for range-for. A walk
// that fails ends early and keeps its failure in error().
class Rows {
 public:
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Row;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Row;
    iterator() = default;
    explicit iterator(Rows* rows) : rows_(rows) {}
    Row operator*() const { return Row(rows_->user_, rows_->table_); }
    iterator& operator++() {
      if (!rows_->Step(false)) rows_ = nullptr;
      return *this;
    }
    bool operator==(const iterator& other) const { return rows_ == other.rows_; }
    bool operator!=(const iterator& other) const { return rows_ != other.rows_; }

   private:
    Rows* rows_ = nullptr;
  };

  Rows(UserHandle user, TableHandle table, std::optional<std::string> condition)
      : user_(user), table_(table), condition_(std::move(condition)) {}
  iterator begin() { return Step(true) ? iterator(this) : iterator(); }
  iterator end() { return iterator(); }
  const Status& status() const { return status_; }

 private:
  // Moves to the first or next row; false at the end or on a failure.
  bool Step(bool first) {
    uint8_t found = 0;
    int16_t ok = 0;
    detail::BeginCall();
    if (condition_) {
      ok = first ? DB_GETFIRSTROWWHERE(user_.get(), table_.get(), condition_->c_str(), &found)
                 : DB_GETNEXTROWWHERE(user_.get(), table_.get(), &found);
    } else {
      ok = first ? DB_GETFIRSTROW(user_.get(), table_.get(), &found)
                 : DB_GETNEXTROW(user_.get(), table_.get(), &found);
    }
    if (!ok) status_ = detail::Failure(condition_ ? "DB_GETNEXTROWWHERE" : "DB_GETNEXTROW");
    return ok && found;
  }

  UserHandle user_;
  TableHandle table_;
  std::optional<std::string> condition_;
  Status status_;
};

// An open table instance; closed when it goes.
class Table {
 public:
  Table(UserHandle user, TableHandle table) : user_(user), table_(table) {}
  Table(Table&& other) noexcept
      : user_(other.user_), table_(std::exchange(other.table_, TableHandle())) {}
  Table& operator=(Table&& other) noexcept {
    if (this != &other) {
      Close();
      user_ = other.user_;
      table_ = std::exchange(other.table_, TableHandle());
    }
    return *this;
  }
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table() { Close(); }

  TableHandle handle() const { return table_; }

  Rows All() { return Rows(user_, table_, std::nullopt); }
  Rows Where(std::string_view condition) { return Rows(user_, table_, detail::Z(condition)); }
  // The table's order: an index's column list, as DB_SETORDER takes it.
  Status SetOrder(std::string_view order) {
    detail::BeginCall();
    return detail::Check(DB_SETORDER(user_.get(), table_.get(), detail::Z(order).c_str()),
                         "DB_SETORDER");
  }
  // Row changes with values expressions ("NAME = ^Ada^, CITY = ^London^").
  Status Add(std::string_view values) {
    detail::BeginCall();
    return detail::Check(DB_ADDROW(user_.get(), table_.get(), detail::Z(values).c_str()),
                         "DB_ADDROW");
  }
  Status UpdateCurrent(std::string_view values) {
    detail::BeginCall();
    return detail::Check(DB_UPDATEROW(user_.get(), table_.get(), detail::Z(values).c_str()),
                         "DB_UPDATEROW");
  }
  Status DeleteCurrent() {
    uint8_t onNextRow = 0;
    detail::BeginCall();
    return detail::Check(DB_DELETEROW(user_.get(), table_.get(), &onNextRow), "DB_DELETEROW");
  }
  Status UpdateWhere(std::string_view condition, std::string_view values) {
    detail::BeginCall();
    return detail::Check(DB_UPDATEROWS(user_.get(), table_.get(), detail::Z(condition).c_str(),
                                       detail::Z(values).c_str()),
                         "DB_UPDATEROWS");
  }
  Status DeleteWhere(std::string_view condition) {
    detail::BeginCall();
    return detail::Check(
        DB_DELETEROWS(user_.get(), table_.get(), detail::Z(condition).c_str()), "DB_DELETEROWS");
  }
  // The visible columns, in order.
  Result<std::vector<ColumnInfo>> Columns() const {
    detail::BeginCall();
    int16_t count = DB_NUMCOLUMNS(user_.get(), table_.get());
    if (count == 0) return detail::Failure("DB_NUMCOLUMNS");
    std::vector<ColumnInfo> columns;
    for (int16_t position = 1; position <= count; ++position) {
      char name[K8Size_Name] = {};
      int16_t type = 0;
      int16_t width = 0;
      if (!DB_COLUMNNAME(user_.get(), table_.get(), position, name) ||
          !DB_COLUMNTYPE(user_.get(), table_.get(), position, &type) ||
          !DB_COLUMNWIDTH(user_.get(), table_.get(), position, &width)) {
        return detail::Failure("DB_COLUMNNAME");
      }
      columns.push_back(ColumnInfo{name, static_cast<K8ColumnType>(type), width});
    }
    return columns;
  }

 private:
  void Close() {
    if (table_) DB_CLOSETABLE(user_.get(), table_.get());
    table_ = TableHandle();
  }

  UserHandle user_;
  TableHandle table_;
};

// A table definition of a catalog under definition.
class TableDefinition {
 public:
  TableDefinition(UserHandle user, TableDefinitionHandle table) : user_(user), table_(table) {}
  TableDefinitionHandle handle() const { return table_; }

  Status Column(std::string_view name, K8ColumnType type, int16_t width = 0,
                int16_t decimals = 0, std::string_view defaultValue = {}) {
    detail::BeginCall();
    return detail::Check(
        DB_DEFINECOLUMN(user_.get(), table_.get(), detail::Z(name).c_str(), type, width,
                        decimals, detail::Z(defaultValue).c_str(), ++nextColumnId_),
        "DB_DEFINECOLUMN");
  }
  Status PrimaryKey(std::string_view columns) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEPK(user_.get(), table_.get(), detail::Z(columns).c_str()),
                         "DB_DEFINEPK");
  }
  // options: K8FK_... bits, one update rule and one deletion rule.
  Status ForeignKey(std::string_view columns, std::string_view referencedTable,
                    uint16_t options) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEFK(user_.get(), table_.get(), detail::Z(columns).c_str(),
                                     detail::Z(referencedTable).c_str(), options),
                         "DB_DEFINEFK");
  }
  Status Index(std::string_view columns) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEINDEX(user_.get(), table_.get(), detail::Z(columns).c_str()),
                         "DB_DEFINEINDEX");
  }

 private:
  UserHandle user_;
  TableDefinitionHandle table_;
  int32_t nextColumnId_ = 0;
};

// A catalog under definition: tables are defined, then Write() stores the catalog file.
class CatalogDefinition {
 public:
  CatalogDefinition(UserHandle user, CatalogHandle catalog) : user_(user), catalog_(catalog) {}
  CatalogHandle handle() const { return catalog_; }

  // format: K8Format_dBase3 or K8Format_dBase4 ORed with K8Format_NDX or K8Format_NTX.
  Result<TableDefinition> Table(std::string_view name, std::string_view file,
                                std::string_view indexName,
                                uint16_t format = K8Format_dBase4 | K8Format_NDX) {
    detail::BeginCall();
    K8TDEF table = DB_DEFINETABLE(user_.get(), catalog_.get(), detail::Z(name).c_str(),
                                  detail::Z(file).c_str(), detail::Z(indexName).c_str(), format,
                                  nullptr);
    if (!table) return detail::Failure("DB_DEFINETABLE");
    return TableDefinition(user_, TableDefinitionHandle(table));
  }
  Status DerivedTable(std::string_view name, std::string_view expression) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEDERIVEDTABLE(user_.get(), catalog_.get(),
                                               detail::Z(name).c_str(),
                                               detail::Z(expression).c_str()),
                         "DB_DEFINEDERIVEDTABLE");
  }
  // Writes the catalog file; the definition is then finished (its handle is gone).
  Status Write() {
    detail::BeginCall();
    return detail::Check(DB_WRITECATALOG(user_.get(), catalog_.get()), "DB_WRITECATALOG");
  }

 private:
  UserHandle user_;
  CatalogHandle catalog_;
};

// A loaded and opened catalog; unloaded when it goes (close its tables first).
class Catalog {
 public:
  Catalog(UserHandle user, std::string name) : user_(user), name_(std::move(name)) {}
  Catalog(Catalog&& other) noexcept
      : user_(other.user_), name_(std::exchange(other.name_, std::string())) {}
  Catalog& operator=(Catalog&& other) noexcept {
    if (this != &other) {
      Unload();
      user_ = other.user_;
      name_ = std::exchange(other.name_, std::string());
    }
    return *this;
  }
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;
  ~Catalog() { Unload(); }

  const std::string& name() const { return name_; }
  // A derived table for this session, from a relational expression
  // ("Customers NJOIN Orders RESTRICT ( AMOUNT > 100 )").
  Status CreateDerivedTable(std::string_view table, std::string_view expression) {
    detail::BeginCall();
    return detail::Check(DB_CREATEDERIVEDTABLE(user_.get(), name_.c_str(),
                                               detail::Z(table).c_str(),
                                               detail::Z(expression).c_str()),
                         "DB_CREATEDERIVEDTABLE");
  }
  Status DropTable(std::string_view table) {
    detail::BeginCall();
    return detail::Check(DB_DROPTABLE(user_.get(), detail::Z(table).c_str()), "DB_DROPTABLE");
  }

 private:
  void Unload() {
    if (!name_.empty()) DB_UNLOADCATALOG(user_.get(), name_.c_str());
    name_.clear();
  }

  UserHandle user_;
  std::string name_;
};

// A transaction of the session: rolled back when it goes unless committed.
class Transaction {
 public:
  explicit Transaction(UserHandle user) : user_(user) {}
  Transaction(Transaction&& other) noexcept
      : user_(other.user_), open_(std::exchange(other.open_, false)) {}
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction() {
    if (open_) DB_ROLLBACKWORK(user_.get());
  }
  Status Commit() {
    open_ = false;
    detail::BeginCall();
    return detail::Check(DB_COMMITWORK(user_.get()), "DB_COMMITWORK");
  }
  Status Rollback() {
    open_ = false;
    detail::BeginCall();
    return detail::Check(DB_ROLLBACKWORK(user_.get()), "DB_ROLLBACKWORK");
  }

 private:
  UserHandle user_;
  bool open_ = true;
};

// A session of the engine; ended (DB_EXIT) when it goes.
class Session {
 public:
  static Result<Session> Open(std::string_view userId, K8InitMode mode = K8Init_SingleUser) {
    detail::BeginCall();
    K8USER user = DB_INIT(detail::Z(userId).c_str(), static_cast<int16_t>(mode));
    if (!user) return detail::Failure("DB_INIT");
    DB_SETWARNINGPROC(user, &detail::Collect);
    return Session(UserHandle(user));
  }
  Session(Session&& other) noexcept : user_(std::exchange(other.user_, UserHandle())) {}
  Session& operator=(Session&& other) noexcept {
    if (this != &other) {
      End();
      user_ = std::exchange(other.user_, UserHandle());
    }
    return *this;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() { End(); }

  UserHandle handle() const { return user_; }

  Result<CatalogDefinition> CreateCatalog(std::string_view name, std::string_view file) {
    detail::BeginCall();
    K8CAT catalog =
        DB_CREATECATALOG(user_.get(), detail::Z(name).c_str(), detail::Z(file).c_str());
    if (!catalog) return detail::Failure("DB_CREATECATALOG");
    return CatalogDefinition(user_, CatalogHandle(catalog));
  }
  // Loads the catalog file and opens the catalog (the table files are made or brought in line).
  Result<Catalog> OpenCatalog(std::string_view name, std::string_view file) {
    const std::string catalog = detail::Z(name);
    detail::BeginCall();
    if (!DB_LOADCATALOG(user_.get(), catalog.c_str(), detail::Z(file).c_str())) {
      return detail::Failure("DB_LOADCATALOG");
    }
    if (!DB_OPENCATALOG(user_.get(), catalog.c_str())) {
      Error error = detail::Failure("DB_OPENCATALOG");
      DB_UNLOADCATALOG(user_.get(), catalog.c_str());
      return error;
    }
    return Catalog(user_, catalog);
  }
  Result<Table> OpenTable(std::string_view name) {
    detail::BeginCall();
    K8TABLE table = DB_OPENTABLE(user_.get(), detail::Z(name).c_str());
    if (!table) return detail::Failure("DB_OPENTABLE");
    return Table(user_, TableHandle(table));
  }
  Result<Transaction> Begin() {
    detail::BeginCall();
    if (!DB_BEGINWORK(user_.get())) return detail::Failure("DB_BEGINWORK");
    return Transaction(user_);
  }
  // A statement of the statement language.
  Status Do(std::string_view statement) {
    detail::BeginCall();
    return detail::Check(DB_DO(user_.get(), detail::Z(statement).c_str()), "DB_DO");
  }
  Status SetDefaultDateFormat(std::string_view format) {
    detail::BeginCall();
    return detail::Check(DB_SETDEFAULTDATEFORMAT(user_.get(), detail::Z(format).c_str()),
                         "DB_SETDEFAULTDATEFORMAT");
  }

 private:
  explicit Session(UserHandle user) : user_(user) {}
  void End() {
    if (user_) DB_EXIT(user_.get());
    user_ = UserHandle();
  }

  UserHandle user_;
};

}  // namespace k8db

#endif  // K8DB_HPP
