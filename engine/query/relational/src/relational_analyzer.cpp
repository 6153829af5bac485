#include "query/relational_analyzer.h"

#include <new>

#include "catalog/extension_points.h"
#include "frame/warnings.h"
#include "query/relational_operator_table.h"
#include "query/relational_parser.h"

namespace k8::query {

std::unique_ptr<catalog::TableDefinition> AnalyzeRelationalExpression(Session& session,
                                                                      catalog::Catalog& catalog,
                                                                      std::string_view expression) {
  try {
    return ParseRelationalExpression(session, catalog, expression);
  } catch (const std::bad_alloc&) {
    AddMessage(session, "Out of memory.");
    return nullptr;
  }
}

void InstallRelationalExpressions() {
  RelationalOperators();
  catalog::SetRelationalExpressionAnalyzer(&AnalyzeRelationalExpression);
}

namespace {

// Loading the library creates the operator table and installs the analysis.
[[maybe_unused]] const bool kInstalledAtLoad = (InstallRelationalExpressions(), true);

}  // namespace

}  // namespace k8::query
