/*
 * Reads, measures and replaces the text behind a memo field of a table. The field itself holds a
 * block number as text, and the text passes through the line list of the table's memo object. Each
 * operation therefore overwrites the lines an earlier one left there.
 */
#include "storage/memo_table.h"

#include <algorithm>
#include <string>

#include "frame/warnings.h"
#include "storage/memo_file.h"
#include "storage/number_text.h"

namespace k8 {
namespace {

constexpr size_t kColumnNameLimit = 10;

// Longer names are cut, so they find a field by their first ten characters.
std::string_view ColumnName(std::string_view column) {
  return column.substr(0, std::min(column.size(), kColumnNameLimit));
}

// Text that is no number, is negative or exceeds 32 bits gives 0, which ReadMemo takes as no memo.
uint32_t MemoBlockOf(std::string_view fieldText) {
  int64_t value = 0;
  if (!ReadIntegerText(fieldText, &value) || value < 0 || value > UINT32_MAX) return 0;
  return static_cast<uint32_t>(value);
}

// The memo field of column, or nullptr after the table's damaged-database report.
const FieldDescriptor* MemoField(DbfTable& table, std::string_view column, uint16_t location) {
  const FieldDescriptor* field = table.FindField(ColumnName(column));
  if (field == nullptr) {
    table.Error(memo_error::kFieldNotFound, location);
    return nullptr;
  }
  if (field->type != 'M') {
    table.Error(memo_error::kNotMemoField, location);
    return nullptr;
  }
  return field;
}

// Also nullptr when the table's memo is not a MemoFile.
MemoFile* MemoOf(DbfTable& table) {
  MemoFile* memo = dynamic_cast<MemoFile*>(table.memo());
  if (memo == nullptr) AddMessage(table.userHandle(), FileErrorMessage(file_error::kFileNotOpen));
  return memo;
}

// Reads the memo of column's field into the memo's line list.
MemoFile* ReadFieldMemo(DbfTable& table, std::string_view column) {
  table.ClearError();
  const FieldDescriptor* field = MemoField(table, column, memo_error::kAtReadField);
  if (field == nullptr) return nullptr;
  MemoFile* memo = MemoOf(table);
  if (memo == nullptr) return nullptr;
  memo->ReadMemo(MemoBlockOf(table.FieldGet(field->number)));
  // A failed read leaves its error in the memo object, not in the table.
  return memo->error() == file_error::kOk ? memo : nullptr;
}

}  // namespace

bool GetMemo(DbfTable& table, std::string_view column, std::string* text) {
  MemoFile* memo = ReadFieldMemo(table, column);
  if (memo == nullptr) return false;
  if (text != nullptr) *text = memo->lines().JoinedText();
  return true;
}

// The length in bytes of what GetMemo would return, found without joining the lines.
bool MemoLength(DbfTable& table, std::string_view column, uint32_t* length) {
  MemoFile* memo = ReadFieldMemo(table, column);
  if (memo == nullptr) return false;
  if (length != nullptr) *length = static_cast<uint32_t>(memo->lines().TextLength());
  return true;
}

bool PutMemo(DbfTable& table, std::string_view column, std::string_view text) {
  table.ClearError();
  const FieldDescriptor* field = MemoField(table, column, memo_error::kAtWriteField);
  if (field == nullptr) return false;
  MemoFile* memo = MemoOf(table);
  if (memo == nullptr) return false;
  memo->ClearLines();
  // Index -1 appends, which keeps the pieces in order. Empty text adds no line, so WriteMemo
  // returns 0 and the field ends up without a memo.
  for (size_t at = 0; at < text.size(); at += kMemoPieceLength) {
    memo->PutLine(-1, text.substr(at, kMemoPieceLength));
  }
  uint32_t oldBlock = MemoBlockOf(table.FieldGet(field->number));
  // Another writer of the table must not take the same free blocks meanwhile.
  if (!table.BeginMemoWrite()) return false;
  uint32_t newBlock = memo->WriteMemo(oldBlock);
  // Comes before the error check so that a failed write also ends what BeginMemoWrite began.
  table.EndMemoWrite();
  if (memo->error() != file_error::kOk) return false;
  // A memo rewritten at its old block leaves the field untouched.
  if (newBlock != oldBlock) table.FieldPut(field->number, std::to_string(newBlock));
  return table.error() == file_error::kOk;
}

}  // namespace k8
