// Opening and closing table instances (DB_OPENTABLE, DB_CLOSETABLE, the statements' internal
// open, and the end of a session).
//
// Contract: on failure the messages are in the session and nothing of the instance remains;
// reporting them is the caller's.
#pragma once
#include <cstdint>

#include "catalog/names.h"
#include "frame/session.h"
#include "query/table_instance.h"

namespace k8::query {

// Who opens: the exported call and the statements word a missing table differently.
enum class OpenCaller { kOpenTableCall, kStatement };

// The file open mode of a session's tables: read/write deny-none (0x42) in a network session,
// read/write (2) otherwise.
uint8_t TableOpenMode(const Session& session);

// Opens the table of that name from the session's opened catalogs: clones its cursor
// prototype, opens the data file, builds missing index files, opens them ordered by the
// primary key and adds the instance to the session's open tables. The table handle, or 0;
// instanceFailed tells a failure after the instance was made (the table was found and not
// open yet) from a refusal before.
HANDLE16 OpenTable(Session& session, const catalog::TextArg& name, uint8_t openMode,
                   OpenCaller caller, bool* instanceFailed = nullptr);

// Closes the instance's files, frees it and takes it out of the session's open tables (and
// closes the kept instances).
void CloseTable(Session& session, TableInstance& instance);

// Closes the instances the integrity checks keep open for the running transaction
// (Session::keptInstances): at the end of the transaction and whenever the session closes a
// table.
void CloseKeptInstances(Session& session);

// Closes every open table of the session (DB_EXIT, before its catalogs are freed).
void CloseSessionTables(Session& session);

// Closes the session's instances of one table definition (before the definition goes).
void CloseTablesOfDefinition(Session& session, const catalog::TableDefinition& definition);

// The session's open instance of a table definition, or nullptr.
TableInstance* OpenInstanceOf(const Session& session, const catalog::TableDefinition& definition);

}  // namespace k8::query
