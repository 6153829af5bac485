// The open state of every base table: from the files present, then from the old catalog.
#include <array>

#include "byte_codec.h"
#include "catalog/catalog_format.h"
#include "catalog/catalog_restructure.h"
#include "catalog/names.h"
#include "catalog/table_files.h"
#include "catalog_opening_steps.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/dosfile.h"
#include "storage/file_names.h"

namespace k8::catalog {
namespace {

// Old Tessel table files carry their version stamp here.
constexpr uint32_t kOldFormatStampOffset = 79;
constexpr size_t kFieldNameLength = 10;  // the data file's field name: the column name's start

bool HoldsOldFormatStamp(const std::string& path) {
  platform::DosHandle file = 0;
  // A file that cannot be opened counts as holding no stamp, so the caller gets the same false for
  // a missing file, a locked one and one with another stamp.
  if (platform::DosOpen(path, platform::kAccessRead, &file) != platform::dos::kOk) return false;
  std::array<uint8_t, 4> stamp{};
  uint32_t done = 0;
  // The chain stops at the first step that fails. The read covers bytes 79 to 82, so a file
  // shorter than 83 bytes cannot fill the stamp, and a partly filled one is not compared.
  const bool read =
      platform::DosSeek(file, kOldFormatStampOffset, platform::SeekFrom::kBegin, nullptr) ==
          platform::dos::kOk &&
      platform::DosRead(file, stamp.data(), stamp.size(), &done) == platform::dos::kOk &&
      done == stamp.size();
  platform::DosClose(file);
  return read && ReadLE32(stamp.data()) == format::kOldTesselVersionStamp;
}

// Two columns are stored alike in a data file: same id, type, width and decimals, and the same
// field name (the data file finds its fields by name).
bool SameStoredColumn(const Column& a, const Column& b) {
  // Names count only up to 10 characters and without regard to case: CustomerName1 and
  // CUSTOMERNAME2 both clip to CUSTOMERNA, so that rename alone does not call for a restructure.
  return a.Id() == b.Id() && a.Type() == b.Type() && a.DisplayWidth() == b.DisplayWidth() &&
         a.Decimals() == b.Decimals() &&
         EqualsNoCase(Clip(a.Name(), kFieldNameLength), Clip(b.Name(), kFieldNameLength));
}

// Column lists compared position by position: a data file or an index key built for one list
// holds its fields, and its key parts, in that order.
bool ColumnListsDiffer(const std::vector<Column*>& a, const std::vector<Column*>& b) {
  // The sizes must be compared first, since the loop reads b at a's positions.
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!SameStoredColumn(*a[i], *b[i])) return true;
  }
  return false;
}

// Index n of one list is built from other columns than index n of the other: its file holds
// another key.
bool IndexListsDiffer(const TableDefinition& a, const TableDefinition& b) {
  // Only the number of indexes, their order and their key columns count. Two indexes that swap
  // places therefore differ, unless their keys are alike.
  if (a.indexes.size() != b.indexes.size()) return true;
  for (size_t i = 0; i < a.indexes.size(); ++i) {
    if (ColumnListsDiffer(a.indexes[i]->columns, b.indexes[i]->columns)) return true;
  }
  return false;
}

// A name the old catalog holds as a derived table gives nullptr too, as it had no data file of its
// own. The result points into old and must not outlive it.
const TableDefinition* OldBaseTable(const Catalog& old, const TableDefinition& table) {
  const TableDefinition* found = FindTable(old, table.name);
  return found != nullptr && !found->IsDerived() ? found : nullptr;
}

void SetState(TableDefinition& table, OpenState state, bool rebuildIndexes) {
  table.openState = state;
  table.rebuildIndexes = rebuildIndexes;
}

}  // namespace

std::string OldFormatDataFilePath(const TableDefinition& table) {
  // Without this test the path would end in a bare dot. With the extension T01, C:\DATA\ORDERS.DBF
  // becomes C:\DATA\ORDERS.T01.
  if (table.oldFormatExtension.empty()) return {};
  return k8::WithoutExtension(DataFilePath(table)) + "." + table.oldFormatExtension;
}

bool FileExists(const std::string& path) {
  uint8_t attributes = 0;
  return platform::DosGetAttributes(path, &attributes) == platform::dos::kOk &&
         (attributes & platform::kAttrDirectory) == 0;
}

void AlignCompanionNames(const Catalog& catalog) {
  for (const auto& table : catalog.tables) {
    if (table->IsDerived()) continue;
    const std::string dataFile = DataFilePath(*table);
    if (!FileExists(dataFile)) continue;
    // The returned path is not needed; the call is made for the rename it may do.
    k8::AlignedCompanionPath(dataFile, ".DBT");
    k8::AlignedCompanionPath(dataFile, ".DBB");
  }
}

// Runs before the other state decisions, which start from its result. With a backup, kExists is
// provisional and DecideStatesFromOldCatalog replaces it; without one, kExists means that only an
// old-format file was found, and CheckOldFormatTables must confirm it.
void DecideStatesFromFiles(Catalog& catalog, bool backupExists) {
  for (const auto& table : catalog.tables) {
    if (table->IsDerived()) continue;
    if (FileExists(DataFilePath(*table))) {
      if (backupExists) {
        SetState(*table, OpenState::kExists, false);
      } else {
        SetState(*table, OpenState::kAdoptDbaseFile, true);
      }
      continue;
    }
    const std::string oldFormatFile = OldFormatDataFilePath(*table);
    if (!backupExists && !oldFormatFile.empty() && FileExists(oldFormatFile)) {
      SetState(*table, OpenState::kExists, false);
    } else {
      // With a backup, a missing data file leads here even when an old-format file is present. The
      // index flag is set because index files left from an earlier data file would not match the
      // new empty one.
      SetState(*table, OpenState::kCreate, true);
    }
  }
}

void DecideStatesFromOldCatalog(Catalog& catalog, const Catalog& old) {
  for (const auto& table : catalog.tables) {
    // A table to be created has no existing rows to compare or carry over, so it keeps its state
    // and its set flag.
    if (table->IsDerived() || table->openState == OpenState::kCreate) continue;
    const TableDefinition* oldTable = OldBaseTable(old, *table);
    if (!oldTable) {
      SetState(*table, OpenState::kAdoptDbaseFile, true);
      continue;
    }
    if (ColumnListsDiffer(table->columns, oldTable->columns) ||
        table->format != oldTable->format) {
      SetState(*table, OpenState::kRestructure, true);
    } else {
      SetState(*table, OpenState::kUnchanged, false);
    }
    // This must follow SetState, which overwrites the flag, and it can only raise it. A table with
    // the same columns but a new index key ends as kUnchanged with rebuildIndexes true; a
    // restructured one has the flag already.
    if (ColumnListsDiffer(table->primaryKey, oldTable->primaryKey) ||
        IndexListsDiffer(*table, *oldTable)) {
      table->rebuildIndexes = true;
    }
  }
}

// Meant for an opening without a backup: with one, kExists would stand for an ordinary data file
// and the stamp test would look at the wrong path. States change as the loop goes, so on false the
// tables before the failing one are already kConvertOldFormat.
bool CheckOldFormatTables(Session& session, Catalog& catalog) {
  for (const auto& table : catalog.tables) {
    if (table->IsDerived() || table->openState != OpenState::kExists) continue;
    if (!HoldsOldFormatStamp(OldFormatDataFilePath(*table))) {
      AddMessage(session, "The old system catalog file (.SCO) for this database is missing.");
      return false;
    }
    table->openState = OpenState::kConvertOldFormat;
  }
  return true;
}

bool RefuseStatesNotAvailable(Session& session, const Catalog& catalog) {
  for (const auto& table : catalog.tables) {
    if (table->IsDerived()) continue;
    const char* what = nullptr;
    switch (table->openState) {
      case OpenState::kRestructure:
        // Inside this switch, continue moves on to the next table, while break leads to the
        // refusal below. Each case that breaks must therefore set what first.
        if (InstalledTableRowsCopier() != nullptr) continue;
        what = "restructuring its existing table files";
        break;
      case OpenState::kConvertOldFormat:
        if (InstalledOldTableConverter() != nullptr) continue;
        what = "converting its old format table file";
        break;
      case OpenState::kAdoptDbaseFile:
        if (InstalledTableRowsCopier() != nullptr) continue;
        what = "adopting its existing dBase file";
        break;
      default:
        continue;
    }
    AddMessage(session, "Table " + Quoted(table->name) + " - " + what +
                            " is not available in this version.");
    return false;
  }
  return true;
}

}  // namespace k8::catalog
