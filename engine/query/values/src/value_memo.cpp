/*
 * Reads, measures and writes the text of a memo column by its field name through the storage
 * layer's memo routines, whose result is returned as it is; the session goes unused, so no message
 * is added here.
 */
#include "query/value_memo.h"

#include "query/table_fields.h"
#include "storage/memo_table.h"

namespace k8::query {

bool ReadMemoText(Session&, DbfTable& dataFile, const catalog::Column& column,
                  std::string* text) {
  return GetMemo(dataFile, FieldNameOf(column), text);
}

bool MemoTextLength(Session&, DbfTable& dataFile, const catalog::Column& column,
                    uint32_t* length) {
  return MemoLength(dataFile, FieldNameOf(column), length);
}

bool WriteMemoText(Session&, DbfTable& dataFile, const catalog::Column& column,
                   std::string_view text) {
  return PutMemo(dataFile, FieldNameOf(column), text);
}

}  // namespace k8::query
