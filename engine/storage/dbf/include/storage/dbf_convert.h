// ConvertOldTable: reading a table file of the engine's older format (layout in
// storage/dbf_convert_format.h) and handing its live records, one by one, to the receiver that
// stores them in the table's new dBase files. The receiver (the table layer) converts each value
// to the new column's type; this layer only reads the file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace k8 {

using platform::HANDLE16;

struct OldTableColumn {
  int16_t type = 0;  // old_table::kCharacter .. kAutoKey
  std::string name;
  int32_t id = 0;
  std::string defaultValue;  // empty for AutoKey columns
  uint16_t width = 0;        // bytes in a record (8 for a Date column)
  uint16_t decimals = 0;
};

struct OldTableLayout {
  uint32_t lastAutoKey = 0;
  std::vector<OldTableColumn> columns;
};

// Receives an old-format table. Each call answers false to stop the conversion (after adding
// its messages).
class OldTableRows {
 public:
  virtual ~OldTableRows() = default;
  // The columns and the last automatic key value, before the first record.
  virtual bool Begin(const OldTableLayout& layout) = 0;
  // One live record: the text of every column in definition order, ended at its first zero byte
  // and without trailing blanks.
  virtual bool AddRow(const std::vector<std::string>& values) = 0;
  // After the last record.
  virtual bool Finish() = 0;
};

// Reads oldFileName and hands its layout and live records (those not marked "*") to rows, in
// file order. The file is only read. On failure the messages are in the user's warnings text:
// "Table file "<name>" is missing.", "Seek Error reading file.", "File read error." (any short
// read), "Invalid column type.", or the receiver's.
bool ConvertOldTable(HANDLE16 user, std::string_view oldFileName, OldTableRows& rows);

}  // namespace k8
