// The temporary definition of an adopted dBase file, read from its field list.
#include <optional>

#include "catalog/column.h"
#include "catalog_restructure_steps.h"
#include "frame/warnings.h"

namespace k8::catalog {
namespace {

constexpr int kUnknownFieldType = 207;

// Only these capital letters are known; a lowercase "c" gives nullopt just as an unknown letter
// does, and the caller turns that into an internal failure.
std::optional<ColumnType> ColumnTypeOfField(char letter) {
  switch (letter) {
    case 'C':
      return ColumnType::kCharacter;
    case 'D':
      return ColumnType::kDate;
    case 'F':
    case 'N':
      return ColumnType::kNumeric;
    case 'L':
      return ColumnType::kLogical;
    case 'M':
      return ColumnType::kMemo;
    default:
      return std::nullopt;
  }
}

}  // namespace

AdoptedDefinition DefinitionFromFields(Session& session, const TableDefinition& table,
                                       const std::vector<FieldListEntry>& fields) {
  AdoptedDefinition adopted;
  adopted.holder = Catalog::Create();
  // The definition is created against its holder, so a failed holder skips this step and both
  // failures end in the same message.
  std::unique_ptr<TableDefinition> made =
      adopted.holder ? TableDefinition::Create(*adopted.holder, TableKind::kBase) : nullptr;
  if (!made) {
    AddMessage(session, "Out of memory.");
    return {};
  }
  // The source's catalog must be set here. Its name and directory are copied along with the
  // table's own names and paths so that the temporary definition refers to the same files.
  adopted.holder->name = table.catalog->name;
  adopted.holder->directory = table.catalog->directory;
  made->name = table.name;
  made->indexName = table.indexName;
  made->format = table.format;
  made->oldFormatExtension = table.oldFormatExtension;
  made->fileName = table.fileName;
  made->tablePath = table.tablePath;
  made->indexPath = table.indexPath;

  int32_t id = 0;
  for (const FieldListEntry& field : fields) {
    const std::optional<ColumnType> type = ColumnTypeOfField(field.type);
    if (!type) {
      InternalFailure(session, kUnknownFieldType);
      // The partly built definition is released on return, and the null table in the empty result
      // is what AdoptDbaseFile tests.
      return {};
    }
    Column::Common common;
    common.table = made.get();
    // Ids follow field order from 1, so the third field gets id 3 and its rows go to the catalog
    // column of id 3, whatever either is called.
    common.id = ++id;
    common.name = field.name;
    Column* column = made->AdoptColumn(
        MakeColumn(*type, std::move(common), field.width, field.decimals));
    made->columns.push_back(column);
    made->visibleColumns.push_back(column);
  }
  // The pointer is taken before the move, which leaves made null but does not relocate the
  // definition. It stays valid only while the holder lives, so the caller must keep the whole
  // result.
  adopted.table = made.get();
  adopted.holder->tables.push_back(std::move(made));
  return adopted;
}

}  // namespace k8::catalog
