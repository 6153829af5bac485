// Row change exports: adding, updating and deleting rows, one or all that satisfy a condition.
// Each checks its handles, calls the row changes and, on failure, adds its summary naming the
// table and reports.
#include <string>

#include "catalog/names.h"
#include "instance_frame.h"
#include "query/row_change.h"

using namespace k8;
using query::TableInstance;

namespace {

// Runs the work of a checked call; a failure adds "Error in "<routine>" for table "<table>"."
// and reports.
template <typename Work>
int16_t RowChange(const char* routine, K8USER user, K8TABLE table, Work work) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (instance == nullptr) return 0;
  if (RunGuarded(*session, [&] { return work(*session, *instance); })) return 1;
  if (query::DeclinedLockRetry(*session)) return 0;
  AddMessage(*session, std::string("Error in \"") + routine + "\" for table \"" +
                           instance->definition->name + "\".");
  Report(*session);
  return 0;
}

}  // namespace

extern "C" {

int16_t DB_ADDROW(K8USER user, K8TABLE table, const char* values) {
  return RowChange(routine::DB_ADDROW, user, table, [&](Session& s, TableInstance& i) {
    return query::DoAddRow(s, i, catalog::ArgFrom(values));
  });
}

int16_t DB_UPDATEROW(K8USER user, K8TABLE table, const char* values) {
  return RowChange(routine::DB_UPDATEROW, user, table, [&](Session& s, TableInstance& i) {
    return query::DoUpdateRow(s, i, catalog::ArgFrom(values));
  });
}

int16_t DB_DELETEROW(K8USER user, K8TABLE table, uint8_t* found) {
  if (found) *found = 0;
  bool next = false;
  const int16_t result =
      RowChange(routine::DB_DELETEROW, user, table,
                [&](Session& s, TableInstance& i) { return query::DoDeleteRow(s, i, &next); });
  if (found) *found = result != 0 && next ? 1 : 0;
  return result;
}

int16_t DB_DELETEROWS(K8USER user, K8TABLE table, const char* condition) {
  return RowChange(routine::DB_DELETEROWS, user, table, [&](Session& s, TableInstance& i) {
    return query::DoDeleteRows(s, i, catalog::ArgFrom(condition));
  });
}

int16_t DB_UPDATEROWS(K8USER user, K8TABLE table, const char* condition, const char* values) {
  return RowChange(routine::DB_UPDATEROWS, user, table, [&](Session& s, TableInstance& i) {
    return query::DoUpdateRows(s, i, catalog::ArgFrom(condition), catalog::ArgFrom(values));
  });
}

}  // extern "C"
