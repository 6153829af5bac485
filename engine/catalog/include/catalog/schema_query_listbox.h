// The list box loaders DB_LOADLISTBOX_TABLES and DB_LOADLISTBOX_COLUMNS: they fill a list box
// with the table names of a catalog or the column names of a table, found by name across all
// live sessions (schema_query_lookup.h). They take no session and report nothing.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace k8::catalog {

// Empties the list box, turns its redrawing off, adds the name of each table of the catalog in
// catalog order except names containing "k8@@k8@" (compared with regard to case), and turns
// redrawing on. A catalog that no session has loaded leaves the list box empty.
void LoadTableNamesIntoListBox(std::string_view catalogName, platform::HWND listBox);

// Turns the list box's redrawing off, empties it, adds the name of each visible column of the
// table in column-number order, and turns redrawing on.
void LoadColumnNamesIntoListBox(std::string_view tableName, platform::HWND listBox);

}  // namespace k8::catalog
