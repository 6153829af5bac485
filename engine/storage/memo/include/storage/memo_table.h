// The table calls for memo columns. A row's memo is found from its M field: the field text read
// as an integer is the memo's first block (0, no memo, when empty or not a number). Column names
// are cut to their first 10 characters. Each call clears the table's error field first and
// answers false after any failure: a column that is missing (Error 1003) or not a memo field
// (Error 1004; locations 2102 reading, 2104 writing), a table without a memo object ("File not
// open"), or a failure of the memo file (its own message or damage report).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/dbf_table.h"

namespace k8 {

// Texts are stored in lines of this many characters.
constexpr size_t kMemoPieceLength = 250;

// The memo of the current record as stored (soft line ends of other programs become spaces);
// each line counts up to its first zero byte.
bool GetMemo(DbfTable& table, std::string_view column, std::string* text);
// The length of the text GetMemo gives.
bool MemoLength(DbfTable& table, std::string_view column, uint32_t* length);
// Writes text as the memo of the current record in lines of 250 characters and, when the memo
// moved, stores its block in the record buffer (the caller writes the record). An empty text
// stores no memo and leaves block 0.
bool PutMemo(DbfTable& table, std::string_view column, std::string_view text);

}  // namespace k8
