/** @file k8db.hpp
 * A header-only C++ layer over the K8DBN200 C API (C++17).
 * @code
 *   auto session = k8db::Session::Open("ME");            // Result<Session>
 *   auto catalog = session->OpenCatalog("shop", "/data/shop.sc");
 *   auto orders = session->OpenTable("Orders");
 *   for (k8db::Row row : orders->Where("( AMOUNT > 100 )")) std::cout << row["ORDER_ID"];
 * @endcode
 * Sessions, catalogs, tables and transactions close themselves (a transaction rolls back unless
 * committed); handles of different kinds are different types; texts go in as std::string_view
 * and come out as std::string; every failure is a value (Result, Status) that carries the
 * messages the engine reported. Destroy tables before the catalog and the session they came
 * from (declare them later). Like the engine, the layer is for one thread at a time.
 */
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

/// The C++ layer: RAII owners of the engine's handles, failures as values.
namespace k8db {

/// A 16-bit engine handle of one kind; 0 is no handle.
template <typename Tag>
class Handle {
 public:
  /// No handle.
  constexpr Handle() = default;
  /// The engine's handle value.
  constexpr explicit Handle(uint16_t value) : value_(value) {}
  /// The handle value to pass to the C calls.
  constexpr uint16_t get() const { return value_; }
  /// True for a handle (not 0).
  constexpr explicit operator bool() const { return value_ != 0; }
  /// Same handle.
  friend constexpr bool operator==(Handle a, Handle b) { return a.value_ == b.value_; }
  /// Different handles.
  friend constexpr bool operator!=(Handle a, Handle b) { return a.value_ != b.value_; }

 private:
  uint16_t value_ = 0;
};
using UserHandle = Handle<struct UserTag>;                        ///< a session (K8USER)
using CatalogHandle = Handle<struct CatalogTag>;                  ///< a catalog under definition
using TableDefinitionHandle = Handle<struct TableDefinitionTag>;  ///< a table definition
using TableHandle = Handle<struct TableTag>;                      ///< an open table instance

/// A failure: the messages the engine reported for it, in order.
class Error {
 public:
  /// A failure with no message.
  Error() = default;
  /// A failure with the engine's messages.
  explicit Error(std::vector<std::string> messages) : messages_(std::move(messages)) {}
  /// The messages, one per engine message, in the order reported.
  const std::vector<std::string>& messages() const { return messages_; }
  /// All messages, one per line.
  std::string message() const {
    std::string text;
    for (const std::string& m : messages_) text += (text.empty() ? "" : "\n") + m;
    return text;
  }

 private:
  std::vector<std::string> messages_;
};

/// A value or the failure that prevented it.
template <typename T>
class [[nodiscard]] Result {
 public:
  /// Success with the value.
  Result(T value) : value_(std::move(value)) {}
  /// The failure.
  Result(Error error) : error_(std::move(error)) {}
  /// True when there is a value.
  bool ok() const { return value_.has_value(); }
  /// As ok().
  explicit operator bool() const { return ok(); }
  /// The value (only when ok()).
  T& value() & { return *value_; }
  /// The value (only when ok()).
  const T& value() const& { return *value_; }
  /// The value, moved out (only when ok()).
  T&& value() && { return std::move(*value_); }
  /// The value's members (only when ok()).
  T* operator->() { return &*value_; }
  /// The value's members (only when ok()).
  const T* operator->() const { return &*value_; }
  /// The value (only when ok()).
  T& operator*() & { return *value_; }
  /// The value, or fallback after a failure.
  T value_or(T fallback) const { return value_ ? *value_ : fallback; }
  /// The failure (empty when ok()).
  const Error& error() const { return error_; }

 private:
  std::optional<T> value_;
  Error error_;
};

/// Success or the failure.
class [[nodiscard]] Status {
 public:
  /// Success.
  Status() = default;
  /// The failure.
  Status(Error error) : failed_(true), error_(std::move(error)) {}
  /// True on success.
  bool ok() const { return !failed_; }
  /// As ok().
  explicit operator bool() const { return ok(); }
  /// The failure (empty when ok()).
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

/// One column of an open table.
struct ColumnInfo {
  /// The column name.
  std::string name;
  /// The column type.
  K8ColumnType type = K8Column_Character;
  /// The display width.
  int width = 0;
};

class Table;

/// The current row of a table, while a walk stands on it.
class Row {
 public:
  /// The current row of table (made by the walks).
  Row(UserHandle user, TableHandle table) : user_(user), table_(table) {}
  /// The column's value as text (empty when it cannot be read).
  std::string operator[](std::string_view column) const { return Text(column).value_or(""); }
  /// The column's value as text (DB_GETTEXT), or the engine's failure.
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
  /// The column's value as an integer (DB_GETINT), or the engine's failure.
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

/// The rows of a table, in its order, optionally those meeting a condition; for range-for. A walk
/// that fails ends early and keeps its failure in error().
class Rows {
 public:
  /// Stands on the walk's current row; advancing moves the table's cursor.
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;  ///< one pass
    using value_type = Row;                             ///< the current row
    using difference_type = std::ptrdiff_t;             ///< (not used)
    using pointer = void;                               ///< (none)
    using reference = Row;                              ///< rows are values
    /// The end of the walk.
    iterator() = default;
    /// On the current row of rows.
    explicit iterator(Rows* rows) : rows_(rows) {}
    /// The current row.
    Row operator*() const { return Row(rows_->user_, rows_->table_); }
    /// The next row (the end after the last one or a failure).
    iterator& operator++() {
      if (!rows_->Step(false)) rows_ = nullptr;
      return *this;
    }
    /// Both at the end, or on the same walk.
    bool operator==(const iterator& other) const { return rows_ == other.rows_; }
    /// Not equal.
    bool operator!=(const iterator& other) const { return rows_ != other.rows_; }

   private:
    Rows* rows_ = nullptr;
  };

  /// The walk of table, over the rows meeting condition when one is given.
  Rows(UserHandle user, TableHandle table, std::optional<std::string> condition)
      : user_(user), table_(table), condition_(std::move(condition)) {}
  /// Moves to the first row.
  iterator begin() { return Step(true) ? iterator(this) : iterator(); }
  /// The end of the walk.
  iterator end() { return iterator(); }
  /// The walk's failure, if it ended on one.
  const Status& status() const { return status_; }

 private:
  /// Moves to the first or next row; false at the end or on a failure.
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

/// An open table instance; closed when it goes.
class Table {
 public:
  /// Takes over an open table instance of the session user.
  Table(UserHandle user, TableHandle table) : user_(user), table_(table) {}
  /// Takes over other's instance; other is left without one.
  Table(Table&& other) noexcept
      : user_(other.user_), table_(std::exchange(other.table_, TableHandle())) {}
  /// Closes this instance and takes over other's.
  Table& operator=(Table&& other) noexcept {
    if (this != &other) {
      Close();
      user_ = other.user_;
      table_ = std::exchange(other.table_, TableHandle());
    }
    return *this;
  }
  /// Not copyable: one instance has one owner.
  Table(const Table&) = delete;
  /// Not copyable.
  Table& operator=(const Table&) = delete;
  /// Closes the instance (DB_CLOSETABLE).
  ~Table() { Close(); }

  /// The table handle for the C calls.
  TableHandle handle() const { return table_; }

  /// Every row, in the table's order.
  Rows All() { return Rows(user_, table_, std::nullopt); }
  /// The rows meeting the condition ("( CITY = ^London^ )"; docs/conditions.md).
  Rows Where(std::string_view condition) { return Rows(user_, table_, detail::Z(condition)); }
  /// The table's order: an index's column list, as DB_SETORDER takes it.
  Status SetOrder(std::string_view order) {
    detail::BeginCall();
    return detail::Check(DB_SETORDER(user_.get(), table_.get(), detail::Z(order).c_str()),
                         "DB_SETORDER");
  }
  /// Row changes with values expressions ("NAME = ^Ada^, CITY = ^London^").
  Status Add(std::string_view values) {
    detail::BeginCall();
    return detail::Check(DB_ADDROW(user_.get(), table_.get(), detail::Z(values).c_str()),
                         "DB_ADDROW");
  }
  /// Changes the current row by the values expression (DB_UPDATEROW).
  Status UpdateCurrent(std::string_view values) {
    detail::BeginCall();
    return detail::Check(DB_UPDATEROW(user_.get(), table_.get(), detail::Z(values).c_str()),
                         "DB_UPDATEROW");
  }
  /// Deletes the current row (DB_DELETEROW).
  Status DeleteCurrent() {
    uint8_t onNextRow = 0;
    detail::BeginCall();
    return detail::Check(DB_DELETEROW(user_.get(), table_.get(), &onNextRow), "DB_DELETEROW");
  }
  /// Changes every row meeting the condition, all or none (DB_UPDATEROWS).
  Status UpdateWhere(std::string_view condition, std::string_view values) {
    detail::BeginCall();
    return detail::Check(DB_UPDATEROWS(user_.get(), table_.get(), detail::Z(condition).c_str(),
                                       detail::Z(values).c_str()),
                         "DB_UPDATEROWS");
  }
  /// Deletes every row meeting the condition, all or none (DB_DELETEROWS).
  Status DeleteWhere(std::string_view condition) {
    detail::BeginCall();
    return detail::Check(
        DB_DELETEROWS(user_.get(), table_.get(), detail::Z(condition).c_str()), "DB_DELETEROWS");
  }
  /// The visible columns, in order.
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

/// A table definition of a catalog under definition.
class TableDefinition {
 public:
  /// A table definition handle of the session user.
  TableDefinition(UserHandle user, TableDefinitionHandle table) : user_(user), table_(table) {}
  /// The handle for the C calls.
  TableDefinitionHandle handle() const { return table_; }

  /// Adds a column (DB_DEFINECOLUMN); column ids are numbered from 1 in order.
  Status Column(std::string_view name, K8ColumnType type, int16_t width = 0,
                int16_t decimals = 0, std::string_view defaultValue = {}) {
    detail::BeginCall();
    return detail::Check(
        DB_DEFINECOLUMN(user_.get(), table_.get(), detail::Z(name).c_str(), type, width,
                        decimals, detail::Z(defaultValue).c_str(), ++nextColumnId_),
        "DB_DEFINECOLUMN");
  }
  /// Sets the primary key to the column list (DB_DEFINEPK).
  Status PrimaryKey(std::string_view columns) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEPK(user_.get(), table_.get(), detail::Z(columns).c_str()),
                         "DB_DEFINEPK");
  }
  /// options: K8FK_... bits, one update rule and one deletion rule.
  Status ForeignKey(std::string_view columns, std::string_view referencedTable,
                    uint16_t options) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEFK(user_.get(), table_.get(), detail::Z(columns).c_str(),
                                     detail::Z(referencedTable).c_str(), options),
                         "DB_DEFINEFK");
  }
  /// Adds an index on the column list (DB_DEFINEINDEX).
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

/// A catalog under definition: tables are defined, then Write() stores the catalog file.
class CatalogDefinition {
 public:
  /// A catalog handle of the session user.
  CatalogDefinition(UserHandle user, CatalogHandle catalog) : user_(user), catalog_(catalog) {}
  /// The handle for the C calls.
  CatalogHandle handle() const { return catalog_; }

  /// format: K8Format_dBase3 or K8Format_dBase4 ORed with K8Format_NDX or K8Format_NTX.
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
  /// Defines a derived table stored in the catalog (DB_DEFINEDERIVEDTABLE).
  Status DerivedTable(std::string_view name, std::string_view expression) {
    detail::BeginCall();
    return detail::Check(DB_DEFINEDERIVEDTABLE(user_.get(), catalog_.get(),
                                               detail::Z(name).c_str(),
                                               detail::Z(expression).c_str()),
                         "DB_DEFINEDERIVEDTABLE");
  }
  /// Writes the catalog file; the definition is then finished (its handle is gone).
  Status Write() {
    detail::BeginCall();
    return detail::Check(DB_WRITECATALOG(user_.get(), catalog_.get()), "DB_WRITECATALOG");
  }

 private:
  UserHandle user_;
  CatalogHandle catalog_;
};

/// A loaded and opened catalog; unloaded when it goes (close its tables first).
class Catalog {
 public:
  /// Takes over the loaded catalog name of the session user.
  Catalog(UserHandle user, std::string name) : user_(user), name_(std::move(name)) {}
  /// Takes over other's catalog; other is left without one.
  Catalog(Catalog&& other) noexcept
      : user_(other.user_), name_(std::exchange(other.name_, std::string())) {}
  /// Unloads this catalog and takes over other's.
  Catalog& operator=(Catalog&& other) noexcept {
    if (this != &other) {
      Unload();
      user_ = other.user_;
      name_ = std::exchange(other.name_, std::string());
    }
    return *this;
  }
  /// Not copyable.
  Catalog(const Catalog&) = delete;
  /// Not copyable.
  Catalog& operator=(const Catalog&) = delete;
  /// Unloads the catalog (DB_UNLOADCATALOG).
  ~Catalog() { Unload(); }

  /// The catalog's name in the session.
  const std::string& name() const { return name_; }
  /// A derived table for this session, from a relational expression
  /// ("Customers NJOIN Orders RESTRICT ( AMOUNT > 100 )").
  Status CreateDerivedTable(std::string_view table, std::string_view expression) {
    detail::BeginCall();
    return detail::Check(DB_CREATEDERIVEDTABLE(user_.get(), name_.c_str(),
                                               detail::Z(table).c_str(),
                                               detail::Z(expression).c_str()),
                         "DB_CREATEDERIVEDTABLE");
  }
  /// Removes a derived table made by CreateDerivedTable (DB_DROPTABLE).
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

/// A transaction of the session: rolled back when it goes unless committed.
class Transaction {
 public:
  /// The running transaction of the session user (made by Session::Begin).
  explicit Transaction(UserHandle user) : user_(user) {}
  /// Takes over other's transaction.
  Transaction(Transaction&& other) noexcept
      : user_(other.user_), open_(std::exchange(other.open_, false)) {}
  /// Not assignable.
  Transaction& operator=(Transaction&&) = delete;
  /// Not copyable.
  Transaction(const Transaction&) = delete;
  /// Not copyable.
  Transaction& operator=(const Transaction&) = delete;
  /// Rolls the transaction back unless it was committed or rolled back.
  ~Transaction() {
    if (open_) DB_ROLLBACKWORK(user_.get());
  }
  /// Writes the changes (DB_COMMITWORK).
  Status Commit() {
    open_ = false;
    detail::BeginCall();
    return detail::Check(DB_COMMITWORK(user_.get()), "DB_COMMITWORK");
  }
  /// Forgets the changes (DB_ROLLBACKWORK).
  Status Rollback() {
    open_ = false;
    detail::BeginCall();
    return detail::Check(DB_ROLLBACKWORK(user_.get()), "DB_ROLLBACKWORK");
  }

 private:
  UserHandle user_;
  bool open_ = true;
};

/// A session of the engine; ended (DB_EXIT) when it goes.
class Session {
 public:
  /// Starts a session (DB_INIT) whose failures are collected into the results.
  static Result<Session> Open(std::string_view userId, K8InitMode mode = K8Init_SingleUser) {
    detail::BeginCall();
    K8USER user = DB_INIT(detail::Z(userId).c_str(), static_cast<int16_t>(mode));
    if (!user) return detail::Failure("DB_INIT");
    DB_SETWARNINGPROC(user, &detail::Collect);
    return Session(UserHandle(user));
  }
  /// Takes over other's session.
  Session(Session&& other) noexcept : user_(std::exchange(other.user_, UserHandle())) {}
  /// Ends this session and takes over other's.
  Session& operator=(Session&& other) noexcept {
    if (this != &other) {
      End();
      user_ = std::exchange(other.user_, UserHandle());
    }
    return *this;
  }
  /// Not copyable.
  Session(const Session&) = delete;
  /// Not copyable.
  Session& operator=(const Session&) = delete;
  /// Ends the session (DB_EXIT).
  ~Session() { End(); }

  /// The user handle for the C calls.
  UserHandle handle() const { return user_; }

  /// Starts a new catalog to define (DB_CREATECATALOG).
  Result<CatalogDefinition> CreateCatalog(std::string_view name, std::string_view file) {
    detail::BeginCall();
    K8CAT catalog =
        DB_CREATECATALOG(user_.get(), detail::Z(name).c_str(), detail::Z(file).c_str());
    if (!catalog) return detail::Failure("DB_CREATECATALOG");
    return CatalogDefinition(user_, CatalogHandle(catalog));
  }
  /// Loads the catalog file and opens the catalog (the table files are made or brought in line).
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
  /// Opens an instance of a table (DB_OPENTABLE).
  Result<Table> OpenTable(std::string_view name) {
    detail::BeginCall();
    K8TABLE table = DB_OPENTABLE(user_.get(), detail::Z(name).c_str());
    if (!table) return detail::Failure("DB_OPENTABLE");
    return Table(user_, TableHandle(table));
  }
  /// Begins a transaction (DB_BEGINWORK).
  Result<Transaction> Begin() {
    detail::BeginCall();
    if (!DB_BEGINWORK(user_.get())) return detail::Failure("DB_BEGINWORK");
    return Transaction(user_);
  }
  /// A statement of the statement language.
  Status Do(std::string_view statement) {
    detail::BeginCall();
    return detail::Check(DB_DO(user_.get(), detail::Z(statement).c_str()), "DB_DO");
  }
  /// Sets the session's default date format (DB_SETDEFAULTDATEFORMAT).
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
