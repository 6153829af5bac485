/*
 * Fills the call table from the ordinal list, carrying on past a missing export so that only the
 * final result reports it.
 */
#include "reports/database_calls.h"

namespace k8::reports {

bool BindDatabaseCalls(OrdinalResolver resolve, DatabaseCalls* calls) {
  bool complete = true;
#define K8_REPORT_DATABASE_BIND(name, ordinal)                         \
  calls->name = reinterpret_cast<decltype(&::name)>(resolve(ordinal)); \
  complete = complete && calls->name != nullptr;
  K8_REPORT_DATABASE_CALLS(K8_REPORT_DATABASE_BIND)
#undef K8_REPORT_DATABASE_BIND
  return complete;
}

}  // namespace k8::reports
