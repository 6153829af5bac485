/*
 * Builds file names, file paths and dBase key expressions from table and index definitions. The
 * path functions join a chosen directory to a name as plain text, so the directory must already
 * end in its separator. Data file names go through one extension rule, which leaves a name
 * containing a dot unchanged. Key expressions report failure in the result's error field, which
 * callers must check before using the text.
 */
#include "catalog/table_files.h"

#include <cstdio>

#include "catalog/catalog.h"

namespace k8::catalog {
namespace {

constexpr size_t kKeyNameLength = 10;    // dBase field names
constexpr size_t kMaxKeyExpression = 256;  // the expression and its terminator fit 256 bytes

}  // namespace

std::string WithDataFileExtension(std::string_view fileName) {
  std::string name(fileName);
  if (name.find('.') == std::string::npos) name += ".DBF";
  return name;
}

std::string DataFileName(const TableDefinition& table) {
  return WithDataFileExtension(table.fileName);
}

std::string DataFileBaseName(const TableDefinition& table) {
  return table.fileName.substr(0, table.fileName.find('.'));
}

std::string DataFilePath(const TableDefinition& table) {
  const std::string& directory = !table.tablePath.empty() ? table.tablePath
                                                          : table.catalog->directory;
  return directory + DataFileName(table);
}

std::string IndexFilePath(const TableDefinition& table, int number, uint16_t formatWord) {
  const std::string& directory = !table.indexPath.empty()   ? table.indexPath
                                 : !table.tablePath.empty() ? table.tablePath
                                                            : table.catalog->directory;
  char digits[16];
  // Three digits are a minimum width: index name CUST with number 7 gives CUST007, while number
  // 1000 keeps all four digits.
  std::snprintf(digits, sizeof digits, "%03d", number);
  const char* extension = IndexFormatOf(formatWord) == kIndexFormatNtx ? ".NTX" : ".NDX";
  return directory + table.indexName + digits + extension;
}

KeyExpression IndexKeyExpression(const Index& index) {
  KeyExpression key;
  for (const Column* column : index.columns) {
    const std::string name = column->Name().substr(0, kKeyNameLength);
    std::string part;
    switch (column->Type()) {
      case ColumnType::kCharacter:
      case ColumnType::kLogical:
        part = name;
        break;
      case ColumnType::kNumeric:
      case ColumnType::kAutoKey:
        // STR and DTOC yield text, so mixed column types can be joined with "+": NAME, QTY and DUE
        // become NAME+STR(QTY)+DTOC(DUE).
        part = "STR(" + name + ")";
        break;
      case ColumnType::kDate:
        part = "DTOC(" + name + ")";
        break;
      case ColumnType::kMemo:
        key.error = "Memo columns cannot be used in index expressions.";
        return key;
      case ColumnType::kBinary:
        key.error = "Binary columns cannot be used in index expressions.";
        return key;
      default:
        key.error = "Unsupported column type used in index expression.";
        return key;
    }
    // The extra 1 counts the joining "+". Fifteen date columns with ten-character names take
    // 15*16+14 = 254 characters and fit; a sixteenth gives 254+16+1 = 271 and is refused.
    if (key.text.size() + part.size() + 1 >= kMaxKeyExpression) {
      key.error = "Index expression too long.";
      return key;
    }
    if (!key.text.empty()) key.text += "+";
    key.text += part;
  }
  return key;
}

}  // namespace k8::catalog
