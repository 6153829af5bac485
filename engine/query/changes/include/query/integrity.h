// The integrity rules of row changes: a base table's primary key is unique and given; a child
// row added must have its parent; a change of a referenced primary key, and the deletion of a
// referenced row, are carried to the referencing (child) rows by each foreign key's options:
//
//   on update of the key   0x04 refused   0x01 cascaded (the new key)   0x02 set to defaults
//   on deletion of the row 0x20 refused   0x08 cascaded (deleted)       0x10 set to defaults
//   0x40 nulls allowed: the foreign key is not checked for a parent when a row is added.
//
// Checks and cascades open temporary instances of the parent and child tables, closed when
// their step ends. A cascade changes each linked row by the same row changes a caller makes
// (with their own checks and cascades), so it reaches grandchildren in turn.
//
// Contract: false means the change must not be made (or the cascade failed part-way); the
// messages are in the session. Changes a cascade made before failing are the transaction's to
// undo.
#pragma once
#include <cstdint>
#include <string>

#include "frame/session.h"
#include "query/table_instance.h"

namespace k8::query {

// The primary key of the row in the buffer, and the key of the row as the file holds it.
struct PrimaryKeyCheck {
  std::string newKey;
  std::string storedKey;  // updating only
};

enum class RowCheck { kAdding, kUpdating };

// Primary key check: for adding, every key column must have been given a value; the key must
// not be another row's. Moves the data file and puts the buffer back as it was (for updating on
// the row being updated).
bool CheckPrimaryKey(Session& session, TableInstance& instance, RowCheck check,
                     PrimaryKeyCheck* keys);

// Parent check (adding): every foreign key without 0x40 finds its parent row.
bool CheckParents(Session& session, TableInstance& instance);

// Adding: the primary key check, then the parent check. On failure adds "Adding row to the
// "<table>" table would violate referential integrity restrictions.".
bool CheckRowForAdding(Session& session, TableInstance& instance);

// Updating: the primary key check, then, when the key changes, the child rules for updates. On
// failure adds "Updating row in the "<table>" table would violate referential integrity
// restrictions.".
bool CheckRowForUpdating(Session& session, TableInstance& instance);

// Child rules for updates: the rows linked to oldKey receive the key in the instance's buffer.
bool ApplyChildRulesForUpdate(Session& session, TableInstance& instance,
                              const std::string& oldKey);

// Child rules for deletion of the row whose primary-key value is key.
bool ApplyChildRulesForDeletion(Session& session, TableInstance& instance,
                                const std::string& key);

// Marks a row whose update or deletion is under way for the length of the object. A cascade
// leaves such a row to the change already under way: it is not changed again from inside that
// change (a row linked to itself, or rows linked in a cycle, would never end).
class RowInChange {
 public:
  RowInChange(const catalog::TableDefinition& table, int32_t record);
  ~RowInChange();
  RowInChange(const RowInChange&) = delete;
  RowInChange& operator=(const RowInChange&) = delete;

  static bool Contains(const catalog::TableDefinition& table, int32_t record);
};

}  // namespace k8::query
