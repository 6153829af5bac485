/*
 * Builds the text of an index key from a data file's fields. Each column's text is cut or
 * blank-padded to its key width and the parts are joined without separators, so with widths 10 and
 * 5 the second part starts at offset 10. The computed width of an index rests on the same column
 * widths.
 */
#include "query/table_keys.h"

#include "frame/warnings.h"
#include "query/condition_index.h"
#include "query/table_fields.h"

namespace k8::query {
namespace {

size_t PartWidth(const catalog::Column& column) {
  const int width = KeyWidth(column);
  // A negative width counts as 0, because the cast to size_t would turn it into a huge number.
  return width > 0 ? static_cast<size_t>(width) : 0;
}

}  // namespace

size_t KeyValueWidth(const catalog::Index& index) {
  size_t width = 0;
  for (const catalog::Column* column : index.columns) width += PartWidth(*column);
  return width;
}

// Uses the first count columns, or all of them when count is larger. The length is checked before
// key is assigned, so a failure leaves the caller's string as it was.
bool BuildKeyValue(Session& session, DbfTable& dataFile,
                   const std::vector<catalog::Column*>& columns, size_t count, std::string* key) {
  std::string value;
  for (size_t i = 0; i < count && i < columns.size(); ++i) {
    const catalog::Column* column = columns[i];
    std::string part = dataFile.FieldGet(FieldNameOf(*column));
    part.resize(PartWidth(*column), ' ');
    value += part;
  }
  if (value.size() > kMaxKeyValueLength) {
    AddMessage(session, "Key value greater than 255 characters.");
    return false;
  }
  *key = std::move(value);
  return true;
}

}  // namespace k8::query
