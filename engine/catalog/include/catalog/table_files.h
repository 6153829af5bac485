// Where a table's files live and the key expression of its index files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/table_definition.h"

namespace k8::catalog {

// A table file name with ".DBF" added when it has no extension ("LIST" -> "LIST.DBF").
std::string WithDataFileExtension(std::string_view fileName);
// The table's data file name, with its extension.
std::string DataFileName(const TableDefinition& table);
// The table file name without its extension ("LIST.DBF" -> "LIST").
std::string DataFileBaseName(const TableDefinition& table);
// Table path, else the catalog's directory; then the data file name.
std::string DataFilePath(const TableDefinition& table);

// Index path, else table path, else the catalog's directory; then the index name, the number in
// three digits and ".NTX" for the NTX index format (0x0200 in the format word), else ".NDX".
// `formatWord` chooses the extension (restructuring deletes files of an older definition).
std::string IndexFilePath(const TableDefinition& table, int number, uint16_t formatWord);
inline std::string IndexFilePath(const TableDefinition& table, int number) {
  return IndexFilePath(table, number, table.format);
}

// The key expression of an index: per column, in order, joined with "+": Character and Logical
// the first 10 characters of the name; Numeric and AutoKey "STR(name)"; Date "DTOC(name)".
struct KeyExpression {
  std::string text;
  const char* error = nullptr;  // the message when the index cannot have a key expression
  bool ok() const { return error == nullptr; }
};
KeyExpression IndexKeyExpression(const Index& index);

}  // namespace k8::catalog
