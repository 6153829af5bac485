/*
 * Picks the value reader by column type and returns its result unchanged.
 */
#include "value_texts.h"

#include "query/value_access.h"

namespace k8::bindings {

bool ShownValueText(Session& session, const query::ColumnBinding& binding, std::string* text) {
  if (binding.column->Type() == catalog::ColumnType::kDate) {
    // With nullptr for the format, the session's default applies.
    return query::ReadDate(session, binding, nullptr, text);
  }
  return query::ReadValueText(session, binding, text);
}

}  // namespace k8::bindings
