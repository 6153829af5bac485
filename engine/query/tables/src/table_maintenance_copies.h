// Packing and re-indexing a table so that a failure or a crash at any moment leaves its files
// whole: the data file, its memo file and its index files are copied under work names beside
// them ("k8Pak001.DBF", "k8Pak001.DBT", "k8Pak002.NDX" ...), the copy is packed (or its indexes
// rebuilt), and only then are the copies written over the table's files, named first in the
// placement record beside the catalog (storage/redo_placement.h) so that the next opening
// finishes the writing when a process ends in the middle of it. The table's files keep their
// names and every handle open on them.
#pragma once
#include <string>

#include "frame/session.h"
#include "storage/dbf_table.h"

namespace k8::query {

enum class TableWork { kPack, kReindex };

// Packs or re-indexes the open table (its indexes open in their slots). A failure before the
// copies are complete leaves the files untouched; a failure while they are written over the
// files leaves the record, and the next opening of the catalog completes the work. recordPath:
// the placement record's path; empty works in place.
bool MaintainThroughCopies(Session& session, DbfTable& table, const std::string& recordPath,
                           TableWork work);

}  // namespace k8::query
