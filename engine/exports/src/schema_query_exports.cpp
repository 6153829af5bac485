// Schema query exports. The session family (DB_TABLETYPE and the calls on a table handle)
// checks its handles and reports a failure. The DB_K8... family and the list box loaders work
// on table definitions found by name across all live sessions; they trust the table definition
// handle they are given (one that is no live table definition gives 0 or an empty text) and
// report nothing, except the ambiguity message of DB_K8COLPOS, reported to the caller's session.
#include <cstring>
#include <string>

#include "catalog/schema_query.h"
#include "catalog/schema_query_listbox.h"
#include "catalog/schema_query_lookup.h"
#include "export_frame.h"
#include "query/table_instance.h"

using namespace k8;
using catalog::Column;
using catalog::TableDefinition;
using query::TableInstance;

namespace {

// Runs the work of a call whose handles have been checked. A zero result is a failure whose
// messages are in the session: they are reported. The only exception the work can meet is a
// failed allocation; it becomes "Out of memory." and never leaves the export.
template <typename Work>
int16_t Reported(Session& session, Work work) {
  int16_t result = 0;
  try {
    result = work();
  } catch (...) {
    AddMessage(session, "Out of memory.");
    result = 0;
  }
  if (result == 0) Report(session);
  return result;
}

// Runs the work of a call without a session: a failed allocation gives 0 and no message.
template <typename Work>
int16_t Quiet(Work work) {
  try {
    return work();
  } catch (...) {
    return 0;
  }
}

void CopyText(const std::string& text, char* buffer) {
  if (buffer) std::memcpy(buffer, text.c_str(), text.size() + 1);
}

// The session and the open instance of a checked table handle (the checks report on failure).
TableInstance* CheckedInstance(const char* routine, K8USER user, K8TABLE table, Session** session) {
  *session = SessionForTable(routine, user, table);
  if (!*session) return nullptr;
  TableInstance* instance = query::InstanceFromHandle(table);
  if (!instance) CheckTableHandle(**session, routine, 0);
  return instance;
}

// The n-th visible column of an open table through its column bindings; out of range adds the
// routine's message.
const Column* BoundColumnReporting(Session& session, TableInstance& instance, int16_t number,
                                   const char* routine) {
  const query::ColumnBinding* binding = query::BindingAt(instance, number);
  if (!binding) catalog::AddColumnNumberOutOfRange(session, routine);
  return binding ? binding->column : nullptr;
}

// A column property of an open table, by number in the definition's visible columns.
template <typename Property>
int16_t TableColumnProperty(const char* routine, K8USER user, K8TABLE table, int16_t number,
                            int16_t* out, Property property) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  return Reported(*session, [&]() -> int16_t {
    const Column* column =
        catalog::VisibleColumnReporting(*session, *instance->definition, number, routine);
    if (!column) return 0;
    if (out) *out = property(*column);
    return 1;
  });
}

// A column text of an open table, by number through its column bindings.
template <typename Text>
int16_t TableColumnText(const char* routine, K8USER user, K8TABLE table, int16_t number,
                        char* buffer, Text text) {
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine, user, table, &session);
  if (!instance) return 0;
  return Reported(*session, [&]() -> int16_t {
    const Column* column = BoundColumnReporting(*session, *instance, number, routine);
    if (!column) return 0;
    CopyText(text(*column), buffer);
    return 1;
  });
}

// A column property of the DB_K8... family: 0 when the handle or the number names no column.
template <typename Property>
int16_t DefinitionColumnProperty(K8TDEF table, int16_t number, Property property) {
  const TableDefinition* definition = catalog::TableFromHandle(table);
  if (!definition) return 0;
  const Column* column = catalog::VisibleColumnAt(*definition, number);
  return column ? property(*column) : 0;
}

// A column text of the DB_K8... family: an empty text when there is no such column.
template <typename Text>
int16_t DefinitionColumnText(K8TDEF table, int16_t number, char* buffer, Text text) {
  if (buffer) *buffer = '\0';
  return Quiet([&]() -> int16_t {
    const TableDefinition* definition = catalog::TableFromHandle(table);
    const Column* column = definition ? catalog::VisibleColumnAt(*definition, number) : nullptr;
    if (!column) return 0;
    CopyText(text(*column), buffer);
    return 1;
  });
}

}  // namespace

extern "C" {

int16_t DB_TABLETYPE(K8USER user, const char* tableName, int16_t* kind) {
  if (kind) *kind = 0;
  Session* session = CheckUserHandle(routine::DB_TABLETYPE, user);
  if (!session) return 0;
  return Reported(*session, [&]() -> int16_t {
    const auto found = catalog::TableKindInSession(*session, catalog::ArgFrom(tableName));
    if (!found) return 0;
    if (kind) *kind = static_cast<int16_t>(*found);
    return 1;
  });
}

int16_t DB_NUMCOLUMNS(K8USER user, K8TABLE table) {
  Session* session = nullptr;
  const TableInstance* instance = CheckedInstance(routine::DB_NUMCOLUMNS, user, table, &session);
  return instance ? static_cast<int16_t>(query::VisibleColumnCount(*instance)) : 0;
}

int16_t DB_COLUMNNAME(K8USER user, K8TABLE table, int16_t number, char* buffer) {
  return TableColumnText(routine::DB_COLUMNNAME, user, table, number, buffer,
                         [](const Column& column) { return column.Name(); });
}

int16_t DB_QUALIFIEDCOLUMNNAME(K8USER user, K8TABLE table, int16_t number, char* buffer) {
  return TableColumnText(routine::DB_QUALIFIEDCOLUMNNAME, user, table, number, buffer,
                         [](const Column& column) { return column.QualifiedName(); });
}

int16_t DB_COLUMNPOS(K8USER user, K8TABLE table, const char* columnName, int16_t* number) {
  if (number) *number = 0;
  Session* session = nullptr;
  TableInstance* instance = CheckedInstance(routine::DB_COLUMNPOS, user, table, &session);
  if (!instance) return 0;
  return Reported(*session, [&]() -> int16_t {
    const int found =
        catalog::VisibleColumnNumber(*session, *instance->definition, columnName ? columnName : "");
    if (found == 0) {
      AddErrorIn(*session, routine::DB_COLUMNPOS);
      return 0;
    }
    if (number) *number = static_cast<int16_t>(found);
    return 1;
  });
}

int16_t DB_COLUMNTYPE(K8USER user, K8TABLE table, int16_t number, int16_t* type) {
  return TableColumnProperty(routine::DB_COLUMNTYPE, user, table, number, type,
                             [](const Column& column) { return column.TypeCode(); });
}

int16_t DB_COLUMNWIDTH(K8USER user, K8TABLE table, int16_t number, int16_t* width) {
  return TableColumnProperty(routine::DB_COLUMNWIDTH, user, table, number, width,
                             [](const Column& column) { return column.DisplayWidth(); });
}

void DB_LOADLISTBOX_TABLES(const char* catalogName, K8HWND listBox) {
  Quiet([&]() -> int16_t {
    catalog::LoadTableNamesIntoListBox(catalogName ? catalogName : "", listBox);
    return 1;
  });
}

void DB_LOADLISTBOX_COLUMNS(const char* tableName, K8HWND listBox) {
  Quiet([&]() -> int16_t {
    catalog::LoadColumnNamesIntoListBox(tableName ? tableName : "", listBox);
    return 1;
  });
}

K8TDEF DB_K8TABLEHANDLE(const char* tableName) {
  const TableDefinition* table = catalog::FindTableInAnySession(tableName ? tableName : "");
  return table ? table->ownHandle : 0;
}

int16_t DB_K8NUMCOLUMNS(K8TDEF table) {
  const TableDefinition* definition = catalog::TableFromHandle(table);
  return definition ? static_cast<int16_t>(catalog::VisibleColumnCount(*definition)) : 0;
}

int16_t DB_K8COLPOS(K8USER user, K8TDEF table, const char* columnName) {
  Session* session = CheckUserHandle(routine::DB_K8COLPOS, user);
  if (!session) return 0;
  const TableDefinition* definition = catalog::TableFromHandle(table);
  if (!definition) return 0;
  const int messagesBefore = session->warningCount;
  int16_t number = 0;
  try {
    number = static_cast<int16_t>(
        catalog::VisibleColumnNumber(*session, *definition, columnName ? columnName : ""));
  } catch (...) {
    AddMessage(*session, "Out of memory.");
  }
  // A name that matches nothing adds no message; only an ambiguous one is reported.
  if (session->warningCount != messagesBefore) Report(*session);
  return number;
}

int16_t DB_K8COLNAME(K8TDEF table, int16_t number, char* buffer) {
  return DefinitionColumnText(table, number, buffer,
                              [](const Column& column) { return column.Name(); });
}

int16_t DB_K8QUALIFIEDCOLNAME(K8TDEF table, int16_t number, char* buffer) {
  return DefinitionColumnText(table, number, buffer,
                              [](const Column& column) { return column.QualifiedName(); });
}

int16_t DB_K8COLWIDTH(K8TDEF table, int16_t number) {
  return DefinitionColumnProperty(table, number,
                                  [](const Column& column) { return column.DisplayWidth(); });
}

int16_t DB_K8COLDECIMALS(K8TDEF table, int16_t number) {
  return DefinitionColumnProperty(table, number,
                                  [](const Column& column) { return column.Decimals(); });
}

int16_t DB_K8COLTYPE(K8USER user, K8TDEF table, int16_t number) {
  if (!CheckUserHandle(routine::DB_K8COLTYPE, user)) return 0;
  return DefinitionColumnProperty(table, number,
                                  [](const Column& column) { return column.TypeCode(); });
}

}  // extern "C"
