// Copying the rows of a table's existing files into its new files while a catalog is opened
// (catalog/catalog_restructure.h): restructuring a changed table and adopting an existing dBase
// file copy by column id, converting each value by the conversion rules (query/conversion.h) with
// the new table's settings; converting an old-format table reads it through ConvertOldTable
// (storage/dbf_convert.h) and converts its values the same way.
//
// For every row copied, keep alive goes to the notify window. A target column without a source
// column gets its default value as adding a row gives it (an AutoKey column the next value of
// the table's counter, which continues from the old table's). Deleted records are not copied.
#pragma once
#include "catalog/catalog_restructure.h"
#include "frame/session.h"

namespace k8::query {

// Installs the two copiers below in the catalog (done before a catalog is opened).
void InstallTableRestructure();

// States 4 and 6. The AutoKey counter continues from the source's binary data file when the
// source has AutoKey or Binary columns.
bool CopyTableRows(Session& session, const catalog::TableRowsCopy& copy);
// State 5. The AutoKey counter continues from the old file's last automatic key value.
bool ConvertOldFormatRows(Session& session, const catalog::OldTableConversion& conversion);

}  // namespace k8::query
