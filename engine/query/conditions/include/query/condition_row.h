// What a condition needs from the row it is evaluated on: the current values of the columns.
//
// The table layer implements it over an open table instance and its current row; tests
// implement it over rows held in memory. The evaluator asks for each column again for every
// predicate that names it (nothing is cached between predicates or rows).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "catalog/column.h"
#include "query/real48.h"

namespace k8::query {

class ConditionRow {
 public:
  virtual ~ConditionRow() = default;

  // Whether the instance binds the column. A column the condition names that the instance does
  // not bind gives "Missing column in table instance." and is never read.
  virtual bool HasColumn(const catalog::Column& column) const = 0;

  // The column's value text as the column calls read it: the default value when the column's
  // cursor has no current row; a Memo column's whole memo text; a Date column's stored date
  // "YYYYMMDD" with the first two "/" removed, empty for an empty date or "00000000"; the field
  // text for every other type. nullopt when the read fails, after the row has added its
  // messages to the session.
  virtual std::optional<std::string> ValueText(const catalog::Column& column) = 0;

  // The same text as a view, valid while the row stays where it is: into the row itself where
  // it holds the text as it is, otherwise into scratch. By default ValueText made into scratch.
  virtual std::optional<std::string_view> ValueView(const catalog::Column& column,
                                                    std::string* scratch) {
    std::optional<std::string> text = ValueText(column);
    if (!text) return std::nullopt;
    *scratch = std::move(*text);
    return std::string_view(*scratch);
  }

  // The number of a Numeric or AutoKey column as DB_GETREAL reads it (the default value's
  // number when the cursor has no current row). Only asked for those two types. nullopt when
  // the read fails, after the row has added its messages to the session.
  virtual std::optional<Real48> Number(const catalog::Column& column) = 0;
};

}  // namespace k8::query
