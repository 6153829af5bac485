#include "query/operator_project.h"

#include <algorithm>
#include <vector>

namespace k8::query {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<std::string> ProjectOperand(catalog::TableDefinition& operand,
                                          std::string_view list) {
  std::vector<catalog::Column*> named;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = TrimBlanks(list.substr(start, comma - start));
    start = comma + 1;
    if (name.empty()) continue;
    const catalog::ColumnLookup lookup = catalog::LookupColumn(operand.visibleColumns, name);
    if (lookup.ambiguous) {
      return "Column " + Quoted(name) + " in project expression is ambiguous. " +
             "Use \"TableName . ColumnName\" format.";
    }
    if (lookup.column == nullptr) {
      return "Column " + Quoted(name) + " in project expression does not exist in the table.";
    }
    named.push_back(lookup.column);
  }
  if (named.empty()) return "Project column list must specify at least one column.";
  std::erase_if(operand.visibleColumns, [&named](const catalog::Column* column) {
    return std::find(named.begin(), named.end(), column) == named.end();
  });
  return std::nullopt;
}

}  // namespace k8::query
