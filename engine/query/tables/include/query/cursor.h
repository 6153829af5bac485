// Cursors: the rows of an open table come from a tree of cursor objects. A table cursor walks
// one base table's data file; an operator cursor (a node of a derived table) produces its rows
// from its operand cursors. Every table definition keeps a cursor prototype; opening a table
// clones it, so each open instance navigates with cursors of its own.
//
// Rules every cursor keeps:
//  1. Operations answer false only on an error, after adding its message to the session;
//     "no row" is found == false with a true answer.
//  2. After a navigation or key search that answers found, the cursor's tables stand on the
//     row; after found == false the position is wherever the last movement left it.
//  3. A key search switches its table's data file order only for its own duration.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/table_definition.h"
#include "frame/session.h"

namespace k8::query {

struct TableInstance;
class TableCursor;

// Navigation and key-search modes, numbered as callers know them.
enum class NavigationMode : int16_t { kFirst = 1, kLast = 2, kNext = 3, kPrevious = 4 };

// The move that continues a walk: next after first or next, previous after last or previous.
constexpr NavigationMode ContinuationOf(NavigationMode mode) {
  return mode == NavigationMode::kFirst || mode == NavigationMode::kNext
             ? NavigationMode::kNext
             : NavigationMode::kPrevious;
}

// A compiled condition as navigation uses it: an instance's stored condition or a cursor's
// restriction.
class RowCondition {
 public:
  virtual ~RowCondition() = default;
  virtual std::unique_ptr<RowCondition> Clone() const = 0;
  // True when the condition has no items: every row satisfies it.
  virtual bool IsEmpty() const = 0;
  // Whether the instance's current row satisfies it; false on an evaluation error (its message
  // added).
  virtual bool Evaluate(Session& session, TableInstance& instance, bool* satisfied) const = 0;
};

// What a key search looks for: the index entries whose key value begins with text. With
// foldsCase an ASCII letter of text also matches the same letter in the other case, as a
// condition's texts compare (the entries of every case variant are visited in index order).
struct SearchKey {
  SearchKey(std::string_view keyText, bool keyFoldsCase = false)
      : text(keyText), foldsCase(keyFoldsCase) {}
  SearchKey(const std::string& keyText) : text(keyText) {}
  SearchKey(const char* keyText) : text(keyText) {}

  std::string_view text;
  bool foldsCase = false;
};

// A condition with the index chosen to seek its candidate rows (nullptr: no seek) and the key.
struct IndexedCondition {
  std::unique_ptr<RowCondition> condition;
  const catalog::Index* index = nullptr;
  std::string key;
  bool keyFoldsCase = false;  // the key's letters match either case

  SearchKey Key() const { return {key, keyFoldsCase}; }

  bool HasCondition() const { return condition != nullptr && !condition->IsEmpty(); }
  // The index seeks for a walk ordered by `order` (nullptr: the default order) when there is a
  // condition with an index and the order is not another index.
  bool SeeksFor(const catalog::Index* order) const {
    return HasCondition() && index != nullptr && (order == nullptr || order == index);
  }
  IndexedCondition Clone() const;
};

class Cursor : public catalog::CursorPrototype {
 public:
  ~Cursor() override = default;

  // A fresh, closed cursor of the same shape with the restrictions copied; nullptr when out of
  // memory.
  virtual std::unique_ptr<Cursor> Clone() const = 0;
  // Records the instance that opened the cursor, here and in every operand.
  virtual void SetOwner(TableInstance* owner) = 0;
  // The table cursor that holds that base table, or nullptr.
  virtual TableCursor* CursorForTable(const catalog::TableDefinition& table) = 0;
  // The base table definition (an operator: its first operand's).
  virtual const catalog::TableDefinition* Definition() const = 0;
  // Characters of a row reference: the widths of the primary-key values of every base table.
  virtual size_t ReferenceSize() const = 0;
  // Moves by mode in the data files' current order; `order` is the instance's order index
  // (nullptr: none), which decides whether a restriction's index may seek.
  virtual bool Navigate(Session& session, const catalog::Index* order, NavigationMode mode,
                        bool* found) = 0;
  // Positions every table cursor, left to right, on the row whose key is its part of the
  // reference; the parts are consumed from the front. found: every part found a row.
  virtual bool FindByReference(Session& session, std::string_view* reference, bool* found) = 0;
  // Prefix search on index: modes 1 and 2 seek the first and last row whose key begins with
  // key, 3 and 4 step to the next and previous one. found: such a row is current.
  virtual bool KeySearch(Session& session, NavigationMode mode, SearchKey key,
                         const catalog::Index& index, bool checkLock, bool* found) = 0;
  // Opens the data files with openMode; on failure what was opened is closed again.
  virtual bool Open(Session& session, uint8_t openMode) = 0;
  // Opens every index file and orders each data file by its primary key.
  virtual bool OpenIndexes(Session& session) = 0;
  // Closes the data files with their index and memo files; the cursor may be opened again.
  virtual void Close(Session& session) = 0;
  // Keeps the data files' writes for the running transaction (on) or gives them back.
  virtual bool HoldForTransaction(Session& session, bool on) = 0;
  // File maintenance on every data file under the cursor: pack (remove the deleted records and
  // rebuild the indexes) or re-index (rebuild the indexes).
  enum class Maintenance { kPack, kReindex };
  virtual bool Maintain(Session& session, Maintenance what) = 0;
  // Copies every column's current value into its binding's buffered value, and back.
  virtual bool SaveValues(Session& session) = 0;
  virtual bool RestoreValues(Session& session) = 0;
  // Appends the current row's reference: each base table's primary-key value, left to right.
  virtual bool MakeReference(Session& session, std::string* reference) = 0;
  // Names each table's binary-data file after its data file and, when the table has an AutoKey
  // or a Binary column, reads its header.
  virtual bool PrepareBinaryFile(Session& session) = 0;
  // True when the index belongs to one of the cursor's base tables.
  virtual bool OwnsIndex(const catalog::Index& index) const = 0;
  // The key that finds the partner rows of the current row through a foreign key link, and the
  // index to search it in; false when no table of this cursor takes part in the link.
  virtual bool LinkKey(Session& session, const catalog::ForeignKey& link,
                       const catalog::Index** index, std::string* key) = 0;

  // The restriction of a RESTRICT applied to this node (none for a plain base table).
  const IndexedCondition& restriction() const { return restriction_; }
  void SetRestriction(IndexedCondition restriction) { restriction_ = std::move(restriction); }

 protected:
  IndexedCondition restriction_;
};

}  // namespace k8::query
