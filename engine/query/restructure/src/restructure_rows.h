// The new files of a table being brought in line with its catalog definition, filled row by
// row: the data file under its temporary name with its memo file, and the binary data file when
// the table has AutoKey or Binary columns. No index file is open, so appending touches none.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "storage/binary_file.h"
#include "storage/dbf_table.h"

namespace k8::query {

// Whether the table keeps a binary data file (it has an AutoKey or a Binary column).
bool HasBinaryDataFile(const catalog::TableDefinition& table);

class NewTableRows {
 public:
  NewTableRows(Session& session, const catalog::TableDefinition& table,
               std::string_view dataFile);
  ~NewTableRows();
  NewTableRows(const NewTableRows&) = delete;
  NewTableRows& operator=(const NewTableRows&) = delete;

  // Opens the data file and reads the binary data file's header; AutoKey values continue
  // after autoKeyCounter.
  bool Open(uint32_t autoKeyCounter);
  // A blank row buffer.
  bool StartRow();
  // A converted value: Binary data goes to the binary data file and Memo text to the memo file
  // (nothing for an empty value); any other is stored in the field as the data file aligns it. A
  // number wider than a Numeric or AutoKey field fails with "Data is too wide to fit in column.".
  bool Store(const catalog::Column& column, std::string_view value);
  // A column without a source: its default value (a Binary column stays empty), or for an
  // AutoKey column the table's next value.
  bool StoreDefault(const catalog::Column& column);
  // Appends the row buffer.
  bool AddRow();
  // Writes the AutoKey counter into the binary data file's header and closes the data file.
  bool Finish();

 private:
  Session& session_;
  const catalog::TableDefinition& table_;
  std::string dataFilePath_;
  std::unique_ptr<DbfTable> file_;
  std::optional<BinaryFile> binary_;
};

}  // namespace k8::query
