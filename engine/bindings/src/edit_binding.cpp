// Attaching and detaching controls, clearing them and showing the current row in them.
#include "bindings/edit_binding.h"

#include "frame/dates.h"
#include "frame/warnings.h"
#include "messages.h"
#include "query/value_access.h"

namespace k8::bindings {
namespace {

using catalog::ColumnType;
using query::ColumnBinding;

// A column name that was not given is looked up as an empty one, so callers have a single failure
// to test for, a null binding.
ColumnBinding* BindingNamed(Session& session, query::TableInstance& instance,
                            const catalog::TextArg& columnName) {
  return query::FindBinding(session, instance, columnName.value_or(std::string_view()));
}

// The cast matters where char is signed: a byte from 0x80 up would be negative there, compare as
// less than a blank, and an accented last letter would be cut off.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The text a control shows for a value: trailing blanks and control characters removed, and
// for a Numeric column the leading blanks as well.
std::string ShownText(const catalog::Column& column, std::string text) {
  while (!text.empty() && IsBlankOrControl(text.back())) text.pop_back();
  if (column.Type() == ColumnType::kNumeric) {
    const size_t first = text.find_first_not_of(' ');
    // Trailing blanks are gone by now, so npos can only mean an empty text, and the erase then
    // removes nothing.
    text.erase(0, first == std::string::npos ? text.size() : first);
  }
  return text;
}

// The two failures are kept apart because EditsFromRow adds its summary message after kUnreadable
// but not after kInvalidDate.
enum class Shown { kShown, kUnreadable, kInvalidDate };

Shown ShowValue(Session& session, const ColumnBinding& binding) {
  uint16_t length = 0;
  std::string value;
  if (!query::ReadTextLength(session, binding, &length) ||
      !query::ReadValueText(session, binding, &value)) {
    return Shown::kUnreadable;
  }
  std::string text = ShownText(*binding.column, std::move(value));
  // An empty date is not sent to FormatDate, which leaves the text empty and so blanks the control
  // instead of failing the row.
  if (binding.column->Type() == ColumnType::kDate && !text.empty()) {
    const DateResult formatted = FormatDate(text, session.defaultDateFormat);
    if (!formatted.ok) {
      AddMessage(session, "\"" + text + "\" is not a valid date in the format \"" +
                              session.defaultDateFormat + "\"");
      return Shown::kInvalidDate;
    }
    text = formatted.value;
  }
  // The control is written last, so a value that cannot be read or formatted leaves its old text
  // in place.
  platform::SetWindowText(binding.editWindow, text);
  return Shown::kShown;
}

}  // namespace

bool AttachEdit(Session& session, query::TableInstance& instance,
                const catalog::TextArg& columnName, platform::HWND edit) {
  ColumnBinding* binding = BindingNamed(session, instance, columnName);
  if (binding == nullptr) {
    AddErrorIn(session, message::kEditAttach);
    return false;
  }
  // The type is tested before the assignment, so a refused call leaves the column's binding as it
  // was.
  if (binding->column->Type() == ColumnType::kBinary) {
    AddMessage(session, message::kAttachBinary);
    return false;
  }
  binding->editWindow = edit;
  return true;
}

bool DetachEdit(Session& session, query::TableInstance& instance,
                const catalog::TextArg& columnName) {
  ColumnBinding* binding = BindingNamed(session, instance, columnName);
  if (binding == nullptr) {
    AddErrorIn(session, message::kEditDetach);
    return false;
  }
  // Zero marks a column without a control; clearing, showing and the values text skip such
  // bindings.
  binding->editWindow = 0;
  return true;
}

void DetachEdits(query::TableInstance& instance) {
  for (ColumnBinding& binding : instance.bindings) binding.editWindow = 0;
}

void ClearEdits(query::TableInstance& instance) {
  for (const ColumnBinding& binding : instance.bindings) {
    if (binding.editWindow != 0) platform::SetWindowText(binding.editWindow, "");
  }
}

bool EditsFromRow(Session& session, query::TableInstance& instance) {
  // Right after opening the cursor stands on no particular row.
  if (!instance.positioned) {
    // The reason goes in first and the routine's summary after it.
    AddMessage(session, message::kNoCurrentRow);
    AddErrorIn(session, message::kEditsFromRow);
    return false;
  }
  for (const ColumnBinding& binding : instance.bindings) {
    if (binding.editWindow == 0) continue;
    switch (ShowValue(session, binding)) {
      case Shown::kShown:
        break;
      case Shown::kUnreadable:
        AddErrorIn(session, message::kEditsFromRow);
        return false;
      case Shown::kInvalidDate:
        // ShowValue has already added a message with the text and the format.
        return false;
    }
  }
  return true;
}

}  // namespace k8::bindings
