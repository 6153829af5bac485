/*
 * Creates and tears down catalog records, turns their 16-bit handles back into pointers, finds
 * tables by name in list order, and splits a catalog path into directory and file name.
 */
#include "catalog/catalog.h"

#include "catalog/names.h"
#include "platform/handles.h"

namespace k8::catalog {

std::unique_ptr<Catalog> Catalog::Create() {
  std::unique_ptr<Catalog> catalog(new Catalog());
  catalog->ownHandle = platform::RegisterHandle(platform::HandleKind::kCatalog, catalog.get());
  // Handle 0 means that registration failed; the record is freed on return and its destructor then
  // has no handle to release.
  if (catalog->ownHandle == 0) return nullptr;
  return catalog;
}

Catalog::~Catalog() {
  cursorPrototypes.clear();
  // Derived tables refer to the tables defined before them: release the later ones first.
  while (!tables.empty()) tables.pop_back();
  if (file != 0) platform::DosClose(file);
  if (ownHandle != 0) platform::ReleaseHandle(ownHandle);
}

Catalog* CatalogFromHandle(HANDLE16 handle) {
  return platform::LookupAs<Catalog>(handle, platform::HandleKind::kCatalog);
}

TableDefinition* FindTable(const Catalog& catalog, std::string_view name) {
  for (const auto& table : catalog.tables) {
    if (EqualsNoCase(table->name, name)) return table.get();
  }
  return nullptr;
}

void SplitCatalogPath(std::string_view path, std::string* directory, std::string* fileName) {
  // The separator stays with the directory: "C:\DB\X.CAT" gives "C:\DB\" and "X.CAT", while
  // "C:X.CAT" gives "C:" and "X.CAT".
  size_t split = path.find_last_of("\\/");
  if (split == std::string_view::npos) split = path.find_last_of(':');
  const size_t fileStart = split == std::string_view::npos ? 0 : split + 1;
  *directory = std::string(path.substr(0, fileStart));
  *fileName = std::string(path.substr(fileStart));
}

}  // namespace k8::catalog
