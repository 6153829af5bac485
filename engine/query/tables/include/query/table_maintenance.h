// DB_PACK and DB_REINDEX on an open table: under the "Packing Table..." (or "Rebuilding
// Indexes...") wait, every data file under the instance (each base table of a derived one) is
// packed (deleted records removed, indexes rebuilt) or has its indexes rebuilt. Afterwards the
// instance has no current row.
//
// Inside a running transaction both are refused before any file is touched: the journal keeps
// writes but cannot shorten a file, so a pack there would leave rows doubled in the transaction.
#pragma once
#include "frame/session.h"
#include "query/table_instance.h"

namespace k8::query {

constexpr const char* kPackingText = "Packing Table...";
constexpr const char* kReindexingText = "Rebuilding Indexes...";
constexpr const char* kMaintenanceInTransaction =
    "Tables cannot be packed or re-indexed while a transaction is in progress.";

bool PackTable(Session& session, TableInstance& instance);
bool ReindexTable(Session& session, TableInstance& instance);

}  // namespace k8::query
