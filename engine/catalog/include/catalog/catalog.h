// The catalog record: a named set of table definitions, reached through a 16-bit handle
// (HandleKind::kCatalog). Catalogs under definition and loaded catalogs are owned through the
// session's handle lists; catalog_lifecycle.h creates and frees them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_format.h"
#include "catalog/table_definition.h"
#include "platform/dosfile.h"

namespace k8::catalog {

class CatalogClaim;

struct Catalog {
  // A new record registered under its own handle; nullptr when no handle is left.
  static std::unique_ptr<Catalog> Create();
  // Releases the table definitions (in reverse order of definition) and closes the catalog file.
  ~Catalog();
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // Directory + file name.
  std::string FilePath() const { return directory + fileName; }

  HANDLE16 ownHandle = 0;
  HANDLE16 ownerSession = 0;  // the session whose list holds the catalog
  std::string name;           // 1 to 8 characters
  uint32_t versionStamp = format::kVersionStamp;
  std::array<uint8_t, format::kCatalogReservedSize> reserved{};
  std::string directory;  // up to and including its last "\" (or "/", or ":"); may be empty
  std::string fileName;
  platform::DosHandle file = 0;  // the catalog file while it is held open
  std::vector<std::unique_ptr<TableDefinition>> tables;  // definition order
  // Cursor prototypes that belong to the catalog rather than to one table (the intermediate
  // nodes of derived tables); a table's own prototype is held by the table.
  std::vector<std::unique_ptr<CursorPrototype>> cursorPrototypes;
  bool opened = false;
  // The process's single-user claim on the catalog file while the catalog is opened
  // (catalog/catalog_claim.h); shared by every session of the process that opened it.
  std::shared_ptr<CatalogClaim> claim;

 private:
  Catalog() = default;
};

// The live catalog of a handle, or nullptr.
Catalog* CatalogFromHandle(HANDLE16 handle);

// The first table of that name (without regard to case), or nullptr.
TableDefinition* FindTable(const Catalog& catalog, std::string_view name);

// Splits a catalog file path after its last "\" or "/", or after ":" when there is neither.
void SplitCatalogPath(std::string_view path, std::string* directory, std::string* fileName);

}  // namespace k8::catalog
