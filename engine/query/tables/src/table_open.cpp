// Opening and closing table instances.
#include "query/table_open.h"

#include <algorithm>
#include <new>

#include "catalog/catalog.h"
#include "catalog/catalog_loading.h"
#include "catalog/catalog_opening.h"
#include "catalog/extension_points.h"
#include "frame/engine_state.h"
#include "frame/warnings.h"
#include "query/table_cursor.h"
#include "query/table_failures.h"
#include "query/table_network.h"
#include "query/value_text.h"

namespace k8::query {
namespace {

using catalog::TableDefinition;

// The table of that name in the session's opened catalogs, catalog by catalog in load order.
TableDefinition* FindInOpenedCatalogs(const Session& session, std::string_view name) {
  for (HANDLE16 handle : session.loadedCatalogs) {
    catalog::Catalog* catalog = catalog::CatalogFromHandle(handle);
    if (catalog == nullptr || !catalog->opened) continue;
    if (TableDefinition* table = catalog::FindTable(*catalog, name)) return table;
  }
  return nullptr;
}

bool IsOpenIn(const Session& session, const TableDefinition& table) {
  return OpenInstanceOf(session, table) != nullptr;
}

// The instance's own cursor tree: a clone of the definition's prototype. A base table whose
// definition carries none gets a fresh table cursor.
std::unique_ptr<Cursor> CloneCursorTree(Session& session, const TableDefinition& table) {
  if (const auto* prototype = dynamic_cast<const Cursor*>(table.cursorPrototype.get())) {
    return prototype->Clone();
  }
  if (table.IsDerived()) {
    InternalFailure(session, failure::kDerivedWithoutPrototype);
    return nullptr;
  }
  return std::make_unique<TableCursor>(table);
}

bool BuildBindings(Session& session, TableInstance& instance) {
  const TableDefinition& table = *instance.definition;
  instance.bindings.reserve(table.columns.size());
  for (catalog::Column* column : table.columns) {
    ColumnBinding binding;
    binding.column = column;
    binding.visible = std::find(table.visibleColumns.begin(), table.visibleColumns.end(),
                                column) != table.visibleColumns.end();
    binding.baseCursor = instance.cursor->CursorForTable(column->Table());
    if (binding.baseCursor == nullptr) {
      InternalFailure(session, failure::kColumnWithoutCursor);
      return false;
    }
    instance.bindings.push_back(std::move(binding));
  }
  return true;
}

// Every base table of the tree builds its missing index files.
bool BuildMissingIndexes(Session& session, TableInstance& instance) {
  const TableDefinition* base = instance.cursor->Definition();
  if (base == nullptr) return true;
  std::vector<const TableDefinition*> tables;
  for (const ColumnBinding& binding : instance.bindings) {
    const TableDefinition* table = &binding.baseCursor->table();
    if (std::find(tables.begin(), tables.end(), table) == tables.end()) tables.push_back(table);
  }
  if (std::find(tables.begin(), tables.end(), base) == tables.end()) tables.push_back(base);
  for (const TableDefinition* table : tables) {
    if (!catalog::BuildMissingIndexFiles(session, *table)) return false;
  }
  return true;
}

// Steps 5 to 10 of opening, on an instance that is not yet in the session's list.
bool OpenInstance(Session& session, TableInstance& instance, uint8_t openMode) {
  instance.cursor = CloneCursorTree(session, *instance.definition);
  if (!instance.cursor) return false;
  instance.cursor->SetOwner(&instance);
  if (!instance.cursor->Open(session, openMode)) return false;
  if (!instance.cursor->PrepareBinaryFile(session)) return false;
  if (!BuildBindings(session, instance)) return false;
  if (!LockTablesAtOpen(session, instance)) return false;
  if (!BuildMissingIndexes(session, instance)) return false;
  if (!instance.cursor->OpenIndexes(session)) {
    AddMessage(session, "Indexing error opening table");
    return false;
  }
  if (session.transactionInProgress && !instance.cursor->HoldForTransaction(session, true)) {
    AddMessage(session, "Error opening table.");
    return false;
  }
  return true;
}

void ReleaseInstance(Session& session, std::unique_ptr<TableInstance> instance) {
  ReleaseLocksAtClose(session, *instance);
  instance->bindings.clear();
  instance->condition = IndexedCondition();
  if (instance->cursor) instance->cursor->Close(session);
  instance->cursor.reset();
}

bool ProbeOpenTable(const Session& session, const TableDefinition& table) {
  return IsOpenIn(session, table);
}

}  // namespace

uint8_t TableOpenMode(const Session& session) {
  return session.network ? kOpenModeReadWriteShared : kOpenModeReadWrite;
}

TableInstance* OpenInstanceOf(const Session& session, const TableDefinition& definition) {
  for (HANDLE16 handle : session.openTables) {
    TableInstance* instance = InstanceFromHandle(handle);
    if (instance && instance->definition == &definition) return instance;
  }
  return nullptr;
}

HANDLE16 OpenTable(Session& session, const catalog::TextArg& name, uint8_t openMode,
                   OpenCaller caller, bool* instanceFailed) {
  if (instanceFailed) *instanceFailed = false;
  // The catalog asks whether a table is open (DB_CREATEINDEX refuses open tables) and closes
  // a table's instances before the table goes (DB_DROPTABLE, DB_UNLOADCATALOG).
  catalog::SetOpenTableProbe(&ProbeOpenTable);
  catalog::SetTableInstanceCloser(&CloseTablesOfDefinition);
  const std::string_view text = name.value_or(std::string_view());
  TableDefinition* definition = FindInOpenedCatalogs(session, text);
  if (definition == nullptr) {
    AddMessage(session, caller == OpenCaller::kStatement
                            ? "Cannot open table " + InQuotes(text) +
                                  " - does not exist in any opened catalog."
                            : "The table " + InQuotes(text) +
                                  " does not exist in any of the opened catalogs.");
    return 0;
  }
  if (IsOpenIn(session, *definition)) {
    AddMessage(session, "The table " + InQuotes(text) + " is already open.");
    return 0;
  }
  if (!catalog::CreateMissingSnapshotFiles(session, *definition)) return 0;
  if (instanceFailed) *instanceFailed = true;
  std::unique_ptr<TableInstance> instance;
  try {
    instance = TableInstance::Create(session.ownHandle, *definition);
    if (!instance) {
      AddMessage(session, "Out of memory.");
      return 0;
    }
    if (!OpenInstance(session, *instance, openMode)) {
      ReleaseInstance(session, std::move(instance));
      return 0;
    }
    session.openTables.push_back(instance->ownHandle);
  } catch (const std::bad_alloc&) {
    AddMessage(session, "Out of memory.");
    if (instance) ReleaseInstance(session, std::move(instance));
    return 0;
  }
  return instance.release()->ownHandle;
}

void CloseKeptInstances(Session& session) { session.keptInstances.reset(); }

void CloseTable(Session& session, TableInstance& instance) {
  CloseKeptInstances(session);
  std::unique_ptr<TableInstance> owned(&instance);
  auto& open = session.openTables;
  open.erase(std::remove(open.begin(), open.end(), instance.ownHandle), open.end());
  ReleaseInstance(session, std::move(owned));
}

void CloseSessionTables(Session& session) {
  CloseKeptInstances(session);
  const std::vector<HANDLE16> handles = session.openTables;
  for (HANDLE16 handle : handles) {
    if (TableInstance* instance = InstanceFromHandle(handle)) CloseTable(session, *instance);
  }
  session.openTables.clear();
}

void CloseTablesOfDefinition(Session& session, const TableDefinition& definition) {
  CloseKeptInstances(session);
  while (TableInstance* instance = OpenInstanceOf(session, definition)) {
    CloseTable(session, *instance);
  }
}

}  // namespace k8::query
