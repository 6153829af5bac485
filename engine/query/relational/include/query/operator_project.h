// PROJECT: the columns named in the list stay visible, in the table's column order (the order of
// the list does not reorder them, a name given twice counts once); every other visible column
// stops being visible. All columns stay in the table's column list.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "catalog/table_definition.h"

namespace k8::query {

// Applies the column list (the text between the brackets: names separated by ",", blanks
// around them dropped) to the operand. The refusal's text when a name is ambiguous or not a
// visible column or no name is given; nullopt on success (the operand changed only then).
std::optional<std::string> ProjectOperand(catalog::TableDefinition& operand, std::string_view list);

}  // namespace k8::query
