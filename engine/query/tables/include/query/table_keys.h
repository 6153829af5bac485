// Key values of a table's indexes, built from the row in the data file's record buffer: each
// key column contributes its field's bytes, padded or cut to the column's key width (a Date
// column its "YYYYMMDD"), concatenated. A primary-key value is the key value of the
// primary-key index; row references are made of them.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "storage/dbf_table.h"

namespace k8::query {

constexpr size_t kMaxKeyValueLength = 255;

// The width of an index's key values: the sum of its columns' key widths.
size_t KeyValueWidth(const catalog::Index& index);

// The key value of the first `count` columns for the row in the record buffer; a value longer
// than 255 characters fails with "Key value greater than 255 characters.".
bool BuildKeyValue(Session& session, DbfTable& dataFile,
                   const std::vector<catalog::Column*>& columns, size_t count, std::string* key);
// The key value of an index.
inline bool BuildKeyValue(Session& session, DbfTable& dataFile, const catalog::Index& index,
                          std::string* key) {
  return BuildKeyValue(session, dataFile, index.columns, index.columns.size(), key);
}

}  // namespace k8::query
