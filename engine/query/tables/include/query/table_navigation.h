// Moving an open instance from row to row: plain navigation, navigation with the stored
// condition, the index order, the row count and row references. After every call that stands
// on a row, the instance's current key holds the row's primary-key value.
//
// Contract: false means an error whose messages are in the session (the caller adds its
// summary); a walk that meets no row answers true with found false.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/names.h"
#include "frame/session.h"
#include "query/table_instance.h"

namespace k8::query {

// DB_GETFIRSTROW and the other three: the cursor moves in the instance's order.
bool Position(Session& session, TableInstance& instance, NavigationMode mode, bool* found);

// Navigation with the instance's stored condition: first and last seek with the condition's
// index when it has one (else move in the instance's order) and go on until a row satisfies the
// condition; next and previous continue from the current row. An empty condition matches
// every row.
bool PositionWithCondition(Session& session, TableInstance& instance, NavigationMode mode,
                           bool* found);

// DB_SETORDER: an index whose key columns are exactly the listed columns, in order, orders the
// rows from now on; an empty order text returns to the default order (the data file keeps
// the order it had). The current row does not move.
bool SetOrder(Session& session, TableInstance& instance, const catalog::TextArg& orderText);

// DB_GETNUMROWS: the data file's record count (deleted records included until a pack); -1 and
// a failure for a derived table.
bool CountRows(Session& session, TableInstance& instance, int32_t* count);

// Row references: the primary-key values of the tree's base rows, left operand first.
size_t ReferenceSize(const TableInstance& instance);
bool MakeRowReference(Session& session, TableInstance& instance, std::string* reference);
bool FindRowByReference(Session& session, TableInstance& instance,
                        const catalog::TextArg& reference);

// The current key := the primary-key value of the current row (a base table), else empty.
bool RefreshCurrentKey(Session& session, TableInstance& instance);

}  // namespace k8::query
