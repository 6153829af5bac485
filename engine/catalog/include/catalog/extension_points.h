// What the catalog needs from the subsystems above it, installed by them when they start: the
// catalog cannot depend on them (dependencies point downward). Each hook has a stated default
// for as long as nothing is installed.
#pragma once
#include <memory>
#include <string_view>

#include "catalog/catalog.h"
#include "frame/session.h"

namespace k8::catalog {

// Makes a base table's cursor prototype when the table is defined; nullptr means out of memory.
// Default: no factory, and a table has no cursor prototype.
using CursorPrototypeFactory = std::unique_ptr<CursorPrototype> (*)(TableDefinition& table);
void SetCursorPrototypeFactory(CursorPrototypeFactory factory);
CursorPrototypeFactory InstalledCursorPrototypeFactory();

// Analyses a relational expression against the catalog's tables into a new derived table
// definition (kind derived) with its column lists and cursor prototype. The caller then names
// it, stores the expression and adds it to the catalog. On failure the analyser has added its
// messages to the session and returns nullptr.
// Default: a derived table definition without columns.
using RelationalExpressionAnalyzer = std::unique_ptr<TableDefinition> (*)(
    Session& session, Catalog& catalog, std::string_view expression);
void SetRelationalExpressionAnalyzer(RelationalExpressionAnalyzer analyzer);
RelationalExpressionAnalyzer InstalledRelationalExpressionAnalyzer();

// Whether the session has an open instance of the table. Default: no table is ever open.
using OpenTableProbe = bool (*)(const Session& session, const TableDefinition& table);
void SetOpenTableProbe(OpenTableProbe probe);
bool IsTableOpenInSession(const Session& session, const TableDefinition& table);

}  // namespace k8::catalog
