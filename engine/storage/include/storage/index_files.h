// The index files of a table, NDX or NTX by the table's index kind: the factory, opening a
// table's index list, creating (building) an index from the table's records, and re-indexing.
//
// A build: the "Building index..." wait (progress instead when a wait is shown already), keep
// alive for every record read and every node written, region locking off while the files are
// made, every record (deleted ones included) read in record order through the read-ahead buffer,
// its stored key sorted with its record number, and the tree written bottom-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "storage/ndx_sort.h"
#include "storage/table_hooks.h"

namespace k8 {

class DbfTable;
class NdxIndex;
class NtxIndex;

constexpr const char* kBuildingIndexText = "Building index...";

struct IndexBuildOptions {
  // What the build's sort keeps in memory before it spills sorted runs to its work file.
  size_t sortMemory = kDefaultSortMemory;
};

// Opens the index file name (without extension) of the table's index kind; nullptr when the
// object's error field is set after construction. A missing file still gives an object (its
// "Database Error" box has been shown).
std::unique_ptr<TableIndex> OpenIndexFile(DbfTable& table, std::string_view name, uint8_t openMode);
// Replaces the table's index objects by the files named in names (comma-separated, leading
// spaces skipped), in the first free slots; the first becomes the controlling index. False at
// the first file that cannot be opened.
bool OpenIndexes(DbfTable& table, std::string_view names);
// Builds the index file name (spaces removed from its file name) from expression over every
// record, then opens it into the first free slot as the controlling index. The slot; -1 when
// the expression is empty, a file fails or no slot is free; 0 when the expression has no valid
// term (or a key too long for a node).
int CreateIndex(DbfTable& table, std::string_view name, std::string_view expression,
                const IndexBuildOptions& options = {});
// The file name (without extension) and key expression of an open NDX or NTX index; false for
// another kind.
bool IndexNameAndExpression(TableIndex* index, std::string* name, std::string* expression);
// Rebuilds every open index by name and expression; the index that controlled the order
// controls it again.
bool Reindex(DbfTable& table, const IndexBuildOptions& options = {});
// Rebuilds one open index in place from the table's records.
bool RebuildIndex(NdxIndex& index, const IndexBuildOptions& options = {});
bool RebuildIndex(NtxIndex& index, const IndexBuildOptions& options = {});

}  // namespace k8
