// The work of the exported row change calls: their own refusals and the implicit transaction.
#include "frame/warnings.h"
#include "query/row_change.h"
#include "query/table_network.h"

namespace k8::query {

bool DoAddRow(Session& session, TableInstance& instance, const catalog::TextArg& values) {
  // One change: a write that fails part way leaves the data file, its count, its indexes and
  // memo file as they were.
  const bool callersTransaction = session.transactionInProgress;
  if (!RunAsOneChange(session, [&] { return AddRow(session, instance, values, true); })) {
    return false;
  }
  // The update lock of the new row ended with the change's own transaction; the cursor stands
  // on the row, so it takes the row's read lock as a navigation would.
  return callersTransaction || LockCurrentRow(session, instance);
}

bool DoUpdateRow(Session& session, TableInstance& instance, const catalog::TextArg& values) {
  if (instance.IsDerived()) {
    AddMessage(session, "Update operations are not allowed on derived tables.");
    return false;
  }
  return RunAsOneChange(session, [&] { return UpdateRow(session, instance, values); });
}

bool DoDeleteRow(Session& session, TableInstance& instance, bool* foundNext) {
  *foundNext = false;
  const bool ok = RunAsOneChange(session, [&] { return DeleteRow(session, instance, foundNext); });
  if (!ok) *foundNext = false;
  return ok;
}

bool DoDeleteRows(Session& session, TableInstance& instance, const catalog::TextArg& condition) {
  return RunAsOneChange(session, [&] { return DeleteRowsWhere(session, instance, condition); });
}

bool DoUpdateRows(Session& session, TableInstance& instance, const catalog::TextArg& condition,
                  const catalog::TextArg& values) {
  return RunAsOneChange(session,
                        [&] { return UpdateRowsWhere(session, instance, condition, values); });
}

}  // namespace k8::query
