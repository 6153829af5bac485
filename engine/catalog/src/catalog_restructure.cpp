// Restructuring, converting and adopting a table's existing files while its catalog is opened:
// the new files under temporary names, then the rows through the installed copiers.
#include "catalog/catalog_restructure.h"

#include <cstdio>

#include "catalog/table_files.h"
#include "catalog_restructure_steps.h"
#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "storage/file_names.h"

namespace k8::catalog {
namespace {

// Internal failures of the opening's states.
constexpr int kOldTableMissing = 203;
constexpr int kRestructureWithoutDirectory = 204;
constexpr int kConversionWithoutDirectory = 205;
constexpr int kAdoptionWithoutDirectory = 206;

constexpr size_t kOldIndexNameLength = 8;  // an old-format index file: the table name's start

constexpr const char* kConversionFailed = "Error converting old format table to dBase format.";

// Engine-wide, like the other seams: one thread uses a loaded library at a time.
TableRowsCopier gRowsCopier = nullptr;
OldTableConverter gOldTableConverter = nullptr;

// The table's new files under their temporary name. A data file path without a directory
// cannot have one: the replace list's message, then the state's internal failure.
bool CreateNewFiles(Session& session, NewTableFiles& newFiles, const TableDefinition& table,
                    int noDirectoryFailure, std::string* temporary) {
  if (newFiles.Create(table, temporary)) return true;
  if (k8::DirectoryPart(DataFilePath(table)).empty()) {
    InternalFailure(session, noDirectoryFailure);
  }
  return false;
}

// Copies the rows of the existing data file, written with source, into table's new files.
bool CopyRows(Session& session, NewTableFiles& newFiles, const TableDefinition& source,
              const TableDefinition& table, int noDirectoryFailure) {
  std::string temporary;
  if (!CreateNewFiles(session, newFiles, table, noDirectoryFailure, &temporary)) return false;
  const std::string existing = DataFilePath(table);
  return gRowsCopier(session, TableRowsCopy{source, existing, table, temporary});
}

const char* FieldListMessage(FieldListResult result) {
  switch (result) {
    case FieldListResult::kOutOfMemory:
      return "Out of memory.";
    case FieldListResult::kCannotOpen:
      return "Cannot find the existing dBase file.";
    case FieldListResult::kReadError:
      return "Disk error reading dBase file.";
    case FieldListResult::kNotDbase:
    default:
      return "The existing file is not a dBase file.";
  }
}

}  // namespace

void SetTableRowsCopier(TableRowsCopier copier) { gRowsCopier = copier; }
TableRowsCopier InstalledTableRowsCopier() { return gRowsCopier; }
void SetOldTableConverter(OldTableConverter converter) { gOldTableConverter = converter; }
OldTableConverter InstalledOldTableConverter() { return gOldTableConverter; }

bool BringTableInLine(Session& session, NewTableFiles& newFiles, const TableDefinition& table,
                      const Catalog* old) {
  if (table.IsDerived()) return true;
  switch (table.openState) {
    case OpenState::kCreate:
      return newFiles.Create(table);
    case OpenState::kRestructure:
      return RestructureTable(session, newFiles, table, old);
    case OpenState::kConvertOldFormat:
      return ConvertOldFormatTable(session, newFiles, table);
    case OpenState::kAdoptDbaseFile:
      return AdoptDbaseFile(session, newFiles, table);
    default:
      return true;
  }
}

bool RestructureTable(Session& session, NewTableFiles& newFiles, const TableDefinition& table,
                      const Catalog* old) {
  const TableDefinition* source = old != nullptr ? FindTable(*old, table.name) : nullptr;
  if (source == nullptr || source->IsDerived()) {
    InternalFailure(session, kOldTableMissing);
    return false;
  }
  return CopyRows(session, newFiles, *source, table, kRestructureWithoutDirectory);
}

bool ConvertOldFormatTable(Session& session, NewTableFiles& newFiles,
                           const TableDefinition& table) {
  std::string temporary;
  if (!CreateNewFiles(session, newFiles, table, kConversionWithoutDirectory, &temporary)) {
    return false;
  }
  const std::string oldFile = OldFormatDataFilePath(table);
  if (gOldTableConverter(session, OldTableConversion{table, oldFile, temporary})) return true;
  AddMessage(session, kConversionFailed);
  return false;
}

void DeleteOldFormatIndexFiles(const Catalog& catalog) {
  for (const auto& table : catalog.tables) {
    if (table->IsDerived() || table->openState != OpenState::kConvertOldFormat) continue;
    const std::string& directory = !table->indexPath.empty()   ? table->indexPath
                                   : !table->tablePath.empty() ? table->tablePath
                                                               : catalog.directory;
    for (const Index* index : table->indexes) {
      char number[8];
      std::snprintf(number, sizeof number, "%03d", index->number);
      platform::DosDelete(directory + table->name.substr(0, kOldIndexNameLength) + "." + number);
    }
  }
}

bool AdoptDbaseFile(Session& session, NewTableFiles& newFiles, const TableDefinition& table) {
  std::vector<FieldListEntry> fields;
  const FieldListResult read = ReadFieldList(DataFilePath(table), &fields);
  if (read != FieldListResult::kOk) {
    AddMessage(session, FieldListMessage(read));
    return false;
  }
  const AdoptedDefinition adopted = DefinitionFromFields(session, table, fields);
  if (adopted.table == nullptr) return false;
  return CopyRows(session, newFiles, *adopted.table, table, kAdoptionWithoutDirectory);
}

}  // namespace k8::catalog
