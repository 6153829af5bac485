// Filling list boxes and combo boxes from an open table: DB_TABLETOLISTBOX puts one line per
// row (the visible columns' value texts, tab-separated when tab stops are asked for),
// DB_COLUMNTOCOMBOBOX one column's value text per row. Rows are walked from the first to the
// last in the table's current order.
//
// Contract: false means failure with the messages added to the session (none when the failure
// has no message of its own, as a bad tab stop text); reporting them is the caller's. The list
// keeps the lines added before a failure, and its redrawing is on again after every call.
#pragma once
#include "catalog/names.h"
#include "frame/session.h"
#include "platform/window.h"
#include "query/table_instance.h"

namespace k8::bindings {

// tabStops: nullopt for no tab stops (the texts follow each other without a separator), an
// empty text for automatic tab stops, else the stops in dialog units ("40, 90").
bool TableToListBox(Session& session, query::TableInstance& instance, platform::HWND listBox,
                    const catalog::TextArg& tabStops, bool clear);

bool ColumnToComboBox(Session& session, query::TableInstance& instance,
                      const catalog::TextArg& columnName, platform::HWND comboBox, bool clear);

}  // namespace k8::bindings
