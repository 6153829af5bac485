// Row changes of base tables through an open instance: adding, updating and deleting rows, and
// the walks that update or delete every row satisfying a condition. Every change is checked by
// the integrity rules (query/integrity.h). Derived tables cannot be changed.
//
// The operations come in two layers:
//  - the internal ones (AddRow, UpdateRow, DeleteRow and the walks), used by the exported calls,
//    the statements, the import and the edit controls; they begin no transaction;
//  - the exported calls' work (the Do... functions), which run as one change: without a
//    transaction of the caller they begin one, commit it when they succeed and roll it back when
//    they fail, so that a cascade or a walk either completes or leaves no trace. Inside a
//    caller's transaction they only join it. Adding begins none: it fails before writing
//    anything when a check fails.
//
// Positions: after adding, the cursor stands on the new row; after an update, on the updated
// row; after a deletion, on the row that followed it (found) or at the end. The instance's
// current key follows the row the cursor stands on.
//
// Contract: false means failure with the messages added to the session; the summaries naming
// the exported call ("Error in "DB_AddRow" for table ...") are the exports'.
#pragma once
#include <functional>
#include <string_view>

#include "catalog/names.h"
#include "frame/session.h"
#include "query/table_cursor.h"
#include "query/table_instance.h"

namespace k8::query {

// Adds a row made of the values (the other columns get their defaults, AutoKey columns their
// next values); the integrity checks run when checkIntegrity is set. Without positionOnRow the
// cursor is left where the checks and the append left it (a caller adding many rows in a row
// positions once, with PositionOnLastRecord, after the last).
bool AddRow(Session& session, TableInstance& instance, const catalog::TextArg& values,
            bool checkIntegrity, bool positionOnRow = true);
// Stands the cursor on the data file's last record, the instance's current key following it.
bool PositionOnLastRecord(Session& session, TableInstance& instance);
// Applies the values to the current row.
bool UpdateRow(Session& session, TableInstance& instance, const catalog::TextArg& values);
// Deletes the current row; foundNext tells whether the cursor now stands on a following row.
bool DeleteRow(Session& session, TableInstance& instance, bool* foundNext);

// The walks: the rows satisfying the condition (every row for an absent or blank one) when the
// walk starts, in the order the condition's search visits them. The condition becomes the
// instance's stored condition, as with DB_GETFIRSTROWWHERE.
bool DeleteRowsWhere(Session& session, TableInstance& instance,
                     const catalog::TextArg& condition);
bool UpdateRowsWhere(Session& session, TableInstance& instance,
                     const catalog::TextArg& condition, const catalog::TextArg& values);

// Runs work as one change (see above); an exception inside counts as a failure ("Out of
// memory.").
bool RunAsOneChange(Session& session, const std::function<bool()>& work);

// The work of DB_ADDROW, DB_UPDATEROW, DB_DELETEROW, DB_DELETEROWS and DB_UPDATEROWS.
bool DoAddRow(Session& session, TableInstance& instance, const catalog::TextArg& values);
bool DoUpdateRow(Session& session, TableInstance& instance, const catalog::TextArg& values);
bool DoDeleteRow(Session& session, TableInstance& instance, bool* foundNext);
bool DoDeleteRows(Session& session, TableInstance& instance, const catalog::TextArg& condition);
bool DoUpdateRows(Session& session, TableInstance& instance, const catalog::TextArg& condition,
                  const catalog::TextArg& values);

// Writes the buffered row over the current row after the update checks (DB_BUFFERUPDATE and
// the updating of rows).
bool WriteUpdatedRow(Session& session, TableInstance& instance);

// The table cursor of a base table instance, with its open data file; nullptr after an
// internal failure when it has none.
TableCursor* ChangedTableCursor(Session& session, TableInstance& instance);

}  // namespace k8::query
