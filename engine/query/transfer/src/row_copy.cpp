// Copying rows into a table by column names: the current row of another table (DB_IMPORTROW)
// and every row of a relational expression (DB_IMPORTFROM).
#include <string>

#include "catalog/catalog_loading.h"
#include "frame/notify.h"
#include "frame/warnings.h"
#include "query/row_change.h"
#include "query/table_navigation.h"
#include "query/table_open.h"
#include "query/transfer.h"
#include "query/value_access.h"
#include "query/value_text.h"
#include "temporary_table.h"

namespace k8::query {
namespace {

using catalog::ColumnType;

// The source column of that name among all of the source's columns, or nullptr.
const ColumnBinding* Namesake(const TableInstance& source, const catalog::Column& column) {
  for (const ColumnBinding& binding : source.bindings) {
    if (catalog::EqualsNoCase(binding.column->Name(), column.Name())) return &binding;
  }
  return nullptr;
}

// The value a source column gives a target column in the values expression. A date is written
// in the session's default date format, as the values expression reads it; an empty number or
// date is left out (the column keeps its default) because the values expression refuses it.
bool CopiedValue(Session& session, const ColumnBinding& from, const catalog::Column& to,
                 std::string* value, bool* leftOut) {
  if (from.column->Type() == ColumnType::kDate) {
    if (!ReadDate(session, from, nullptr, value)) return false;
  } else if (!ReadValueText(session, from, value)) {
    return false;
  }
  value->resize(TrimTrailingSpaces(*value).size());
  *leftOut = value->empty() && (to.Type() == ColumnType::kNumeric ||
                                to.Type() == ColumnType::kDate);
  return true;
}

}  // namespace

bool CopyRow(Session& session, TableInstance& target, TableInstance& source) {
  std::string values;
  std::string value;
  for (const ColumnBinding& binding : target.bindings) {
    const ColumnBinding* from = Namesake(source, *binding.column);
    if (from == nullptr) continue;
    bool leftOut = false;
    if (!CopiedValue(session, *from, *binding.column, &value, &leftOut)) return false;
    if (leftOut) continue;
    if (!values.empty()) values += ", ";
    values += binding.column->Name() + " = ^" + value + "^";
  }
  // Without a namesake the row is all defaults: it is added as the row buffer calls add one.
  const bool added = values.empty()
                         ? BufferClear(session, target) && BufferAdd(session, target)
                         : AddRow(session, target, values, true);
  if (!added) {
    AddMessage(session, "Error adding row.");
    return false;
  }
  return true;
}

bool ImportFrom(Session& session, TableInstance& target, const catalog::TextArg& catalogName,
                const catalog::TextArg& expression) {
  constexpr const char* kSummary = "DB_ImportFrom";
  if (catalog::IsMissingOrEmpty(catalogName)) {
    AddMessage(session, "\"DB_ImportFrom\" must specify a catalog name.");
    return false;
  }
  if (catalog::IsMissingOrEmpty(expression)) {
    AddMessage(session, "\"DB_ImportFrom\" must specify a relational expression.");
    return false;
  }
  TemporaryTable temporary(session);
  if (!temporary.Define(catalogName, expression)) {
    AddMessage(session, "Invalid relational expression in \"DB_ImportFrom\".");
    return false;
  }
  TableInstance* rows = temporary.Open();
  if (rows == nullptr) {
    AddErrorIn(session, kSummary);
    return false;
  }
  const ScopedWait wait(session, "Importing rows...");
  bool found = false;
  if (!Position(session, *rows, NavigationMode::kFirst, &found)) {
    AddErrorIn(session, kSummary);
    return false;
  }
  while (found) {
    if (!CopyRow(session, target, *rows) ||
        !Position(session, *rows, NavigationMode::kNext, &found)) {
      AddErrorIn(session, kSummary);
      return false;
    }
    KeepAlive(session);
  }
  return true;
}

}  // namespace k8::query
