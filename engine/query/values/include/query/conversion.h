// Converting a column value from one column type to another, as restructuring a table with
// data does for every value it copies into a column of another type. The target table's
// settings decide what an overflow or an unconvertible value does:
//   character overflows  1 error, 2 the target's default value, 3 cut to the width;
//   numeric overflows    2 the default value, otherwise an error;
//   conversion errors    2 the default value, otherwise an error.
// A refusal adds the rule's message, then "Error converting data "<value>" in column
// "<column>"." (the target column), and fails.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/table_definition.h"
#include "frame/session.h"

namespace k8::query {

// What a conversion needs of a column: its type code (any value; a code outside the seven is
// an internal failure), width, decimals, name and default value.
struct ConversionColumn {
  int16_t type = 0;
  int16_t width = 0;
  int16_t decimals = 0;
  std::string_view name;
  std::string_view defaultValue;
};
ConversionColumn ConversionColumnOf(const catalog::Column& column);

struct ConversionSettings {
  int16_t characterOverflows = catalog::kDefaultCharacterOverflows;
  int16_t numericOverflows = catalog::kDefaultNumericOverflows;
  int16_t conversionErrors = catalog::kDefaultConversionErrors;
};
ConversionSettings ConversionSettingsOf(const catalog::TableDefinition& table);

// value is the source's value text (a Date column's stored date, a Binary column's data); the
// result is the text to store in the target column. Dates are read and written in the
// session's default date format.
bool ConvertValue(Session& session, const ConversionColumn& source,
                  const ConversionColumn& target, const ConversionSettings& settings,
                  std::string_view value, std::string* result);
// With the target column's table settings.
bool ConvertValue(Session& session, const catalog::Column& source, const catalog::Column& target,
                  std::string_view value, std::string* result);

}  // namespace k8::query
