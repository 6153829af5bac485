// The analysis of relational expressions for the catalog's derived-table calls
// (DB_DEFINEDERIVEDTABLE, DB_CREATEDERIVEDTABLE, and derived tables read from a catalog file),
// installed through the catalog's RelationalExpressionAnalyzer seam. Loading the library
// installs it and builds the relational operator table.
#pragma once
#include <memory>
#include <string_view>

#include "catalog/catalog.h"
#include "frame/session.h"

namespace k8::query {

// Parses the expression against the catalog's tables into a new derived table definition
// (kind derived) with its column lists and cursor tree. nullptr after the messages were added.
std::unique_ptr<catalog::TableDefinition> AnalyzeRelationalExpression(Session& session,
                                                                      catalog::Catalog& catalog,
                                                                      std::string_view expression);

// Builds the operator table and installs the analyzer (again: it may have been replaced).
void InstallRelationalExpressions();

}  // namespace k8::query
