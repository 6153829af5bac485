// Index files at opening: deleting those that no longer fit their definition, building the
// missing ones from the data file.
#include <vector>

#include "catalog/catalog_opening.h"
#include "catalog/table_files.h"
#include "catalog_opening_steps.h"
#include "frame/engine_state.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/index_files.h"
#include "storage/table_file.h"

namespace k8::catalog {
namespace {

// The index build of the storage layer (NDX or NTX by the data file's index kind); it shows its
// own "Building index..." wait.
bool BuildWithTableFile(Session& session, DbfTable& dataFile, std::string_view indexFile,
                        std::string_view keyExpression) {
  if (k8::CreateIndex(dataFile, indexFile, keyExpression) > 0) return true;
  // A file left half built would count as present at the next opening and never be rebuilt.
  const std::string file =
      std::string(indexFile) + (dataFile.indexKind() == kIndexKindNtx ? ".NTX" : ".NDX");
  platform::DosDelete(file);
  AddMessage(session, "Could not build the index file " + Quoted(file) + ".");
  return false;
}

// Engine-wide, like the other seams: one thread uses a loaded library at a time.
IndexFileBuilder gIndexFileBuilder = &BuildWithTableFile;

}  // namespace

void SetIndexFileBuilder(IndexFileBuilder builder) {
  gIndexFileBuilder = builder ? builder : &BuildWithTableFile;
}
IndexFileBuilder InstalledIndexFileBuilder() { return gIndexFileBuilder; }

uint16_t IndexKindOf(const TableDefinition& table) {
  return IndexFormatOf(table.format) == kIndexFormatNtx ? kIndexKindNtx : kIndexKindNdx;
}

void DeleteIndexFilesToRebuild(const Catalog& catalog, const Catalog* old) {
  for (const auto& table : catalog.tables) {
    if (table->IsDerived() || !table->rebuildIndexes) continue;
    const TableDefinition* oldTable = old != nullptr ? FindTable(*old, table->name) : nullptr;
    const uint16_t extensionFormat =
        oldTable != nullptr && !oldTable->IsDerived() ? oldTable->format : table->format;
    for (const Index* index : table->indexes) {
      platform::DosDelete(IndexFilePath(*table, index->number, extensionFormat));
    }
  }
}

bool BuildMissingIndexFiles(Session& session, const TableDefinition& table) {
  if (table.IsDerived()) return true;
  std::vector<const Index*> missing;
  for (const Index* index : table.indexes) {
    if (!FileExists(IndexFilePath(table, index->number))) missing.push_back(index);
  }
  if (missing.empty()) return true;

  std::unique_ptr<DbfTable> dataFile = OpenTableFile(session.ownHandle, DataFilePath(table),
                                                     IndexKindOf(table), Engine().defaultOpenMode);
  if (!dataFile) return false;
  bool ok = true;
  for (const Index* index : missing) {
    const KeyExpression key = IndexKeyExpression(*index);
    if (!key.ok()) {
      AddMessage(session, key.error);
      ok = false;
      break;
    }
    const std::string indexFile = k8::WithoutExtension(IndexFilePath(table, index->number));
    if (!gIndexFileBuilder(session, *dataFile, indexFile, key.text)) {
      ok = false;
      break;
    }
  }
  CloseTableFile(dataFile);
  return ok;
}

}  // namespace k8::catalog
