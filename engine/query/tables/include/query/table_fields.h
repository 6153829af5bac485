// A base table column's field in the data file: its name is the first 10 characters of the
// column name.
#pragma once
#include <cstddef>
#include <string_view>

#include "catalog/column.h"

namespace k8::query {

constexpr size_t kFieldNameLength = 10;

inline std::string_view FieldNameOf(const catalog::Column& column) {
  return std::string_view(column.Name()).substr(0, kFieldNameLength);
}

}  // namespace k8::query
