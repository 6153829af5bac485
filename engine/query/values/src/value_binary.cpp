// Binary columns and AutoKey values: both live in the table's binary-data file.
#include <cstring>

#include "frame/warnings.h"
#include "query/table_cursor.h"
#include "query/table_fields.h"
#include "query/value_access.h"
#include "storage/number_text.h"
#include "storage/table_file.h"
#include "query/table_failures.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

BinaryFile* BinaryFileOf(Session& session, const ColumnBinding& binding) {
  BinaryFile* file = binding.baseCursor ? binding.baseCursor->binaryFile() : nullptr;
  if (file == nullptr || binding.baseCursor->dataFile() == nullptr) {
    InternalFailure(session, failure::kMoveWithoutDataFile);
    return nullptr;
  }
  return file;
}

bool IsBinaryColumn(Session& session, const catalog::Column& column, const char* refusal) {
  if (column.Type() == ColumnType::kBinary) return true;
  AddMessage(session, refusal);
  return false;
}

// The reference in the column's field; nullopt for an empty field (or no current row).
std::optional<BinaryReference> FieldReference(const ColumnBinding& binding) {
  if (binding.baseCursor->noCurrentRow()) return std::nullopt;
  return BinaryReference::Decode(
      binding.baseCursor->dataFile()->FieldGet(FieldNameOf(*binding.column)));
}

// Internal failure n with the column's name, a quotation mark and a full stop after it.
void BinaryFailure(Session& session, int number, const catalog::Column& column) {
  InternalFailure(session, number);
  AppendToMessage(session, column.Name() + "\".");
}

constexpr const char* kNotBinaryForGet =
    "Cannot get binary data from a column that is not a binary column.";

}  // namespace

bool ReadBinary(Session& session, const ColumnBinding& binding, std::vector<uint8_t>* data) {
  const catalog::Column& column = *binding.column;
  if (!IsBinaryColumn(session, column, kNotBinaryForGet)) return false;
  BinaryFile* file = BinaryFileOf(session, binding);
  if (file == nullptr) return false;
  const std::optional<BinaryReference> reference = FieldReference(binding);
  if (!reference) {
    AddMessage(session, "The column " + InQuotes(column.Name()) +
                            " does not contain binary data - column is empty.");
    return false;
  }
  if (!file->ReadData(*reference, data)) {
    BinaryFailure(session, failure::kBinaryRead, column);
    return false;
  }
  return true;
}

bool ReadBinaryLength(Session& session, const ColumnBinding& binding, int32_t* length) {
  const catalog::Column& column = *binding.column;
  if (!IsBinaryColumn(session, column, kNotBinaryForGet)) return false;
  if (BinaryFileOf(session, binding) == nullptr) return false;
  const std::optional<BinaryReference> reference = FieldReference(binding);
  *length = reference ? static_cast<int32_t>(reference->length) : 0;
  return true;
}

bool PutBinary(Session& session, ColumnBinding& binding, const void* data, int32_t length) {
  const catalog::Column& column = *binding.column;
  if (!IsBinaryColumn(session, column,
                      "Cannot put binary data into a column that is not a binary column.")) {
    return false;
  }
  BinaryFile* file = BinaryFileOf(session, binding);
  if (file == nullptr) return false;
  // A negative length, or data missing for a positive one, cannot be written.
  BinaryReference reference;
  if (length < 0 || (length > 0 && data == nullptr) ||
      !file->AddData(data, static_cast<uint32_t>(length), &reference)) {
    BinaryFailure(session, failure::kBinaryWrite, column);
    return false;
  }
  DbfTable& table = *binding.baseCursor->dataFile();
  table.ClearError();
  table.FieldPut(FieldNameOf(column), reference.Encode());
  if (table.error() != 0) return false;
  binding.unset = false;
  return true;
}

bool GenerateAutoKey(Session& session, ColumnBinding& binding) {
  const catalog::Column& column = *binding.column;
  BinaryFile* file = BinaryFileOf(session, binding);
  if (file == nullptr) return false;
  // Other users may have given out keys since the counter was read; the caller holds the new
  // row's record number, so no one else takes one until this row is stored.
  if (IsNetworkSession(session) && !file->ReadHeader()) return false;
  const uint32_t value = file->TakeNextAutoKey();
  // A counter wider than the column would be stored cut to its last digits.
  if (FormatFixed(value, 0, 0).size() > static_cast<size_t>(column.DisplayWidth())) {
    AddMessage(session, "AutoKey value is too wide to fit in column.");
    return false;
  }
  if (!PutNumber(*binding.baseCursor->dataFile(), FieldNameOf(column), value)) return false;
  binding.unset = false;
  return true;
}

bool WriteAutoKeyCounters(Session&, const std::vector<TableCursor*>& autoKeyTables) {
  for (TableCursor* cursor : autoKeyTables) {
    if (cursor->binaryFile() == nullptr || !cursor->binaryFile()->WriteHeader()) return false;
  }
  return true;
}

}  // namespace k8::query
