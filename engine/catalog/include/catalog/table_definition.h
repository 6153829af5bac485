// The table definition with its keys and indexes. A table definition is reached through a 16-bit
// handle (HandleKind::kTableDefinition) registered for as long as the record lives.
//
// Ownership: a table definition owns the columns, foreign keys and indexes made on it (for a base
// table, all of those in its lists). A derived table's lists refer to the records of the tables
// it is built from and do not own them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_format.h"
#include "catalog/column.h"
#include "platform/types.h"

namespace k8::catalog {

using platform::HANDLE16;

struct Catalog;

// A table's cursor prototype; the cursor classes (table instances) derive from it.
struct CursorPrototype {
  virtual ~CursorPrototype() = default;
};

// Records another subsystem attaches to a table definition; released with it.
struct AuxiliaryRecord {
  virtual ~AuxiliaryRecord() = default;
};

enum class TableKind : int16_t { kBase = 1, kDerived = 2 };

// Set while a catalog is opened.
enum class OpenState : int16_t {
  kUndecided = 0,
  kCreate = 1,
  kExists = 2,
  kUnchanged = 3,
  kRestructure = 4,
  kConvertOldFormat = 5,
  kAdoptDbaseFile = 6,
};

// Format word: low byte the data format, high byte the index format.
constexpr uint8_t kDataFormatDBase3 = 2;
constexpr uint8_t kDataFormatDBase4 = 5;
constexpr uint8_t kIndexFormatNdx = 1;
constexpr uint8_t kIndexFormatNtx = 2;
inline uint8_t DataFormatOf(uint16_t formatWord) { return static_cast<uint8_t>(formatWord & 0xFF); }
inline uint8_t IndexFormatOf(uint16_t formatWord) { return static_cast<uint8_t>(formatWord >> 8); }

// Foreign key options: what happens to referencing rows on an update (0x01, 0x02, 0x04) or a
// deletion (0x08, 0x10, 0x20) of the referenced key, and whether the key may be empty.
constexpr uint16_t kFkUpdateSetsDefault = 0x02;
constexpr uint16_t kFkDeleteSetsDefault = 0x10;
constexpr uint16_t kFkNullsAllowed = 0x40;

// Default overflow and conversion settings of a new table.
constexpr int16_t kDefaultCharacterOverflows = 3;
constexpr int16_t kDefaultNumericOverflows = 1;
constexpr int16_t kDefaultConversionErrors = 1;

struct Index {
  std::string name;  // empty for indexes made for keys and by DB_DEFINEINDEX
  TableDefinition* table = nullptr;
  int16_t number = 0;        // renumbered 1..n in list order
  bool userDefined = false;  // made by DB_DEFINEINDEX, DB_CREATEINDEX or read from the file
  std::vector<Column*> columns;
};

struct ForeignKey {
  std::string referencedTable;  // looked up when the catalog is written
  std::vector<Column*> columns;
  Index* supportingIndex = nullptr;
  uint16_t options = 0;
};

struct TableDefinition {
  // A new record registered under its own handle; nullptr when no handle is left.
  static std::unique_ptr<TableDefinition> Create(Catalog& catalog, TableKind kind);
  ~TableDefinition();
  TableDefinition(const TableDefinition&) = delete;
  TableDefinition& operator=(const TableDefinition&) = delete;

  bool IsDerived() const { return kind == TableKind::kDerived; }

  // Takes ownership; the caller puts the record into the lists.
  Column* AdoptColumn(std::unique_ptr<Column> column);
  ForeignKey* AdoptForeignKey(std::unique_ptr<ForeignKey> key);
  Index* AdoptIndex(std::unique_ptr<Index> index);
  // Frees an index this table owns (the caller has taken it out of every list).
  void FreeIndex(Index* index);

  HANDLE16 ownHandle = 0;
  Catalog* catalog = nullptr;
  TableKind kind = TableKind::kBase;
  uint32_t versionStamp = format::kVersionStamp;
  std::array<uint8_t, format::kTableReservedSize> reserved{};
  uint16_t format = 0;

  std::string name;                // at most 40 characters
  std::string oldFormatExtension;  // at most 3 characters; empty by default
  std::string tablePath;           // set by DB_SETTABLEPATH, ends in "\"; else empty
  std::string fileName;            // 1 to 12 characters, no directory
  std::string indexName;           // base name of the index files, 1 to 5 characters
  std::string indexPath;           // set by DB_SETINDEXPATH; else empty

  std::vector<Column*> columns;         // definition (storage) order
  std::vector<Column*> visibleColumns;  // 1-based position = column number
  std::vector<Column*> primaryKey;      // key order
  Index* primaryKeyIndex = nullptr;
  std::vector<ForeignKey*> foreignKeys;
  std::vector<Index*> indexes;  // position = index number
  std::vector<std::unique_ptr<AuxiliaryRecord>> auxiliaryRecords;

  std::string relationalExpression;  // derived tables only
  std::unique_ptr<CursorPrototype> cursorPrototype;

  OpenState openState = OpenState::kUndecided;
  bool rebuildIndexes = false;
  int16_t characterOverflows = kDefaultCharacterOverflows;
  int16_t numericOverflows = kDefaultNumericOverflows;
  int16_t conversionErrors = kDefaultConversionErrors;
  bool snapshot = false;

 private:
  TableDefinition() = default;

  // Declared last: destroyed first, before the lists that point into them.
  std::vector<std::unique_ptr<Column>> ownedColumns_;
  std::vector<std::unique_ptr<ForeignKey>> ownedForeignKeys_;
  std::vector<std::unique_ptr<Index>> ownedIndexes_;
};

// The live table definition of a handle, or nullptr.
TableDefinition* TableFromHandle(HANDLE16 handle);

// A column found by name. A name containing "." is compared with the qualified names and the
// first match wins; otherwise two or more matches make the name ambiguous.
struct ColumnLookup {
  Column* column = nullptr;
  bool ambiguous = false;
};
ColumnLookup LookupColumn(const std::vector<Column*>& columns, std::string_view name);

// The first index whose column list starts with exactly these columns in this order.
Index* FindIndexStartingWith(const TableDefinition& table, const std::vector<Column*>& columns);

// Numbers the indexes 1..n in list order.
void RenumberIndexes(TableDefinition& table);

// Column names in list order.
std::vector<std::string> ColumnNames(const std::vector<Column*>& columns);

}  // namespace k8::catalog
