// Memo columns through the table's memo file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/column.h"
#include "frame/session.h"
#include "storage/dbf_table.h"

namespace k8::query {

// The whole memo text of the current row.
bool ReadMemoText(Session& session, DbfTable& dataFile, const catalog::Column& column,
                  std::string* text);
bool MemoTextLength(Session& session, DbfTable& dataFile, const catalog::Column& column,
                    uint32_t* length);
// Writes the text as the row's memo (in pieces of 250 characters) and stores its block.
bool WriteMemoText(Session& session, DbfTable& dataFile, const catalog::Column& column,
                   std::string_view text);

}  // namespace k8::query
