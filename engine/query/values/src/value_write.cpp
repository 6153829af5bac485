// Putting values into the columns of the row buffer.
#include "frame/dates.h"
#include "frame/warnings.h"
#include "query/table_cursor.h"
#include "query/table_fields.h"
#include "query/value_access.h"
#include "storage/number_text.h"
#include "storage/table_file.h"
#include "query/table_failures.h"
#include "query/value_memo.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

// Null means that the internal failure has been reported, so the put routines return false without
// a message of their own.
DbfTable* DataFileOf(Session& session, const ColumnBinding& binding) {
  DbfTable* file = binding.baseCursor ? binding.baseCursor->dataFile() : nullptr;
  if (file == nullptr) InternalFailure(session, failure::kMoveWithoutDataFile);
  return file;
}

// Returns false in every case, so that a put can return the refusal directly.
bool AutoKeyRefusal(Session& session, const catalog::Column& column) {
  AddMessage(session, "Column " + InQuotes(column.Name()) +
                          " is an auto key column and will derive its value automatically.");
  return false;
}

// A number the field cannot hold whole would be stored cut to its last characters.
bool FitsNumericField(Session& session, const catalog::Column& column, std::string_view text) {
  // Blanks around the number are not counted: " 12.50 " needs a width of 5.
  if (TrimSpaces(text).size() <= static_cast<size_t>(column.DisplayWidth())) return true;
  AddMessage(session, "Data is too wide to fit in column.");
  return false;
}

// A text as the data file stores it for the column's type (a Memo column's into the memo file).
bool StoreText(Session& session, DbfTable& file, const catalog::Column& column,
               std::string_view text) {
  // Memo texts leave before the width test, which applies to numeric columns only.
  if (column.Type() == ColumnType::kMemo) return WriteMemoText(session, file, column, text);
  if (column.Type() == ColumnType::kNumeric && !FitsNumericField(session, column, text)) {
    return false;
  }
  // The k8:: prefix picks the storage routine that takes a field name, not the PutText of this
  // namespace defined below.
  return k8::PutText(file, FieldNameOf(column), text);
}

}  // namespace

// Takes text for columns other than date and auto key. A numeric column gets the text as given,
// checked for width but not for being a number.
bool PutText(Session& session, ColumnBinding& binding, std::string_view text) {
  const catalog::Column& column = *binding.column;
  if (column.Type() == ColumnType::kDate) {
    AddMessage(session, "Cannot use \"PutText\" in a date column - use \"PutDate\".");
    return false;
  }
  if (column.Type() == ColumnType::kAutoKey) return AutoKeyRefusal(session, column);
  DbfTable* file = DataFileOf(session, binding);
  if (file == nullptr) return false;
  // An empty text stores the default and leaves the column unset: adding fills it again.
  const bool empty = text.empty();
  // A default goes through the same checks as a given text, so one too wide for a numeric column
  // fails the put. The unset mark changes only after the store has succeeded.
  if (!StoreText(session, *file, column, empty ? std::string_view(column.DefaultValue()) : text)) {
    return false;
  }
  binding.unset = empty;
  return true;
}

// Takes a date in the session's default format, converts it to the stored form and leaves the
// writing and the unset mark to PutStoredDate.
bool PutDate(Session& session, ColumnBinding& binding, std::string_view text) {
  const catalog::Column& column = *binding.column;
  if (column.Type() != ColumnType::kDate) {
    AddMessage(session, "Can only use \"PutDate\" on date columns.");
    return false;
  }
  // An empty date takes the default, itself in the default date format; an empty default is
  // the empty date.
  const std::string_view given = text.empty() ? std::string_view(column.DefaultValue()) : text;
  if (given.empty()) return PutStoredDate(session, binding, "");
  const DateResult date = ReadDefaultDate(session, given);
  return date.ok && PutStoredDate(session, binding, date.value);
}

// Takes a date already in stored form. The type is tested here again because callers also come
// directly, not only through PutDate.
bool PutStoredDate(Session& session, ColumnBinding& binding, std::string_view storedDate) {
  const catalog::Column& column = *binding.column;
  if (column.Type() != ColumnType::kDate) {
    AddMessage(session, "Can only use \"PutDate\" on date columns.");
    return false;
  }
  DbfTable* file = DataFileOf(session, binding);
  if (file == nullptr) return false;
  // The empty date is written as an empty text; k8::PutDate gets only dates that have characters.
  const bool stored = storedDate.empty() ? k8::PutText(*file, FieldNameOf(column), "")
                                         : k8::PutDate(*file, FieldNameOf(column), storedDate);
  if (!stored) return false;
  // Even an empty date counts as a given value, unlike an empty text in PutText.
  binding.unset = false;
  return true;
}

bool PutLogical(Session& session, ColumnBinding& binding, int16_t value) {
  const catalog::Column& column = *binding.column;
  if (column.Type() != ColumnType::kLogical) {
    AddMessage(session, "Cannot put a logical value into a column that is not a logical column.");
    return false;
  }
  // A value of 256 has a low byte of 0 and so stores false, while 1 or 257 stores true.
  DbfTable* file = DataFileOf(session, binding);
  if (file == nullptr) return false;
  // Only the low byte decides.
  if (!k8::PutLogical(*file, FieldNameOf(column), (value & 0xFF) != 0)) return false;
  binding.unset = false;
  return true;
}

bool PutReal(Session& session, ColumnBinding& binding, double value) {
  const catalog::Column& column = *binding.column;
  if (column.Type() == ColumnType::kAutoKey) return AutoKeyRefusal(session, column);
  if (column.Type() != ColumnType::kNumeric) {
    AddMessage(session, "Cannot put a numeric value into a column that is not a numeric column.");
    return false;
  }
  DbfTable* file = DataFileOf(session, binding);
  if (file == nullptr) return false;
  // The number is formatted here only to measure it. With a width of 6 and 2 decimals, 123.4
  // becomes "123.40" and fits, but 1234.5 becomes "1234.50", 7 characters, and is refused before
  // the field is touched.
  if (!FitsNumericField(session, column,
                        FormatFixed(value, column.DisplayWidth(), column.Decimals()))) {
    return false;
  }
  if (!PutNumber(*file, FieldNameOf(column), value)) return false;
  binding.unset = false;
  return true;
}

// Puts the default back and marks the column unset. Auto key and binary columns are left as they
// are, with their unset mark unchanged, and still count as success.
bool ClearColumn(Session& session, ColumnBinding& binding) {
  const catalog::Column& column = *binding.column;
  if (column.Type() == ColumnType::kAutoKey || column.Type() == ColumnType::kBinary) return true;
  DbfTable* file = DataFileOf(session, binding);
  if (file == nullptr || !StoreText(session, *file, column, column.DefaultValue())) return false;
  binding.unset = true;
  return true;
}

// Puts back what SaveFieldValue took. It works on the data file and not on a binding, so no unset
// mark changes.
bool RestoreFieldValue(Session& session, DbfTable& dataFile, const catalog::Column& column,
                       const std::string& value) {
  if (column.Type() == ColumnType::kBinary) {
    // FieldPut's outcome is read from error(), so an older error has to be cleared first.
    dataFile.ClearError();
    dataFile.FieldPut(FieldNameOf(column), value);
    return dataFile.error() == 0;
  }
  if (column.Type() == ColumnType::kMemo) return WriteMemoText(session, dataFile, column, value);
  return k8::PutText(dataFile, FieldNameOf(column), value);
}

}  // namespace k8::query
