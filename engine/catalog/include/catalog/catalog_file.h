// Writing and reading the catalog file (layout in catalog_format.h).
//
// Writing goes to "<directory><catalog name>.@@@" first; only when that file is complete, flushed
// and closed is the old catalog file deleted and the temporary file renamed in its place, so a
// failed write never damages the existing catalog file.
//
// Reading replays the definition calls with the stored arguments, so every check of defining
// runs again. Any byte sequence gives either a catalog or a reported error; reading never
// changes a file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/session.h"
#include "platform/dosfile.h"

namespace k8::catalog {

// Writes the catalog file. On failure the messages (a file message, or FATAL ERROR 200 when the
// temporary file cannot be created and 201 when it cannot be renamed) are in the session.
bool WriteCatalogFile(Session& session, const Catalog& catalog);

// "<directory><catalog name>.@@@".
std::string TemporaryCatalogPath(const Catalog& catalog);

// The file header of the catalog.
std::vector<uint8_t> EncodeCatalogHeader(const Catalog& catalog);
// Appends the table's entry: table header, then body. Fails with a message when the table
// cannot be stored (an expression too long for its length word).
bool EncodeTableEntry(Session& session, const TableDefinition& table, std::vector<uint8_t>& out);

// Reads the catalog file at `path` into a fresh catalog record (one made by NewCatalog, whose
// name is the name the file must hold). `openedFile`, when not 0, is the catalog file already
// opened for reading (the sharing procedure of network sessions opens it); otherwise the file is
// opened here. Either way the open file stays attached to the catalog (Catalog::file) and is
// closed when the catalog is freed. On failure the messages are in the session and the partly
// built catalog is the caller's to free.
bool ReadCatalogInto(Session& session, Catalog& catalog, std::string_view path,
                     platform::DosHandle openedFile = 0);

// A new catalog record named `name` (name rules checked), read from `path`; nullptr on failure.
// The catalog is not yet in any of the session's lists.
std::unique_ptr<Catalog> ReadCatalogFile(Session& session, const TextArg& name,
                                         std::string_view path);

}  // namespace k8::catalog
