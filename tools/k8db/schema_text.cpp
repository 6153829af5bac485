/*
 * Parses the engine's schema listing into SchemaTable records in one pass over its lines, and
 * searches the result. Once the underline has been seen, a line without indentation starts a
 * record, and the indented lines below it add keys and indexes to the latest one. Lines that match
 * no known pattern are skipped, so reading reports no errors and simply returns fewer details.
 */
#include "schema_text.h"

#include <algorithm>

#include "command_text.h"

namespace k8db_shell {
namespace {

// Matched byte for byte, leading spaces and capitals included, so they must stay identical to the
// listing's wording.
constexpr std::string_view kDerived = "   (Derived Table)";
constexpr std::string_view kDataIn = "   (data in ";
constexpr std::string_view kFormat = " in Tessel format)";
constexpr std::string_view kPrimaryKey = "   Primary Key (";
constexpr std::string_view kForeignKey = "   Foreign Key (";
constexpr std::string_view kReferences = ") references ";
constexpr std::string_view kIndex = "   Index (";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "<prefix>columns)" -> columns.
std::string Inside(std::string_view line, std::string_view prefix) {
  // Callers test the prefix first, because removing more characters than the view holds is
  // undefined.
  line.remove_prefix(prefix.size());
  if (!line.empty() && line.back() == ')') line.remove_suffix(1);
  return std::string(line);
}

// A table's heading line: the name, then its kind and file.
std::optional<SchemaTable> TableHeading(std::string_view line) {
  SchemaTable table;
  if (EndsWith(line, kDerived)) {
    table.name = line.substr(0, line.size() - kDerived.size());
    table.derived = true;
    return table;
  }
  // The last marker counts. "People   (data in people.dbf in Tessel format)" gives the name People
  // and the file people.dbf.
  size_t at = line.rfind(kDataIn);
  if (at == std::string_view::npos || !EndsWith(line, kFormat)) return std::nullopt;
  table.name = line.substr(0, at);
  size_t start = at + kDataIn.size();
  table.file = line.substr(start, line.size() - kFormat.size() - start);
  return table;
}

}  // namespace

std::vector<SchemaTable> ReadSchemaListing(std::string_view listing) {
  std::vector<SchemaTable> tables;
  bool inTables = false;
  while (!listing.empty()) {
    size_t end = listing.find('\n');
    std::string_view line = listing.substr(0, end);
    // A last line without a newline consumes the whole rest, which ends the loop.
    listing.remove_prefix(end == std::string_view::npos ? listing.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!inTables) {
      inTables = line == "======";  // the underline of "Tables"
      continue;
    }
    if (line.empty()) continue;
    if (line[0] != ' ') {
      if (auto table = TableHeading(line)) tables.push_back(std::move(*table));
      continue;
    }
    // Details that come before the first recognised heading have no table to belong to.
    if (tables.empty()) continue;
    SchemaTable& table = tables.back();
    if (StartsWith(line, kPrimaryKey)) {
      table.primaryKey = Inside(line, kPrimaryKey);
    } else if (StartsWith(line, kForeignKey)) {
      std::string_view rest = line.substr(kForeignKey.size());
      size_t at = rest.rfind(kReferences);
      if (at != std::string_view::npos) {
        table.foreignKeys.push_back(
            {std::string(rest.substr(0, at)), std::string(rest.substr(at + kReferences.size()))});
      }
    } else if (StartsWith(line, kIndex)) {
      table.indexes.push_back(Inside(line, kIndex));
    }
  }
  return tables;
}

std::vector<std::string> KeyColumnLists(const SchemaTable& table) {
  std::vector<std::string> lists;
  auto add = [&](const std::string& columns) {
    if (columns.empty()) return;
    auto same = [&](const std::string& other) { return SameWord(other, columns); };
    // Comparing without case makes primary key ID, foreign key CITY and index id yield just ID and
    // CITY.
    if (std::none_of(lists.begin(), lists.end(), same)) lists.push_back(columns);
  };
  add(table.primaryKey);
  for (const SchemaForeignKey& key : table.foreignKeys) add(key.columns);
  for (const std::string& index : table.indexes) add(index);
  return lists;
}

// The pointer refers into the caller's vector and is valid while that vector lives unchanged.
const SchemaTable* FindTable(const std::vector<SchemaTable>& tables, std::string_view name) {
  for (const SchemaTable& table : tables) {
    if (SameWord(table.name, name)) return &table;
  }
  return nullptr;
}

}  // namespace k8db_shell
