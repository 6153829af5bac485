// Reading the shell's schema definition commands: table formats, column specifications and
// foreign keys, in words, turned into the engine's numbers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "K8DBN200.h"

namespace k8db_shell {

// "character", "numeric", "date", "autokey", "memo", "logical", "binary" (any case).
std::optional<K8ColumnType> ColumnTypeWord(std::string_view word);
const char* ColumnTypeName(int type);

// The words after a table's index name: "[dbase3|dbase4] [ndx|ntx]" (default dbase4 ndx).
std::optional<uint16_t> TableFormat(std::string_view words, std::string* error);

// "COLUMN TYPE [WIDTH [DECIMALS]] [default VALUE]".
struct ColumnDefinition {
  std::string name;
  K8ColumnType type = K8Column_Character;
  int16_t width = 0;
  int16_t decimals = 0;
  std::string defaultValue;
};
std::optional<ColumnDefinition> ParseColumnDefinition(std::string_view text, std::string* error);

// "COLUMNS references PARENT [update cascade|default|restrict] [delete cascade|default|restrict]
// [nulls]": a rule not given is restrict.
struct ForeignKeyDefinition {
  std::string columns;
  std::string parent;
  uint16_t options = 0;
};
std::optional<ForeignKeyDefinition> ParseForeignKey(std::string_view text, std::string* error);

}  // namespace k8db_shell
