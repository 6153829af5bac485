/*
 * Opens and closes tables and wraps the operations of DbfTable as free functions that answer true
 * or false. Most wrappers clear the table's error, run one operation and then read the error back,
 * so an answer speaks for that call alone and the error stays in the table for the caller to
 * inspect. BatchedFlushes, at the end, relaxes header and index writing for its lifetime; Finish
 * commits the files and reports failures, and the destructor restores the index files' former
 * modes.
 */
#include "storage/table_file.h"

#include "frame/engine_state.h"
#include "storage/dbf_dates.h"
#include "storage/file_names.h"

namespace k8 {
namespace {

constexpr size_t kColumnNameLimit = 10;
constexpr size_t kAliasLimit = 10;
constexpr uint16_t kTableMemoLineWidth = 250;

// Column names count only up to 10 characters: "CUSTOMER_NAME" is looked up as "CUSTOMER_N", so
// longer names that agree in their first 10 reach the same column.
std::string_view ColumnName(std::string_view column) {
  return column.substr(0, std::min(column.size(), kColumnNameLimit));
}

bool Succeeded(const DbfTable& table) { return table.error() == file_error::kOk; }

// Spaces are trimmed before the cut, so they don't use up the 10 characters. An extension in the
// path is kept: "data/customers.dbf" gives "CUSTOMERS.". Only a to z are capitalized.
std::string AliasOf(std::string_view path) {
  std::string_view name = FileNamePart(path);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string alias(name.substr(0, std::min(name.size(), kAliasLimit)));
  for (char& c : alias) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return alias;
}

}  // namespace

std::unique_ptr<DbfTable> OpenTableFile(HANDLE16 user, std::string_view path, uint16_t indexKind,
                                        uint8_t openMode) {
  // Set before the table is constructed, and it stays set when the open fails.
  Engine().currentUser = user;
  std::string dataPath = DataFilePath(path);
  std::unique_ptr<DbfTable> table = DbfTable::Construct(dataPath, indexKind, openMode);
  // A missing file leaves an unusable object (its box has been shown): no table either.
  if (!table || table->error() != file_error::kOk || table->state() == TableState::kMissing) {
    return nullptr;
  }
  table->OpenTable();
  if (table->error() != file_error::kOk) return nullptr;
  // The alias comes from the path as given, not from dataPath, so "notes" gives "NOTES" without
  // the added ".DBF".
  table->SetAlias(AliasOf(path));
  if (table->memo() != nullptr) table->memo()->SetLineWidth(kTableMemoLineWidth);
  // This flag belongs to the storage state, not to the table: each successful open resets it for
  // all users of that state, while a failed open leaves it alone.
  Storage().showDeleted = false;
  return table;
}

// Leaves the caller's pointer empty, so a second call does nothing.
void CloseTableFile(std::unique_ptr<DbfTable>& table) {
  if (!table) return;
  table->Done();
  table.reset();
}

bool SetOrder(DbfTable& table, int n) {
  // Without this, an error left by an earlier call could make Succeeded answer false for an
  // operation that worked.
  table.ClearError();
  return table.SetOrder(n) && Succeeded(table);
}

bool GoTop(DbfTable& table) {
  table.ClearError();
  table.GoTo(move_code::kFirst);
  return Succeeded(table);
}

bool GoBottom(DbfTable& table) {
  table.ClearError();
  table.GoTo(move_code::kLast);
  return Succeeded(table);
}

bool GoToRecord(DbfTable& table, int32_t n) {
  table.ClearError();
  return table.GoToRecord(n) && Succeeded(table);
}

bool Skip(DbfTable& table, int32_t n) {
  table.ClearError();
  table.Skip(n);
  return Succeeded(table);
}

// These four queries neither clear nor check the error, so they can be asked between an operation
// and a look at its error.
bool AtEnd(const DbfTable& table) { return table.atEnd(); }
bool AtStart(const DbfTable& table) { return table.atStart(); }
bool IsDeleted(const DbfTable& table) { return table.currentDeleted(); }
int32_t RecordNumber(const DbfTable& table) { return table.currentRecord(); }

// The count is returned whatever happens; a caller that must tell a failure apart checks the
// table's error afterwards.
int32_t RecordCount(DbfTable& table) {
  table.ClearError();
  return table.CountRecords();
}

bool GetText(DbfTable& table, std::string_view column, std::string* text) {
  table.ClearError();
  std::string value = table.TextGet(ColumnName(column));
  // The output is assigned even when the read failed, so it means something only if the answer is
  // true. A null pointer skips the assignment but not the read. GetNumber and GetLogical do the
  // same.
  if (text != nullptr) *text = std::move(value);
  return Succeeded(table);
}

bool PutText(DbfTable& table, std::string_view column, std::string_view text) {
  table.ClearError();
  table.TextPut(ColumnName(column), text);
  return Succeeded(table);
}

bool GetNumber(DbfTable& table, std::string_view column, double* value) {
  table.ClearError();
  double number = table.NumberGet(ColumnName(column));
  if (value != nullptr) *value = number;
  return Succeeded(table);
}

bool PutNumber(DbfTable& table, std::string_view column, double value) {
  table.ClearError();
  table.NumberPut(ColumnName(column), value);
  return Succeeded(table);
}

bool GetLogical(DbfTable& table, std::string_view column, bool* value) {
  table.ClearError();
  bool logical = table.LogicGet(ColumnName(column));
  if (value != nullptr) *value = logical;
  return Succeeded(table);
}

bool PutLogical(DbfTable& table, std::string_view column, bool value) {
  table.ClearError();
  table.LogicPut(ColumnName(column), value);
  return Succeeded(table);
}

bool PutDate(DbfTable& table, std::string_view column, std::string_view text) {
  table.ClearError();
  int64_t dayNumber = dbf_date::DayNumberOfText(text);
  table.DatePut(ColumnName(column), static_cast<int32_t>(dayNumber));
  return Succeeded(table);
}

bool BlankRecord(DbfTable& table) {
  table.ClearError();
  table.BlankRecord();
  return Succeeded(table);
}

bool AppendRecord(DbfTable& table) {
  table.ClearError();
  table.AppendRecord();
  return Succeeded(table);
}

bool WriteCurrent(DbfTable& table) {
  table.ClearError();
  table.WriteCurrent();
  return Succeeded(table);
}

bool DeleteRecord(DbfTable& table) {
  table.ClearError();
  table.DeleteRecord();
  return Succeeded(table);
}

bool Pack(DbfTable& table) {
  table.ClearError();
  return table.Pack() && Succeeded(table);
}

bool SeekKey(DbfTable& table, std::string_view key, bool* found) {
  table.ClearError();
  return table.SeekKey(key, found) && Succeeded(table);
}

}  // namespace k8

namespace k8 {

// Modes are stored under the slot number, counted from 1, and the destructor hands them back by
// the same number. The table's indexes must therefore keep their slots while this object lives.
BatchedFlushes::BatchedFlushes(DbfTable& table) : table_(table) {
  table_.DeferHeaderWrites(true);
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table_.IndexAt(slot)) {
      // The mode has to be saved before the next line overwrites it.
      modes_[slot] = index->File().writeThroughMode();
      index->File().SetWriteThrough(write_through::kNone);
      index->HoldNodes(true);
    }
  }
}

// Ends the node hold while the index file is still at kNone, and only then restores its mode. The
// result of DeferHeaderWrites is dropped here, so callers that need to know about failures call
// Finish first.
BatchedFlushes::~BatchedFlushes() {
  table_.DeferHeaderWrites(false);
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table_.IndexAt(slot)) {
      index->HoldNodes(false);
      index->File().SetWriteThrough(modes_[slot]);
    }
  }
}

bool BatchedFlushes::Finish() {
  // Header deferral ends before the table file is committed below, and its result is the starting
  // value of the answer.
  bool ok = table_.DeferHeaderWrites(false);
  const auto flush = [&ok](PhysicalFile& file) {
    file.Commit();
    // One failure keeps the answer false, yet the remaining files are still committed, because
    // Commit runs before this test.
    ok = ok && file.error() == 0;
  };
  flush(table_);
  if (TableMemo* memo = table_.memo()) flush(memo->File());
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table_.IndexAt(slot)) flush(index->File());
  }
  return ok;
}

}  // namespace k8
