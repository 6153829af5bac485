// The values text of the bound controls, and adding or updating a row with it.
#include <string>

#include "bindings/edit_binding.h"
#include "frame/warnings.h"
#include "messages.h"
#include "query/row_change.h"

namespace k8::bindings {
namespace {

using catalog::ColumnType;
using query::ColumnBinding;

// BuildValuesText refuses a value that holds this character, because Item puts it on both sides of
// a literal without any escaping.
constexpr char kLiteralQuote = '^';

// The value an empty control stands for when updating.
std::string DefaultForUpdate(const catalog::Column& column) {
  // Numeric values are written without quotes, so an empty one would leave nothing at all after
  // the "=".
  if (column.Type() == ColumnType::kNumeric && column.DefaultValue().empty()) return "0";
  return column.DefaultValue();
}

// "<table>.<column> = <value>", the value between "^" characters except for Numeric columns.
std::string Item(const catalog::Column& column, const std::string& value) {
  std::string item = column.QualifiedName() + " = ";
  if (column.Type() == ColumnType::kNumeric) return item + value;
  return item + kLiteralQuote + value + kLiteralQuote;
}

}  // namespace

bool BuildValuesText(Session& session, const query::TableInstance& instance, EditsMode mode,
                     std::string* values) {
  // Emptied first, because the callers take an empty result as a sign that no control contributed.
  values->clear();
  for (const ColumnBinding& binding : instance.bindings) {
    if (binding.editWindow == 0) continue;
    std::string value = platform::GetWindowText(binding.editWindow);
    if (value.empty()) {
      if (mode == EditsMode::kAdding) continue;
      // The default then passes the same "^" test as a typed text.
      value = DefaultForUpdate(*binding.column);
    }
    if (value.find(kLiteralQuote) != std::string::npos) {
      AddMessage(session, "The text \"" + value + message::kCaretInText);
      values->clear();
      return false;
    }
    // Testing the text so far, not the loop position, keeps skipped bindings from leaving a stray
    // comma.
    if (!values->empty()) *values += ", ";
    *values += Item(*binding.column, value);
  }
  return true;
}

bool AddRowFromEdits(Session& session, query::TableInstance& instance) {
  std::string values;
  // The tests run left to right, so DoAddRow is not reached with a refused or empty text; when
  // every control is empty, the summary is the only message added here.
  if (!BuildValuesText(session, instance, EditsMode::kAdding, &values) || values.empty() ||
      !query::DoAddRow(session, instance, catalog::TextArg(values))) {
    AddErrorIn(session, message::kEditsAddToTable);
    return false;
  }
  return true;
}

bool UpdateRowFromEdits(Session& session, query::TableInstance& instance) {
  std::string values;
  // Empty controls contribute a default here, so the text stays empty only when no column has a
  // control.
  if (!BuildValuesText(session, instance, EditsMode::kUpdating, &values) || values.empty() ||
      !query::UpdateRow(session, instance, catalog::TextArg(values))) {
    AddErrorIn(session, message::kEditsUpdateRow);
    return false;
  }
  return true;
}

}  // namespace k8::bindings
