/*
 * Keeps three engine-wide hooks that let other code plug into the catalog: a cursor prototype
 * factory, an analyzer for derived tables and a probe for open tables. The define functions fetch
 * the first two when they build a table, and DB_CREATEINDEX asks the third. The factory may be
 * null and its caller must test for that, whereas the analyzer falls back to a default.
 */
#include "catalog/extension_points.h"

namespace k8::catalog {
namespace {

// Ignores the expression, so a table defined through this default starts without columns.
std::unique_ptr<TableDefinition> AnalyzeWithoutColumns(Session&, Catalog& catalog,
                                                       std::string_view) {
  return TableDefinition::Create(catalog, TableKind::kDerived);
}

// Engine-wide, like the rest of the engine state: one thread uses a loaded library at a time.
CursorPrototypeFactory gCursorPrototypeFactory = nullptr;
RelationalExpressionAnalyzer gAnalyzer = &AnalyzeWithoutColumns;
OpenTableProbe gOpenTableProbe = nullptr;

}  // namespace

void SetCursorPrototypeFactory(CursorPrototypeFactory factory) { gCursorPrototypeFactory = factory; }
CursorPrototypeFactory InstalledCursorPrototypeFactory() { return gCursorPrototypeFactory; }

void SetRelationalExpressionAnalyzer(RelationalExpressionAnalyzer analyzer) {
  gAnalyzer = analyzer ? analyzer : &AnalyzeWithoutColumns;
}
RelationalExpressionAnalyzer InstalledRelationalExpressionAnalyzer() { return gAnalyzer; }

void SetOpenTableProbe(OpenTableProbe probe) { gOpenTableProbe = probe; }
bool IsTableOpenInSession(const Session& session, const TableDefinition& table) {
  // With no probe installed every table counts as closed.
  return gOpenTableProbe != nullptr && gOpenTableProbe(session, table);
}

}  // namespace k8::catalog
