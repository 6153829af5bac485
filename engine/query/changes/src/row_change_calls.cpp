// The work of the exported row change calls: their own refusals and the implicit transaction.
#include "frame/warnings.h"
#include "query/row_change.h"

namespace k8::query {

bool DoAddRow(Session& session, TableInstance& instance, const catalog::TextArg& values) {
  // One change: a write that fails part way leaves the data file, its count, its indexes and
  // memo file as they were.
  return RunAsOneChange(session, [&] { return AddRow(session, instance, values, true); });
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
