#include "bindings/data_fill.h"

#include <new>
#include <string>

#include "bindings/order_clause.h"
#include "platform/msgbox.h"

namespace k8::bindings {
namespace {

void ShowOutOfMemory() {
  platform::MessageBox(0, "Out of memory", "DBMS Error",
                       platform::MB_TASKMODAL | platform::MB_ICONSTOP | platform::MB_OK);
}

// The expression to derive from (nil stays nil) and its order.
struct Steps : SplitExpression {
  bool given = true;
};

// The steps after the session is made; true when all succeeded. `created` tells whether the
// derived table exists, to be dropped.
bool RunSteps(const EngineCalls& calls, K8USER user, const char* catalogName,
              const char* catalogFile, const Steps& split,
              const char* derivedTableName, const FillCall& fill, bool* created) {
  if (!calls.loadCatalog(user, catalogName, catalogFile)) return false;
  if (!calls.openCatalog(user, catalogName)) return false;
  const char* derivedExpression = split.given ? split.expression.c_str() : nullptr;
  if (!calls.createDerivedTable(user, catalogName, derivedTableName, derivedExpression)) {
    return false;
  }
  *created = true;
  const K8TABLE table = calls.openTable(user, derivedTableName);
  if (table == 0) return false;
  if (split.order && !calls.setOrder(user, table, split.order->c_str())) return false;
  return fill(user, table) != 0;
}

}  // namespace

int16_t FillFromExpression(const EngineCalls& calls, const char* catalogName,
                           const char* catalogFile, const char* expression,
                           const char* derivedTableName, const FillCall& fill) {
  const K8USER user = calls.init(kTemporaryUserId, 0);
  if (user == 0) return 0;
  bool ok = false;
  bool created = false;
  try {
    Steps split{SplitOrderClause(expression ? expression : ""), expression != nullptr};
    ok = RunSteps(calls, user, catalogName, catalogFile, split, derivedTableName, fill,
                  &created);
  } catch (...) {
    // Only the copies of the expression allocate here.
    ShowOutOfMemory();
    ok = false;
  }
  if (created) calls.dropTable(user, derivedTableName);
  calls.exit(user);
  return ok ? 1 : 0;
}

}  // namespace k8::bindings
