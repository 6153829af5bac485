// Edit controls bound to the columns of an open table (the edit window of each column binding):
// showing the current row in them, and adding or updating a row from their texts.
//
// Contract: false means failure with the messages added to the session, the routine's
// "Error in ..." summary included; reporting them is the caller's. Controls keep the texts they
// had, except that showing a row has already filled the controls before the failing column.
#pragma once
#include <string>

#include "catalog/names.h"
#include "frame/session.h"
#include "platform/window.h"
#include "query/table_instance.h"

namespace k8::bindings {

// DB_EDITATTACH: the control replaces any earlier one of the column. Binary columns are refused.
bool AttachEdit(Session& session, query::TableInstance& instance,
                const catalog::TextArg& columnName, platform::HWND edit);
// DB_EDITDETACH.
bool DetachEdit(Session& session, query::TableInstance& instance,
                const catalog::TextArg& columnName);
// DB_EDITSDETACH.
void DetachEdits(query::TableInstance& instance);
// DB_EDITSCLEAR: every bound control's text becomes empty.
void ClearEdits(query::TableInstance& instance);

// DB_EDITSFROMROW: each bound control shows its column's value in the current row, trailing
// blanks and control characters removed (leading blanks too for Numeric columns), a date in the
// session's default date format.
bool EditsFromRow(Session& session, query::TableInstance& instance);

// The values text of the bound controls, "List.NAME = ^Smith^, List.NUM_VISITS = 3": adding
// leaves out empty controls; updating gives an empty control its column's default value ("0"
// for a Numeric column without one). Empty when no control contributes. A control text holding
// "^" cannot be carried by a values text and is refused.
enum class EditsMode { kAdding, kUpdating };
bool BuildValuesText(Session& session, const query::TableInstance& instance, EditsMode mode,
                     std::string* values);

// DB_EDITSADDTOTABLE: a row added from the controls as DB_ADDROW adds it.
bool AddRowFromEdits(Session& session, query::TableInstance& instance);
// DB_EDITSUPDATEROW: the current row updated from the controls, without an implicit
// transaction.
bool UpdateRowFromEdits(Session& session, query::TableInstance& instance);

}  // namespace k8::bindings
