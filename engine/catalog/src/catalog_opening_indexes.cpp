// Index files at opening: deleting those that no longer fit their definition, building the
// missing ones from the data file.
#include <string>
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

// The list of index files in work: the catalog file's name up to its last "." + ".k8i".
std::string IndexWorkListPath(const Catalog& catalog) {
  return k8::WithoutExtension(catalog.FilePath()) + ".k8i";
}

}  // namespace

void SetIndexFileBuilder(IndexFileBuilder builder) {
  gIndexFileBuilder = builder ? builder : &BuildWithTableFile;
}
IndexFileBuilder InstalledIndexFileBuilder() { return gIndexFileBuilder; }

uint16_t IndexKindOf(const TableDefinition& table) {
  return IndexFormatOf(table.format) == kIndexFormatNtx ? kIndexKindNtx : kIndexKindNdx;
}

std::vector<std::string> IndexFilesToRebuild(const Catalog& catalog, const Catalog* old) {
  std::vector<std::string> files;
  for (const auto& table : catalog.tables) {
    if (table->IsDerived() || !table->rebuildIndexes) continue;
    const TableDefinition* oldTable = old != nullptr ? FindTable(*old, table->name) : nullptr;
    const uint16_t extensionFormat =
        oldTable != nullptr && !oldTable->IsDerived() ? oldTable->format : table->format;
    for (const Index* index : table->indexes) {
      files.push_back(IndexFilePath(*table, index->number, extensionFormat));
    }
  }
  return files;
}

void DeleteIndexFilesToRebuild(const Catalog& catalog, const Catalog* old) {
  for (const std::string& file : IndexFilesToRebuild(catalog, old)) platform::DosDelete(file);
}

bool MarkIndexFilesInWork(Session& session, const Catalog& catalog,
                          const std::vector<std::string>& files) {
  if (files.empty()) return true;
  std::string text;
  for (const std::string& file : files) text += file + "\n";
  const std::string marker = IndexWorkListPath(catalog);
  platform::DosHandle handle = 0;
  platform::DosError result = platform::DosCreate(marker, 0, &handle);
  if (result == platform::dos::kOk) {
    uint32_t done = 0;
    result = platform::DosWrite(handle, text.data(), static_cast<uint32_t>(text.size()), &done);
    if (result == platform::dos::kOk && done < text.size()) result = platform::dos::kDiskFull;
    if (result == platform::dos::kOk) result = platform::DosFlush(handle);
    platform::DosClose(handle);
  }
  if (result != platform::dos::kOk) {
    platform::DosDelete(marker);
    AddMessage(session, "Disk error writing " + Quoted(marker) + ".");
    return false;
  }
  return true;
}

void RemoveIndexFilesInWork(const Catalog& catalog) {
  platform::DosDelete(IndexWorkListPath(catalog));
}

void DeleteIndexFilesLeftInWork(const Catalog& catalog) {
  const std::string marker = IndexWorkListPath(catalog);
  platform::DosHandle handle = 0;
  if (platform::DosOpen(marker, platform::kAccessRead, &handle) != platform::dos::kOk) return;
  std::string text;
  char chunk[4096];
  uint32_t done = 0;
  while (platform::DosRead(handle, chunk, sizeof chunk, &done) == platform::dos::kOk && done > 0) {
    text.append(chunk, done);
  }
  platform::DosClose(handle);
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    platform::DosDelete(text.substr(start, end - start));
  }
  platform::DosDelete(marker);
}

bool BuildMissingIndexFiles(Session& session, const TableDefinition& table) {
  if (table.IsDerived()) return true;
  std::vector<const Index*> missing;
  for (const Index* index : table.indexes) {
    if (!FileExists(IndexFilePath(table, index->number))) missing.push_back(index);
  }
  if (missing.empty()) return true;
  if (table.catalog != nullptr) {
    std::vector<std::string> files;
    for (const Index* index : missing) files.push_back(IndexFilePath(table, index->number));
    if (!MarkIndexFilesInWork(session, *table.catalog, files)) return false;
  }

  std::unique_ptr<DbfTable> dataFile = OpenTableFile(session.ownHandle, DataFilePath(table),
                                                     IndexKindOf(table), Engine().defaultOpenMode);
  if (!dataFile) return false;
  bool ok = true;
  size_t built = 0;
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
    ++built;
  }
  CloseTableFile(dataFile);
  if (table.catalog != nullptr) {
    // A failed build leaves the files from the failing one on named (the ones before it are
    // complete): the next opening builds them whole again.
    if (ok) {
      RemoveIndexFilesInWork(*table.catalog);
    } else {
      std::vector<std::string> unfinished;
      for (size_t i = built; i < missing.size(); ++i) {
        unfinished.push_back(IndexFilePath(table, missing[i]->number));
      }
      MarkIndexFilesInWork(session, *table.catalog, unfinished);
    }
  }
  return ok;
}

}  // namespace k8::catalog
