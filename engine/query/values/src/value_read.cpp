// Reading column values of the current row.
#include <algorithm>
#include <cmath>
#include <limits>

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

// A date longer than this is cut by StoredDateOfDisplay; the stored form is year, month and day
// without separators.
constexpr size_t kStoredDateLength = 8;
constexpr const char* kEmptyStoredDate = "00000000";
// The limits are doubles so that ReadLong can compare both a parsed default and a field's number
// with them; a double holds every 32-bit integer exactly, so the bounds themselves are not
// rounded.
constexpr double kLongMax = std::numeric_limits<int32_t>::max();
constexpr double kLongMin = std::numeric_limits<int32_t>::min();

// A binding without a base cursor counts as having no current row, so the readers below answer
// with the column's default instead of reporting a failure.
bool HasCurrentRow(const ColumnBinding& binding) {
  return binding.baseCursor != nullptr && !binding.baseCursor->noCurrentRow();
}

// The data file of a column whose cursor has a current row.
DbfTable* DataFileOf(Session& session, const ColumnBinding& binding) {
  DbfTable* file = binding.baseCursor ? binding.baseCursor->dataFile() : nullptr;
  if (file == nullptr) InternalFailure(session, failure::kMoveWithoutDataFile);
  return file;
}

// A date field's display text back in the stored form: the first two "/" dropped, 8
// characters, and the empty date for "00000000".
std::string StoredDateOfDisplay(std::string_view shown) {
  // "2024/03/15" loses both slashes and gives "20240315"; a third slash would be kept as a
  // character. A display of blanks around the two slashes gives eight blanks, not an empty text,
  // which is why ReadDate trims the result before testing it.
  std::string stored;
  int slashes = 0;
  for (char c : shown) {
    if (c == '/' && slashes < 2) {
      ++slashes;
      continue;
    }
    stored += c;
  }
  if (stored.size() > kStoredDateLength) stored.resize(kStoredDateLength);
  return stored == kEmptyStoredDate ? std::string() : stored;
}

// Returns false in every case, so a reader can add the message and fail in one statement.
bool DefaultNumberMessage(Session& session, const catalog::Column& column) {
  AddMessage(session, "The column default value " + InQuotes(column.DefaultValue()) +
                          " is not a valid numeric value.");
  return false;
}

// The number field of a column; false for a field that is not numeric (the data file has
// shown its damage box). A numeric field the cursor knows is read by its number.
bool ReadNumberField(TableCursor& cursor, DbfTable& file, const catalog::Column& column,
                     double* value) {
  // The lookup gives the field's number and type, which spares the read by name below.
  const FieldDescriptor* field = cursor.FieldOf(column);
  if (field != nullptr && field->type == 'N') {
    // The error is cleared first because the result is taken from error() after the read; an error
    // left by an earlier call would otherwise fail a good read.
    file.ClearError();
    *value = file.NumberGet(field->number);
    return file.error() == file_error::kOk;
  }
  // Reached only when the cursor has no such field or the field is not of type N, so the result is
  // false whatever is read. The call is made for what the data file reports, and the value must
  // not be used.
  const bool read = GetNumber(file, FieldNameOf(column), value);
  return read && field != nullptr && field->type == 'N';
}

}  // namespace

// Accepts blanks around an optional sign and 1 to 18 digits, nothing else: "-42" gives -42, while
// "4.0", "+" and an empty text are refused. The value is written only on success.
bool ReadWholeNumber(std::string_view text, long long* value) {
  text = TrimSpaces(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Eighteen digits stay below the limit of a long long (about 9.2 * 10^18), so the multiplication
  // below cannot overflow. Leading zeros count towards the 18. A sign with nothing after it is
  // caught here too.
  if (text.empty() || text.size() > 18) return false;
  long long result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = negative ? -result : result;
  return true;
}

// A missing name is looked up as an empty one. Null means the message has already been added, so
// callers only have to stop.
ColumnBinding* BindingForValue(Session& session, TableInstance& instance,
                               const catalog::TextArg& name) {
  const std::string_view text = name.value_or(std::string_view());
  ColumnBinding* binding = FindBinding(session, instance, text);
  if (binding == nullptr) {
    AddMessage(session, "Column " + InQuotes(text) + " does not exist in the table.");
  }
  return binding;
}

// BindingAt answers null for a position it has no column for; as in BindingForValue, the message
// is added here and the caller only tests for null.
ColumnBinding* BindingForPosition(Session& session, TableInstance& instance, int position) {
  ColumnBinding* binding = BindingAt(instance, position);
  if (binding == nullptr) AddMessage(session, "Column position is out of range.");
  return binding;
}

// Works on the data file alone and does not look at the cursor, so the caller has to make sure the
// row buffer holds the wanted row. ReadValueText tests for a current row first. Dates come back in
// stored form, other types as the storage layer gives them.
bool ReadFieldValueText(Session& session, DbfTable& dataFile, const catalog::Column& column,
                        std::string* text) {
  switch (column.Type()) {
    case ColumnType::kMemo:
      return ReadMemoText(session, dataFile, column, text);
    case ColumnType::kDate: {
      std::string shown;
      if (!GetText(dataFile, FieldNameOf(column), &shown)) return false;
      *text = StoredDateOfDisplay(shown);
      return true;
    }
    default:
      return GetText(dataFile, FieldNameOf(column), text);
  }
}

// With no current row the column's default stands in for the field, and that is a success. The
// text is cut to the display width, except for memo and date columns.
bool ReadValueText(Session& session, const ColumnBinding& binding, std::string* text) {
  const catalog::Column& column = *binding.column;
  if (!HasCurrentRow(binding)) {
    *text = column.DefaultValue();
  } else {
    DbfTable* file = DataFileOf(session, binding);
    if (file == nullptr || !ReadFieldValueText(session, *file, column, text)) return false;
  }
  // Never longer than ReadTextLength answers: callers size their buffers by it (a default
  // value from a damaged catalog may be longer than its column). A date's stored text is the
  // form the date calls format from.
  const auto width = static_cast<size_t>(std::max<int>(column.DisplayWidth(), 0));
  // A memo has no fixed width to be cut to, and the width of a date column belongs to its
  // displayed form, not to the stored text held here.
  const bool sized = column.Type() != ColumnType::kMemo && column.Type() != ColumnType::kDate;
  if (sized && text->size() > width) text->resize(width);
  return true;
}

// Tries to answer without filling the scratch string and falls back on ReadValueText. The view may
// point into scratch, so the caller must keep scratch alive and unchanged while using it, and must
// not expect scratch to hold the value.
bool ReadValueView(Session& session, const ColumnBinding& binding, std::string* scratch,
                   std::string_view* text) {
  const catalog::Column& column = *binding.column;
  // Memo and date texts need the conversions of ReadFieldValueText, so they cannot be shown
  // straight from the field.
  const bool plain = column.Type() != ColumnType::kMemo && column.Type() != ColumnType::kDate;
  if (plain && HasCurrentRow(binding)) {
    TableCursor& cursor = *binding.baseCursor;
    DbfTable* file = cursor.dataFile();
    const FieldDescriptor* field = file != nullptr ? cursor.FieldOf(column) : nullptr;
    if (field != nullptr && file->PlainDisplayText(*field, text)) {
      file->ClearError();
      // The same cut as in ReadValueText, so both paths give the same text for a value wider than
      // its column.
      const auto width = static_cast<size_t>(std::max<int>(column.DisplayWidth(), 0));
      if (text->size() > width) *text = text->substr(0, width);
      return true;
    }
  }
  if (!ReadValueText(session, binding, scratch)) return false;
  *text = *scratch;
  return true;
}

// A field's number is rounded to the nearest whole number, halves away from zero: 2.5 gives 3 and
// -2.5 gives -3. A default is stricter and must be written as a whole number. There is no test of
// the column type here; ReadNumberField refuses fields that are not numeric.
bool ReadLong(Session& session, const ColumnBinding& binding, int32_t* value) {
  const catalog::Column& column = *binding.column;
  if (!HasCurrentRow(binding)) {
    long long number = 0;
    // No default at all reads as 0; the empty text would be refused by ReadWholeNumber.
    if (column.DefaultValue().empty()) {
      *value = 0;
      return true;
    }
    if (!ReadWholeNumber(column.DefaultValue(), &number) || number > kLongMax ||
        number < kLongMin) {
      return DefaultNumberMessage(session, column);
    }
    *value = static_cast<int32_t>(number);
    return true;
  }
  DbfTable* file = DataFileOf(session, binding);
  double number = 0.0;
  if (file == nullptr || !ReadNumberField(*binding.baseCursor, *file, column, &number)) {
    return false;
  }
  // A value below the range cannot be a long either.
  if (number > kLongMax || number < kLongMin) {
    // The range is tested before rounding, so 2147483647.4 is refused although it would round to a
    // valid long. The test also keeps the conversion below within 32 bits.
    AddMessage(session, "Value in column is larger than a long integer.");
    return false;
  }
  *value = static_cast<int32_t>(std::llround(number));
  return true;
}

// The column type is tested only when there is a current row; without one, a default that reads as
// a number is accepted for a column of any type.
bool ReadReal(Session& session, const ColumnBinding& binding, double* value) {
  const catalog::Column& column = *binding.column;
  if (!HasCurrentRow(binding)) {
    // Blanks are trimmed before the empty test, so a default of blanks only reads as 0.
    const std::string_view text = TrimSpaces(column.DefaultValue());
    double number = 0.0;
    if (!text.empty() && !ReadNumberText(text, &number)) return DefaultNumberMessage(session, column);
    *value = number;
    return true;
  }
  if (column.Type() != ColumnType::kNumeric && column.Type() != ColumnType::kAutoKey) {
    AddMessage(session, "Cannot get a real number from a column that is not of a numeric type.");
    return false;
  }
  DbfTable* file = DataFileOf(session, binding);
  return file != nullptr && ReadNumberField(*binding.baseCursor, *file, column, value);
}

// A null format means the session's default date format. An empty date is returned as an empty
// text and is a success.
bool ReadDate(Session& session, const ColumnBinding& binding, const std::string* format,
              std::string* text) {
  const catalog::Column& column = *binding.column;
  if (column.Type() != ColumnType::kDate) {
    AddMessage(session, "Cannot get a date from a column that is not of date type.");
    return false;
  }
  std::string stored;
  if (!ReadValueText(session, binding, &stored)) {
    AddMessage(session, "Error getting date from column.");
    return false;
  }
  // A blank date field arrives as blanks; trimming makes it empty, so it is not handed to
  // FormatDate.
  stored = std::string(TrimTrailingSpaces(stored));
  // The stored form already is YYYYMMDD, so that default format needs no conversion. A format
  // given by the caller goes through FormatDate even when it is the same.
  if (stored.empty() || (format == nullptr && session.defaultDateFormat == "YYYYMMDD")) {
    *text = std::move(stored);
    return true;
  }
  const DateResult formatted =
      FormatDate(stored, format != nullptr ? *format : session.defaultDateFormat);
  if (!formatted.ok) {
    AddMessage(session, "Date " + InQuotes(stored) + " in column " + InQuotes(column.Name()) +
                            " could not be formatted to the default date format.");
    return false;
  }
  *text = formatted.value;
  return true;
}

bool ReadLogical(Session& session, const ColumnBinding& binding, bool* value) {
  const catalog::Column& column = *binding.column;
  if (column.Type() != ColumnType::kLogical) {
    AddMessage(session,
               "Attempt to get a logical value from a column that is not a logical column.");
    return false;
  }
  if (!HasCurrentRow(binding)) {
    // Only the first character counts: "Yes" and "true" are true, while "1", an empty default or
    // one starting with a blank is false.
    const std::string& text = column.DefaultValue();
    *value = !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
    return true;
  }
  DbfTable* file = DataFileOf(session, binding);
  return file != nullptr && GetLogical(*file, FieldNameOf(column), value);
}

// The length is answered in 16 bits, so a memo of 70000 characters is reported as 65535. Other
// columns answer their display width, whatever the row holds.
bool ReadTextLength(Session& session, const ColumnBinding& binding, uint16_t* length) {
  const catalog::Column& column = *binding.column;
  if (column.Type() != ColumnType::kMemo) {
    *length = static_cast<uint16_t>(column.DisplayWidth());
    return true;
  }
  uint32_t memoLength = 0;
  if (!HasCurrentRow(binding)) {
    memoLength = static_cast<uint32_t>(column.DefaultValue().size());
  } else {
    DbfTable* file = DataFileOf(session, binding);
    if (file == nullptr || !MemoTextLength(session, *file, column, &memoLength)) return false;
  }
  *length = static_cast<uint16_t>(std::min<uint32_t>(memoLength, UINT16_MAX));
  return true;
}

// Takes a field's value in the form that RestoreFieldValue puts back; the two have to treat each
// column type alike.
bool SaveFieldValue(Session& session, DbfTable& dataFile, const catalog::Column& column,
                    std::string* value) {
  // For a binary column the field holds only a reference into the binary file, so the reference is
  // saved as raw field text and the data itself is not read.
  if (column.Type() == ColumnType::kBinary) {
    *value = dataFile.FieldGet(FieldNameOf(column));
    return true;
  }
  return ReadFieldValueText(session, dataFile, column, value);
}

}  // namespace k8::query
