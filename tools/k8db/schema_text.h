// Reading the engine's schema listing (DB_WRITESCHEMATEXTFILE): the tables of a catalog in
// order, each with its kind, data file, primary key, foreign keys and user-defined indexes.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace k8db_shell {

struct SchemaForeignKey {
  std::string columns;     // "A + B", as the listing joins them
  std::string referenced;  // the parent table
};

struct SchemaTable {
  std::string name;
  bool derived = false;
  std::string file;        // the data file of a base table
  std::string primaryKey;  // column list, empty when none
  std::vector<SchemaForeignKey> foreignKeys;
  std::vector<std::string> indexes;  // column lists of the user-defined indexes
};

// The tables of a listing, in catalog order.
std::vector<SchemaTable> ReadSchemaListing(std::string_view listing);

// The column lists a base table's rows can be ordered by: its primary key, its foreign keys and
// its indexes, each once, in that order.
std::vector<std::string> KeyColumnLists(const SchemaTable& table);

// The table of that name (compared without case), or nullptr.
const SchemaTable* FindTable(const std::vector<SchemaTable>& tables, std::string_view name);

}  // namespace k8db_shell
