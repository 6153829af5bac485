// Conditions over an open table instance: a compiled condition as the navigation's
// RowCondition, evaluated on the instance's current row through its column bindings, and the
// stored condition of the first- and last-where calls.
#pragma once
#include <memory>

#include "catalog/names.h"
#include "frame/session.h"
#include "query/condition.h"
#include "query/condition_row.h"
#include "query/cursor.h"
#include "query/table_instance.h"

namespace k8::query {

// The compiled items as a RowCondition (also for the restrictions of derived tables).
std::unique_ptr<RowCondition> MakeRowCondition(Condition items);

// The instance's current row as conditions and value expressions read it.
std::unique_ptr<ConditionRow> MakeInstanceRow(Session& session, TableInstance& instance);

// DB_GETFIRSTROWWHERE and DB_GETLASTROWWHERE: the instance's stored condition becomes the
// compiled text, with the index and key chosen to seek it for the instance's order. A missing
// or blank text stores the empty condition; a compile error leaves it empty and fails.
bool SetInstanceCondition(Session& session, TableInstance& instance,
                          const catalog::TextArg& text);

}  // namespace k8::query
