// Opening a loaded catalog (DB_OPENCATALOG): bringing the table files in line with the catalog.
//
// Each base table gets an open state from the files present and from the catalog backup (the
// ".sco" copy of the catalog file made at the last opening that changed anything):
//   1 create        no data file: the files are created empty, under temporary names first;
//   2 exists        data file present, backup date and time equal to the catalog file's;
//   3 unchanged     data file present, the backup's definition of the table is the same;
//   4 restructure   the definition changed since the backup;
//   5 convert       only an old Tessel format file exists;
//   6 adopt         a data file the backup does not know.
// States 4, 5 and 6 copy the existing rows into new files (catalog_restructure.h); without the
// table layer's copiers installed they are refused with a message naming the table, before any
// file is changed.
//
// Rules the opening keeps:
//  1. New table files are written under "k8Tmp<n>" names (the replace list) and put in place
//     only after every table succeeded; the files they replace are set aside ("k8Old<n>") and
//     deleted only once the backup is written. A failed opening deletes the new files and gives
//     the old ones back, so existing table files are untouched.
//  2. The backup is rewritten only when something may have changed (no backup, or its date and
//     time differ from the catalog file's): a second opening of an unchanged catalog does no
//     restructuring work.
//  3. Index files that no longer fit their definition (and the old-format index files of a
//     converted table) are deleted once the new files are in place; every missing index file
//     is then built from its data file, and a build that fails leaves no file behind.
//  4. A failed opening leaves the catalog loaded and not opened; it may be retried.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalog.h"
#include "catalog/names.h"
#include "frame/session.h"

namespace k8 {
class DbfTable;
}

namespace k8::catalog {

// DB_OPENCATALOG. An opened catalog succeeds at once and changes nothing. Sends begin wait
// "Opening Catalog...", progress "Restructuring Database..." unless the backup shows nothing
// changed, keep alive for every row copied into new files, progress "Building index..." for
// each index built, and end wait.
bool OpenCatalog(Session& session, const TextArg& name);

// Builds one index file from the table's data file: `indexFile` is the file's path without its
// extension (the index kind of the data file chooses ".NDX" or ".NTX"), `keyExpression` the
// expression stored in it. The builder shows the "Building index..." wait. On failure it has
// added its messages to the session.
using IndexFileBuilder = bool (*)(Session& session, DbfTable& dataFile,
                                  std::string_view indexFile, std::string_view keyExpression);
// Replaces the builder (tests); nullptr restores the default: the storage layer's build.
void SetIndexFileBuilder(IndexFileBuilder builder);
IndexFileBuilder InstalledIndexFileBuilder();

// Builds every index file of a base table whose file is missing (index numbers as last
// renumbered). Used by the opening and, for one table, by the table layer.
bool BuildMissingIndexFiles(Session& session, const TableDefinition& table);

// A snapshot table whose data file cannot be opened for reading gets its files created empty
// (opening a table, before its instance is made); "Error creating snapshot file." on failure.
// Any other table, and a snapshot whose data file opens, is left alone.
bool CreateMissingSnapshotFiles(Session& session, const TableDefinition& table);

// The data file's index kind for the table's format word: 0x200 for NTX, else 0x100.
uint16_t IndexKindOf(const TableDefinition& table);

// The catalog backup: the catalog file's path up to the last "." of its name, then ".sco"
// (MAILBOX.SC -> MAILBOX.sco).
std::string CatalogBackupPath(const Catalog& catalog);

}  // namespace k8::catalog
