/*
 * Creates, opens, rebuilds and reattaches the index files of a table, for both NDX and NTX.
 * CreateIndex and the in-place rebuild meet in ScanAndBuild, which feeds each record's key to the
 * index's sort and then has the tree built from it. CreateIndex builds through a temporary index
 * object, then opens the finished file again and attaches that. Reindex detaches the file indexes
 * and puts each through CreateIndex, while other kinds rebuild themselves. The scan changes shared
 * state (the showDeleted setting, region locking, the controlling index), so the order of saving
 * and restoring matters.
 */
#include "storage/index_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/engine_state.h"
#include "frame/notify.h"
#include "storage/dbf_table.h"
#include "storage/file_names.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"
#include "storage/ntx_index.h"
#include "storage/storage_state.h"

namespace k8 {
namespace {

// The start of the scan and the end of the build are reported by the callers of ScanAndBuild; the
// end of the scan and the start of the build are reported inside it.
constexpr int16_t kScanProgressCode = 1;
constexpr int16_t kBuildProgressCode = 2;
// Slots count from 1, so both failure results of CreateIndex can be tested as slot <= 0, as
// Reindex does.
constexpr int kNoIndex = -1;
constexpr int kNoValidTerm = 0;

// Platform region locking stays off while index files are made (files constructed meanwhile
// keep only the access bits of their open mode).
class RegionLockingOff {
 public:
  RegionLockingOff() : saved_(Engine().regionLocking) { Engine().regionLocking = false; }
  ~RegionLockingOff() { Restore(); }
  void Restore() {
    // Acts once: after an early Restore the destructor leaves the setting alone, even if it has
    // changed since.
    if (active_) Engine().regionLocking = saved_;
    active_ = false;
  }

 private:
  bool saved_;
  bool active_ = true;
};

// The wait of a build: begin wait, or progress within a wait already shown.
std::unique_ptr<ScopedWait> BuildWait(DbfTable& table) {
  Session* session = FindSession(table.userHandle());
  // Null when the table's user has no session; the build then runs without a wait.
  return session ? std::make_unique<ScopedWait>(*session, kBuildingIndexText) : nullptr;
}

// Spaces leave the file-name part (on DOS no name holds one; directories keep theirs).
std::string WithoutNameSpaces(std::string_view name) {
  std::string directory(DirectoryPart(name));
  std::string file;
  for (char c : FileNamePart(name)) {
    // "CUST ID" becomes "CUSTID".
    if (c != ' ') file.push_back(c);
  }
  return directory + file;
}

// Every record in record order, deleted ones too, into the index's sort; then the tree. The
// same for both index kinds.
bool ScanAndBuild(IndexFile& index, DbfTable& table, const KeyDefinition& definition) {
  Session* session = FindSession(table.userHandle());
  // Callers set the index's sort memory limit before this point, since a KeySort takes its limit
  // only when constructed.
  index.StartSort(index.keyLength(), SortOrder::kAscending);
  KeySort& sort = *index.sort();
  // A negative record count would turn into a huge size_t, so it is raised to 0.
  sort.Reserve(static_cast<size_t>(std::max<int32_t>(table.recordCount(), 0)));
  bool ok = true;
  table.SetBuffering(true);
  bool showDeleted = Storage().showDeleted;
  // The setting is engine-wide, so the old value is put back right after the loop, whether the
  // scan succeeded or not.
  Storage().showDeleted = true;
  // An error left from earlier work would end the loop before its first record.
  table.ClearError();
  table.GoTo(move_code::kFirst);
  while (ok && !table.atEnd() && table.error() == file_error::kOk) {
    ok = sort.Add(table.currentRecord(), index.StoredKey(table.KeyValue(definition), true));
    table.Progress(ProgressStage::kStep, kScanProgressCode, table.currentRecord());
    if (session != nullptr) KeepAlive(*session);
    table.GoTo(move_code::kNext);
  }
  // The loop also ends when a move fails; without this test a partial scan would be built as if
  // complete.
  ok = ok && table.error() == file_error::kOk;
  Storage().showDeleted = showDeleted;
  table.SetBuffering(false);
  table.Progress(ProgressStage::kEnd, kScanProgressCode, table.recordCount());
  if (ok) {
    table.Progress(ProgressStage::kStart, kBuildProgressCode, table.recordCount());
    index.ClearError();
    index.Build(sort, true);
    // A failed work-file read ends the sorted stream just as its normal end does, so failed() must
    // be asked as well. It is read before EndSort, as the sort belongs to the index.
    ok = index.error() == file_error::kOk && !sort.failed();
  }
  index.EndSort();
  return ok;
}

// A key whose entry does not fit a node (NDX) or page (NTX) could never be stored.
bool KeyFits(uint16_t indexKind, const KeyDefinition& definition) {
  if (indexKind == kIndexKindNtx) {
    return ntx::MaxItems(ntx::KeySize(definition.keyLength, definition.decimals)) > 0;
  }
  // NDX stores numeric keys as 8-byte numbers whatever length the expression has, so the fit is
  // judged by the stored length.
  uint16_t stored =
      IsNdxNumberType(definition.keyType) ? kNdxNumberKeyLength : definition.keyLength;
  return ndx::MaxKeys(ndx::EntrySize(stored)) > 0;
}

// Creates the index file of the table's kind and builds it; false when a file fails.
bool CreateAndBuild(DbfTable& table, const std::string& name, std::string_view expression,
                    const KeyDefinition& definition, const IndexBuildOptions& options) {
  std::unique_ptr<IndexFile> index;
  // The two CreateFile functions take key type and decimals in opposite order.
  if (table.indexKind() == kIndexKindNtx) {
    index = NtxIndex::CreateFile(table, name, expression, definition.keyLength,
                                 definition.decimals, definition.keyType);
  } else {
    index = NdxIndex::CreateFile(table, name, expression, definition.keyLength,
                                 definition.keyType, definition.decimals);
  }
  if (index->error() != file_error::kOk) return false;
  index->SetSortMemoryLimit(options.sortMemory);
  // Slots start at 1, so 0 leaves no index in control and the scan runs in record order.
  table.MakeControlling(0);
  return ScanAndBuild(*index, table, definition);
}

bool RebuildInPlace(IndexFile& index, const IndexBuildOptions& options) {
  DbfTable& table = index.table();
  std::unique_ptr<ScopedWait> wait = BuildWait(table);
  table.Progress(ProgressStage::kStart, kScanProgressCode, table.recordCount());
  // Must be read before MakeControlling(0) below, or the order to return to would be lost.
  int16_t order = table.orderNumber();
  RegionLockingOff regionLocking;
  // Empties the file but keeps the index object attached, so its slot and key definition stay as
  // they were.
  index.Empty();
  if (index.error() != file_error::kOk || !index.usable()) return false;
  index.SetSortMemoryLimit(options.sortMemory);
  table.MakeControlling(0);
  // The definition comes from the index itself; the expression is not parsed again as in
  // CreateIndex.
  bool ok = ScanAndBuild(index, table, index.Key());
  table.GoTo(move_code::kFirst);
  if (order > 0) table.MakeControlling(order);
  table.Progress(ProgressStage::kEnd, kBuildProgressCode, table.recordCount());
  return ok;
}

}  // namespace

bool IndexNameAndExpression(TableIndex* index, std::string* name, std::string* expression) {
  // The cast gives null for a null pointer and for other index kinds alike; name and expression
  // are then left untouched.
  auto* file = dynamic_cast<IndexFile*>(index);
  if (file == nullptr) return false;
  *name = WithoutExtension(file->fileName());
  *expression = file->keyExpression();
  return true;
}

std::unique_ptr<TableIndex> OpenIndexFile(DbfTable& table, std::string_view name,
                                          uint8_t openMode) {
  if (table.indexKind() == kIndexKindNtx) {
    std::unique_ptr<NtxIndex> index = NtxIndex::OpenFile(table, name, openMode);
    // OpenFile reports failure through the error of the object it returns, so the caller gets null
    // in place of an index in error.
    if (index->error() != file_error::kOk) return nullptr;
    return index;
  }
  std::unique_ptr<NdxIndex> index = NdxIndex::OpenFile(table, name, openMode);
  if (index->error() != file_error::kOk) return nullptr;
  return index;
}

bool OpenIndexes(DbfTable& table, std::string_view names) {
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    // The detached index lives only for this statement and is destroyed at its end.
    if (std::unique_ptr<TableIndex> index = table.DetachIndex(slot)) index->File().LeaveJournal();
  }
  bool first = true;
  while (!names.empty()) {
    size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    // "A, B" gives "A" and then "B" once its leading space is dropped. A comma at the very end
    // adds no further name.
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    std::unique_ptr<TableIndex> index = OpenIndexFile(table, name, table.openMode());
    if (!index) return false;
    int slot = table.AttachIndex(std::move(index));
    // Only the first name in the list can become the controlling index.
    if (first && slot > 0) table.MakeControlling(slot);
    first = false;
  }
  return true;
}

int CreateIndex(DbfTable& table, std::string_view name, std::string_view expression,
                const IndexBuildOptions& options) {
  std::unique_ptr<ScopedWait> wait = BuildWait(table);
  table.Progress(ProgressStage::kStart, kScanProgressCode, table.recordCount());
  if (expression.empty()) return kNoIndex;
  KeyDefinition definition;
  table.ParseKeyExpression(expression, definition);
  // Checked before any file is created, so an unusable key leaves no index file behind.
  if (definition.keyLength == 0 || !KeyFits(table.indexKind(), definition)) return kNoValidTerm;
  table.ClearError();
  table.OpenTable();
  if (table.error() != file_error::kOk) return kNoIndex;
  std::string indexName = WithoutNameSpaces(name);

  RegionLockingOff regionLocking;
  // The index object used for building is gone when this returns, so the file can be opened afresh
  // below.
  if (!CreateAndBuild(table, indexName, expression, definition, options)) return kNoIndex;
  table.GoTo(move_code::kFirst);
  // Must come before the reopening: a file constructed while locking is off keeps only the access
  // bits of its open mode.
  regionLocking.Restore();
  std::unique_ptr<TableIndex> reopened = OpenIndexFile(table, indexName, table.openMode());
  if (!reopened) return kNoIndex;
  int slot = table.AttachIndex(std::move(reopened));
  if (slot > 0) table.MakeControlling(slot);
  table.Progress(ProgressStage::kEnd, kBuildProgressCode, table.recordCount());
  return slot > 0 ? slot : kNoIndex;
}

// Both overloads share one path, which works through the IndexFile interface alone.
bool RebuildIndex(NdxIndex& index, const IndexBuildOptions& options) {
  return RebuildInPlace(index, options);
}
bool RebuildIndex(NtxIndex& index, const IndexBuildOptions& options) {
  return RebuildInPlace(index, options);
}

bool NdxIndex::Rebuild() { return RebuildIndex(*this); }
bool NtxIndex::Rebuild() { return RebuildIndex(*this); }

bool Reindex(DbfTable& table, const IndexBuildOptions& options) {
  // What is needed to create a file index again, copied out because the index object is destroyed
  // when detached.
  struct Taken {
    std::string name;
    std::string expression;
    bool controlling;
  };
  std::vector<Taken> taken;
  TableIndex* controlling = table.controllingIndex();
  int restore = 0;
  bool ok = true;
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    TableIndex* index = table.IndexAt(slot);
    if (index == nullptr) continue;
    Taken file;
    if (!IndexNameAndExpression(index, &file.name, &file.expression)) {
      // Another kind of index rebuilds itself where it is.
      ok = index->Rebuild() && ok;
      if (index == controlling) restore = slot;
      continue;
    }
    file.controlling = index == controlling;
    taken.push_back(std::move(file));
    // All file indexes are detached before the first is created again.
    table.DetachIndex(slot)->File().LeaveJournal();
  }
  for (const Taken& index : taken) {
    int slot = CreateIndex(table, index.name, index.expression, options);
    if (slot <= 0) return false;
    if (index.controlling) restore = slot;
  }
  // CreateIndex puts each new index in control, so the last one leads at this point. This brings
  // back the former one, or none if restore is still 0.
  if (!taken.empty()) table.MakeControlling(restore);
  return ok;
}

}  // namespace k8
