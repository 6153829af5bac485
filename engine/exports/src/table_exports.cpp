// Table instance exports: open and close, the order, navigation, the row count and row
// references. Each checks its handles, calls the table layer and reports a failure.
#include <cstring>
#include <new>
#include <string>

#include "catalog/names.h"
#include "instance_frame.h"
#include "query/table_condition.h"
#include "query/table_navigation.h"
#include "query/table_open.h"

using namespace k8;
using query::NavigationMode;
using query::TableInstance;

namespace {

// Shared body of the four plain navigation exports, which differ only in routine name and mode. It
// gives two answers: the return value says whether the call worked, and found says whether it
// ended on a row. A call that works without reaching a row returns 1 with found 0.
int16_t Navigate(const char* routine, K8USER user, K8TABLE table, NavigationMode mode,
                 uint8_t* found) {
  // Cleared before the handle check, so the early return below also leaves a defined 0.
  if (found) *found = 0;
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  bool onRow = false;
  const bool ok = Run(*session, routine,
                      [&] { return query::Position(*session, *instance, mode, &onRow); });
  // Both flags are needed: onRow counts only when the call as a whole succeeded.
  if (found) *found = ok && onRow ? 1 : 0;
  return ok ? 1 : 0;
}

// The where forms: first and last compile the condition (text present), next and previous
// continue with the stored one.
int16_t NavigateWhere(const char* routine, K8USER user, K8TABLE table, NavigationMode mode,
                      const char* condition, bool compile, uint8_t* found) {
  // As in Navigate, cleared first so that a failed handle check leaves 0 behind.
  if (found) *found = 0;
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  bool onRow = false;
  const bool ok = Run(*session, routine, [&] {
    // The condition must be set before positioning, which works with the one stored in the
    // instance. If setting it fails, the work ends here: no positioning is tried, onRow stays
    // false and the caller gets 0 in both answers.
    if (compile && !query::SetInstanceCondition(*session, *instance, catalog::ArgFrom(condition))) {
      return false;
    }
    return query::PositionWithCondition(*session, *instance, mode, &onRow);
  });
  if (found) *found = ok && onRow ? 1 : 0;
  return ok ? 1 : 0;
}

}  // namespace

extern "C" {

K8TABLE DB_OPENTABLE(K8USER user, const char* tableName) {
  Session* session = CheckUserHandle(routine::DB_OPENTABLE, user);
  if (!session) return 0;
  HANDLE16 handle = 0;
  bool instanceFailed = false;
  try {
    handle = query::OpenTable(*session, catalog::ArgFrom(tableName), query::TableOpenMode(*session),
                              query::OpenCaller::kOpenTableCall, &instanceFailed);
  } catch (...) {
    AddMessage(*session, "Out of memory.");
    instanceFailed = true;
  }
  if (handle == 0) {
    // A table that is missing or open already is refused before an instance exists.
    if (instanceFailed && !query::DeclinedLockRetry(*session)) {
      AddErrorIn(*session, routine::DB_OPENTABLE);
    }
    Report(*session);
  }
  return handle;
}

int16_t DB_CLOSETABLE(K8USER user, K8TABLE table) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_CLOSETABLE, user, table, &session);
  if (!instance) return 0;
  // The instance is not to be used after this call, so nothing but the fixed answer follows.
  query::CloseTable(*session, *instance);
  return 1;
}

int16_t DB_SETORDER(K8USER user, K8TABLE table, const char* order) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_SETORDER, user, table, &session);
  if (!instance) return 0;
  return Run(*session, routine::DB_SETORDER, [&] {
    return query::SetOrder(*session, *instance, catalog::ArgFrom(order));
  }) ? 1 : 0;
}

int16_t DB_GETFIRSTROW(K8USER user, K8TABLE table, uint8_t* found) {
  return Navigate(routine::DB_GETFIRSTROW, user, table, NavigationMode::kFirst, found);
}
int16_t DB_GETLASTROW(K8USER user, K8TABLE table, uint8_t* found) {
  return Navigate(routine::DB_GETLASTROW, user, table, NavigationMode::kLast, found);
}
int16_t DB_GETNEXTROW(K8USER user, K8TABLE table, uint8_t* found) {
  return Navigate(routine::DB_GETNEXTROW, user, table, NavigationMode::kNext, found);
}
int16_t DB_GETPREVROW(K8USER user, K8TABLE table, uint8_t* found) {
  return Navigate(routine::DB_GETPREVROW, user, table, NavigationMode::kPrevious, found);
}

int16_t DB_GETFIRSTROWWHERE(K8USER user, K8TABLE table, const char* condition, uint8_t* found) {
  // The true asks for the condition to be compiled and stored, which DB_GETNEXTROWWHERE and
  // DB_GETPREVROWWHERE then rely on.
  return NavigateWhere(routine::DB_GETFIRSTROWWHERE, user, table, NavigationMode::kFirst,
                       condition, true, found);
}
int16_t DB_GETLASTROWWHERE(K8USER user, K8TABLE table, const char* condition, uint8_t* found) {
  return NavigateWhere(routine::DB_GETLASTROWWHERE, user, table, NavigationMode::kLast, condition,
                       true, found);
}
int16_t DB_GETNEXTROWWHERE(K8USER user, K8TABLE table, uint8_t* found) {
  // With compile false the null condition is never looked at; positioning uses the condition an
  // earlier first or last call stored in this instance.
  return NavigateWhere(routine::DB_GETNEXTROWWHERE, user, table, NavigationMode::kNext, nullptr,
                       false, found);
}
int16_t DB_GETPREVROWWHERE(K8USER user, K8TABLE table, uint8_t* found) {
  return NavigateWhere(routine::DB_GETPREVROWWHERE, user, table, NavigationMode::kPrevious,
                       nullptr, false, found);
}

int16_t DB_GETNUMROWS(K8USER user, K8TABLE table, int32_t* count) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_GETNUMROWS, user, table, &session);
  if (!instance) return 0;
  // Starts at -1 so that a count that fails before writing a result does not look like an empty
  // table.
  int32_t rows = -1;
  const bool ok = Run(*session, routine::DB_GETNUMROWS,
                      [&] { return query::CountRows(*session, *instance, &rows); });
  // Written on failure too, unlike the value getters. Only a failed handle check leaves the
  // caller's variable untouched.
  if (count) *count = rows;
  return ok ? 1 : 0;
}

// Gives the buffer size DB_MAKEROWREF needs for this table: a reference of 12 characters gives 13.
int16_t DB_GETREFSIZE(K8USER user, K8TABLE table) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_GETREFSIZE, user, table, &session);
  if (!instance) return 0;
  // The terminating zero counts.
  return static_cast<int16_t>(query::ReferenceSize(*instance) + 1);
}

int16_t DB_MAKEROWREF(K8USER user, K8TABLE table, char* reference) {
  // Even a call that fails writes this one byte, so the caller finds an empty text instead of old
  // contents.
  if (reference) *reference = '\0';
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_MAKEROWREF, user, table, &session);
  if (!instance) return 0;
  // The reference is built here first; the caller's buffer receives it only once it is complete.
  std::string text;
  bool ok = false;
  try {
    ok = query::MakeRowReference(*session, *instance, &text);
  } catch (...) {
    AddMessage(*session, "Out of memory.");
  }
  // This path does not go through Run and adds no AddErrorIn line, so the report carries no
  // summary for this routine.
  if (!ok) {
    Report(*session);
    return 0;
  }
  // Copies the terminating zero too, the byte DB_GETREFSIZE adds to its answer.
  if (reference) std::memcpy(reference, text.c_str(), text.size() + 1);
  return 1;
}

int16_t DB_GETROWBYREF(K8USER user, K8TABLE table, const char* reference) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_GETROWBYREF, user, table, &session);
  if (!instance) return 0;
  // The export has no found flag, so the return value is the only answer: 0 stands for whatever
  // makes FindRowByReference return false.
  return Run(*session, routine::DB_GETROWBYREF, [&] {
    return query::FindRowByReference(*session, *instance, catalog::ArgFrom(reference));
  }) ? 1 : 0;
}

}  // extern "C"
