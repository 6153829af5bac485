// Column values of the current row, by column type: the getters and putters behind the column
// exports, and the reading other parts of the subsystem use (conditions, row changes, import
// and export).
//
// Contract: false means failure, with the specific message added to the session (the export
// adds its "Error in ..." summary); a failed put leaves the column's unset flag as it was.
//
// Value texts: Character and Numeric columns give the field text without trailing blanks (a
// number keeps its leading blanks); Date columns the stored date "YYYYMMDD" (empty for no
// date); Logical columns "T" or "F"; Memo columns the whole memo text. A column whose cursor has
// no current row (the partner side of an outer join) reads as its default value.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/names.h"
#include "frame/session.h"
#include "query/table_instance.h"
#include "storage/dbf_table.h"

namespace k8::query {

// The binding of a visible column named by a caller; adds "Column "<name>" does not exist in
// the table." (after the ambiguity message when the name was ambiguous) when there is none.
ColumnBinding* BindingForValue(Session& session, TableInstance& instance,
                               const catalog::TextArg& name);
// The binding of a visible column by position; adds "Column position is out of range.".
ColumnBinding* BindingForPosition(Session& session, TableInstance& instance, int position);

// Reading.
// The column's value text as the data file holds it (the cursor has a current row).
bool ReadFieldValueText(Session& session, DbfTable& dataFile, const catalog::Column& column,
                        std::string* text);
// The column's value text; the default value when its cursor has no current row.
bool ReadValueText(Session& session, const ColumnBinding& binding, std::string* text);
// The same text as a view, valid while the row stays where it is: into the record buffer for
// the fields whose text is their bytes, otherwise into scratch.
bool ReadValueView(Session& session, const ColumnBinding& binding, std::string* scratch,
                   std::string_view* text);
// DB_GETINT: the value rounded to a long integer; the column type is not checked.
bool ReadLong(Session& session, const ColumnBinding& binding, int32_t* value);
// DB_GETREAL: the number of a Numeric or AutoKey column.
bool ReadReal(Session& session, const ColumnBinding& binding, double* value);
// DB_GETDATE (format nullptr: the session's default date format) and DB_GETFORMATTEDDATE.
bool ReadDate(Session& session, const ColumnBinding& binding, const std::string* format,
              std::string* text);
// DB_GETLOGICAL.
bool ReadLogical(Session& session, const ColumnBinding& binding, bool* value);
// DB_GETTEXTLENGTH: a Memo column's text length, any other column's width.
bool ReadTextLength(Session& session, const ColumnBinding& binding, uint16_t* length);

// Writing (into the row buffer of the column's data file; a Memo column's text goes to the
// memo file at once).
bool PutText(Session& session, ColumnBinding& binding, std::string_view text);
bool PutDate(Session& session, ColumnBinding& binding, std::string_view text);
// A date already in the stored form "YYYYMMDD" (empty: no date) into a Date column.
bool PutStoredDate(Session& session, ColumnBinding& binding, std::string_view storedDate);
bool PutLogical(Session& session, ColumnBinding& binding, int16_t value);
bool PutReal(Session& session, ColumnBinding& binding, double value);
// DB_CLEARCOLUMN: the default value as PutText stores it, the column unset; AutoKey and Binary
// columns stay as they are.
bool ClearColumn(Session& session, ColumnBinding& binding);

// Binary columns: the value a field's reference gives, its length (0 for an empty field), and
// putting a value (it is appended to the binary-data file at once).
bool ReadBinary(Session& session, const ColumnBinding& binding, std::vector<uint8_t>* data);
bool ReadBinaryLength(Session& session, const ColumnBinding& binding, int32_t* length);
bool PutBinary(Session& session, ColumnBinding& binding, const void* data, int32_t length);

// The next AutoKey value of the table into the column (the counter is shared by every AutoKey
// column of the table); the column is set.
bool GenerateAutoKey(Session& session, ColumnBinding& binding);

// Row buffer calls. BufferClear blanks the row buffer of every base table of the instance and
// marks every column unset. PrepareRowForAdding gives every unset Character, Numeric, Date,
// Memo and Logical column its default value (as ClearColumn) and every AutoKey column its next
// value; autoKeyTables receives the table cursors whose counter moved.
bool BufferClear(Session& session, TableInstance& instance);
bool PrepareRowForAdding(Session& session, TableInstance& instance,
                         std::vector<TableCursor*>* autoKeyTables);
// Writes the counters of tables whose AutoKey values were given out (after the row is written).
bool WriteAutoKeyCounters(Session& session, const std::vector<TableCursor*>& autoKeyTables);
// DB_BUFFERADD and DB_BUFFERUPDATE: the prepared row appended as a new row, or the buffered row
// written over the current one, after the integrity checks of query/integrity.h (an update as
// one change, query/row_change.h).
bool BufferAdd(Session& session, TableInstance& instance);
bool BufferUpdate(Session& session, TableInstance& instance);

// The value a primary-key check keeps while it moves the data file (Binary: the 12-character
// reference; Memo: the memo text; others: the value text), and putting it back.
bool SaveFieldValue(Session& session, DbfTable& dataFile, const catalog::Column& column,
                    std::string* value);
bool RestoreFieldValue(Session& session, DbfTable& dataFile, const catalog::Column& column,
                       const std::string& value);

}  // namespace k8::query
