// The text of a column's value as the list boxes and combo boxes show it.
#pragma once
#include <string>

#include "frame/session.h"
#include "query/table_instance.h"

namespace k8::bindings {

// A Date column's value in the session's default date format (as DB_GETDATE), any other
// column's value text (as DB_GETTEXT). False with the reading's messages in the session.
bool ShownValueText(Session& session, const query::ColumnBinding& binding, std::string* text);

}  // namespace k8::bindings
