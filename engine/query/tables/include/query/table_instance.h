// The table instance: one open table of a session, reached through its table handle
// (HandleKind::kTableInstance; the handle kind stands for the record's two marks). It holds the
// instance's own cursor tree, one column binding per column of the table definition, the
// condition of the last first- or last-where call, the order chosen by DB_SETORDER and the
// primary-key value of the current row.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/cursor.h"

namespace k8::query {

constexpr uint16_t kTableInstanceMark1 = 0x67A2;
constexpr uint16_t kTableInstanceMark2 = 0x0A72;

struct ColumnBinding {
  catalog::Column* column = nullptr;
  // The table cursor that holds the column's data (for a derived table, its operand's).
  TableCursor* baseCursor = nullptr;
  // The edit control bound to the column (DB_EDITATTACH), 0 for none.
  HWND editWindow = 0;
  // One of the table's visible columns (for a derived table, after projection).
  bool visible = false;
  // No value has been put since the instance was opened or the row buffer cleared.
  bool unset = true;
  // A copy of the value while a primary-key check moves the data file.
  std::optional<std::string> bufferedValue;
};

struct TableInstance {
  // A new record under its own handle; nullptr when no handle is left.
  static std::unique_ptr<TableInstance> Create(HANDLE16 user,
                                               catalog::TableDefinition& definition);
  ~TableInstance();
  TableInstance(const TableInstance&) = delete;
  TableInstance& operator=(const TableInstance&) = delete;

  bool IsDerived() const { return definition->IsDerived(); }

  uint16_t mark1 = kTableInstanceMark1;
  uint16_t mark2 = kTableInstanceMark2;
  HANDLE16 ownHandle = 0;
  HANDLE16 user = 0;
  catalog::TableDefinition* definition = nullptr;
  std::unique_ptr<Cursor> cursor;
  std::vector<ColumnBinding> bindings;  // the definition's column order
  // The last first- or last-where condition with its seek index and key.
  IndexedCondition condition;
  const catalog::Index* orderIndex = nullptr;  // nullptr: the cursor's default order
  // Primary-key value of the current row; empty for a derived table.
  std::string currentKey;
  // A call has positioned the instance on a row since it was opened (set with the current key).
  bool positioned = false;
  // Column names as callers wrote them that FindBinding has found (the visible columns and the
  // bindings stay as they are while the instance is open), at most kNamesKept of them.
  static constexpr size_t kNamesKept = 64;
  std::vector<std::pair<std::string, ColumnBinding*>> bindingsByName;

 private:
  TableInstance() = default;
};

// The live instance of a table handle, or nullptr.
TableInstance* InstanceFromHandle(HANDLE16 handle);

// The order index, or nullptr when it is no longer one of the table's indexes.
const catalog::Index* LiveOrderIndex(const TableInstance& instance);

// Column bindings. Lookups search the visible columns only; a name containing "." is matched
// with the qualified names. An ambiguous name adds the ambiguity message; a name that matches
// nothing adds no message (the caller adds its own). Both give nullptr.
ColumnBinding* FindBinding(Session& session, TableInstance& instance, std::string_view name);
// The binding of a visible column by its 1-based position, or nullptr.
ColumnBinding* BindingAt(TableInstance& instance, int position);
int VisibleColumnCount(const TableInstance& instance);

}  // namespace k8::query
