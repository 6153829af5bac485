// The messages of the window bindings.
#pragma once

namespace k8::bindings::message {

// Given for a Binary column anywhere in the table's definition, unlike the combo box message,
// which concerns the one column asked for.
inline constexpr const char kListBinary[] =
    "\"DB_TableToListBox\" does not support tables with Binary columns.";
inline constexpr const char kListMemo[] =
    "\"DB_TableToListBox\" does not support tables with Memo columns.";
// Lines added before this message stay in the list.
inline constexpr const char kListFull[] =
    "\"DB_TableToListBox\": the list box cannot take more lines.";
// The number in the text repeats kMaxTabStops and has to be changed together with it.
inline constexpr const char kTooManyTabStops[] =
    "\"DB_TableToListBox\": at most 100 tab stops are supported.";
inline constexpr const char kComboBinary[] =
    "\"DB_ColumnToComboBox\" cannot display Binary fields.";
inline constexpr const char kComboMemo[] = "\"DB_ColumnToComboBox\" cannot display Memo fields.";
inline constexpr const char kComboFull[] =
    "\"DB_ColumnToComboBox\": the combo box cannot take more items.";

// These five are bare routine names for AddErrorIn, which makes the summary message from them; the
// other texts here go to AddMessage.
inline constexpr const char kEditAttach[] = "DB_EditAttach";
inline constexpr const char kEditDetach[] = "DB_EditDetach";
inline constexpr const char kEditsFromRow[] = "DB_EditsFromRow";
inline constexpr const char kEditsAddToTable[] = "DB_EditsAddToTable";
inline constexpr const char kEditsUpdateRow[] = "DB_EditsUpdateRow";
inline constexpr const char kAttachBinary[] = "\"DB_EditAttach\" does not support Binary columns.";
// Added when the table instance is not positioned, before any control is written.
inline constexpr const char kNoCurrentRow[] =
    "There is no current row - you must move the table cursor to a row first.";

// A control text that a values text cannot carry (it would end the "^" literal early).
inline constexpr const char kCaretInText[] = "\" holds the character \"^\", which cannot be "
                                             "stored through a bound edit control.";

}  // namespace k8::bindings::message
