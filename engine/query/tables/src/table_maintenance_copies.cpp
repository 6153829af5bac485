#include "table_maintenance_copies.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "frame/warnings.h"
#include "platform/dosfile.h"
#include "storage/file_names.h"
#include "storage/index_files.h"
#include "storage/redo_placement.h"
#include "storage/table_file.h"

namespace k8::query {
namespace {

constexpr const char* kWorkPrefix = "k8Pak";
constexpr const char* kWorkPending =
    "A pack or re-index of this catalog could not write its files back; it is completed when "
    "the catalog is opened next.";

std::string ExtensionOf(std::string_view path) {
  const size_t dot = ExtensionDot(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

// "C:\DATA\PEOPLE.DBF" and 1 give "C:\DATA\k8Pak001.DBF".
std::string WorkName(std::string_view original, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return std::string(DirectoryPart(original)) + kWorkPrefix + digits + ExtensionOf(original);
}

constexpr uint32_t kCopyChunk = 64 * 1024;

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The table's file read through its own object (which holds it open) into a new file.
bool CopyOut(PhysicalFile& file, const std::string& copy, std::string* message) {
  platform::DosHandle handle = 0;
  platform::DosError result = platform::DosCreate(copy, 0, &handle);
  if (result != platform::dos::kOk) {
    *message = "The work file " + Quoted(copy) + " cannot be created.";
    return false;
  }
  std::vector<uint8_t> chunk(kCopyChunk);
  const uint32_t size = file.FileSize();
  for (uint32_t at = 0; result == platform::dos::kOk && at < size && file.error() == 0;) {
    file.ReadAt(at, chunk.data(), std::min(kCopyChunk, size - at));
    const uint32_t read = file.lastTransferCount();
    if (file.error() != 0 || read == 0) break;
    uint32_t written = 0;
    result = platform::DosWrite(handle, chunk.data(), read, &written);
    if (result == platform::dos::kOk && written < read) result = platform::dos::kDiskFull;
    at += read;
  }
  if (result == platform::dos::kOk) result = platform::DosFlush(handle);
  platform::DosClose(handle);
  if (file.error() != 0) return false;
  if (result != platform::dos::kOk) {
    *message = result == platform::dos::kDiskFull
                   ? "Error writing file " + Quoted(copy) + " - disk full."
                   : "Write error in file " + Quoted(copy) + ".";
    return false;
  }
  return true;
}

// The packed copy written over the table's file through its own object, which is cut to the
// copy's length and flushed.
bool WriteOver(const std::string& copy, PhysicalFile& file, std::string* message) {
  platform::DosHandle handle = 0;
  if (platform::DosOpen(copy, platform::kAccessRead | platform::kShareDenyNone, &handle) !=
      platform::dos::kOk) {
    *message = "The packed file " + Quoted(copy) + " cannot be read.";
    return false;
  }
  std::vector<uint8_t> chunk(kCopyChunk);
  uint32_t at = 0;
  file.ClearError();
  for (;;) {
    uint32_t read = 0;
    if (platform::DosRead(handle, chunk.data(), kCopyChunk, &read) != platform::dos::kOk) {
      platform::DosClose(handle);
      *message = "The packed file " + Quoted(copy) + " cannot be read.";
      return false;
    }
    if (read == 0) break;
    file.WriteAt(at, chunk.data(), read);
    if (file.error() != 0) break;
    at += read;
  }
  platform::DosClose(handle);
  if (file.error() == 0) file.Truncate(at);
  if (file.error() == 0) file.Commit();
  return file.error() == 0;
}

// Flushes what the table holds of its files to them.
void FlushFiles(DbfTable& table) {
  table.Commit();
  if (TableMemo* memo = table.memo()) memo->File().Commit();
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table.IndexAt(slot)) index->File().Commit();
  }
}

// Whether no file of the table (data, memo, indexes) had an error.
bool FilesSound(DbfTable& table) {
  if (table.error() != file_error::kOk) return false;
  if (TableMemo* memo = table.memo(); memo && memo->File().error() != file_error::kOk) {
    return false;
  }
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    TableIndex* index = table.IndexAt(slot);
    if (index != nullptr && index->File().error() != file_error::kOk) return false;
  }
  return true;
}

// The work copies of one pack or re-index, deleted when it goes (unless kept): the data file
// and its memo share the number, so the copy finds its memo by name; the index files follow.
// A pack writes every copy back; a re-index builds new index files on the copy of the data
// and writes only those back.
class WorkCopies {
 public:
  WorkCopies(DbfTable& table, TableWork work) : work_(work) {
    Add(table, 1, work == TableWork::kPack);
    if (TableMemo* memo = table.memo()) Add(memo->File(), 1, work == TableWork::kPack);
    int number = 1;
    for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
      if (TableIndex* index = table.IndexAt(slot)) {
        Add(index->File(), ++number, true);
        indexes_.push_back(index);
      }
    }
    record_.kind = PlacementKind::kPack;
    for (const Copy& copy : copies_) {
      if (copy.writtenBack) record_.renames.push_back({copy.work, copy.file->fileName(), false});
    }
  }
  ~WorkCopies() {
    for (const Copy& copy : copies_) {
      if (!kept_ || !copy.writtenBack) platform::DosDelete(copy.work);
    }
  }
  WorkCopies(const WorkCopies&) = delete;
  WorkCopies& operator=(const WorkCopies&) = delete;

  // Copies the table's files under their work names: all for a pack; the data and memo files
  // for a re-index, whose index files are built new.
  bool Make(std::string* message) const {
    for (const Copy& copy : copies_) {
      const bool indexFile = copy.number > 1;
      if (indexFile && work_ == TableWork::kReindex) continue;
      if (!CopyOut(*copy.file, copy.work, message)) return false;
    }
    return true;
  }
  // Packs the copy, or builds its index files; false leaves them half done.
  bool Work(const DbfTable& table) const {
    std::unique_ptr<DbfTable> data = OpenTableFile(table.userHandle(), copies_.front().work,
                                                   table.indexKind(), kOpenModeReadWrite);
    if (!data) return false;
    bool ok = true;
    const size_t firstIndex = copies_.size() - indexes_.size();
    if (work_ == TableWork::kPack) {
      std::string names;
      for (size_t i = firstIndex; i < copies_.size(); ++i) {
        names += (names.empty() ? "" : ",") + WithoutExtension(copies_[i].work);
      }
      ok = (names.empty() || OpenIndexes(*data, names)) && Pack(*data);
    } else {
      for (size_t i = 0; ok && i < indexes_.size(); ++i) {
        std::string name;
        std::string expression;
        ok = IndexNameAndExpression(indexes_[i], &name, &expression) &&
             CreateIndex(*data, WithoutExtension(copies_[firstIndex + i].work), expression) > 0;
      }
    }
    // The header (with the packed count) is written now and every file flushed and checked:
    // what closing writes again (its failures unseen) changes nothing.
    if (ok) data->UpdateHeader();
    if (ok) FlushFiles(*data);
    ok = ok && FilesSound(*data);
    CloseTableFile(data);
    return ok;
  }
  // Writes the copies the record names over their files of the table.
  bool WriteBack(std::string* message) const {
    for (const Copy& copy : copies_) {
      if (copy.writtenBack && !WriteOver(copy.work, *copy.file, message)) return false;
    }
    return true;
  }
  const PlacementRecord& record() const { return record_; }
  // The copies stay for the next opening, which completes the work from them.
  void Keep() { kept_ = true; }

 private:
  struct Copy {
    std::string work;
    PhysicalFile* file;  // the table's own
    int number;
    bool writtenBack;
  };
  void Add(PhysicalFile& file, int number, bool writtenBack) {
    copies_.push_back({WorkName(file.fileName(), number), &file, number, writtenBack});
  }

  TableWork work_;
  std::vector<Copy> copies_;
  std::vector<TableIndex*> indexes_;  // in slot order, as their copies
  PlacementRecord record_;
  bool kept_ = false;
};

bool Failed(Session& session, const std::string& message) {
  AddMessage(session, message);
  return false;
}

// The table and its indexes take what they keep of their files' headers again.
void TakeFilesAgain(DbfTable& table) {
  table.RefreshRecordCount();
  table.SetBuffering(table.buffering());
  for (int slot = 1; slot <= kMaxIndexSlots; ++slot) {
    if (TableIndex* index = table.IndexAt(slot)) index->Reload();
  }
}

}  // namespace

bool MaintainThroughCopies(Session& session, DbfTable& table, const std::string& recordPath,
                           TableWork work) {
  if (recordPath.empty()) return work == TableWork::kPack ? Pack(table) : Reindex(table);
  // A record left by a pack whose writing back failed names files still to be completed: it
  // is not replaced before the next opening has completed them.
  if (k8::PlacementRecord pending; ReadPlacementRecord(recordPath, &pending) ==
                                     PlacementFound::kComplete) {
    return Failed(session, kWorkPending);
  }
  FlushFiles(table);
  if (table.error() != file_error::kOk) return false;
  WorkCopies copies(table, work);
  std::string message;
  if (!copies.Make(&message)) return Failed(session, message);
  if (!copies.Work(table)) return false;
  if (!WritePlacementRecord(recordPath, copies.record(), &message)) return Failed(session, message);
  const bool written = copies.WriteBack(&message);
  TakeFilesAgain(table);
  // Written only in part, the files are completed from the copies at the next opening: the
  // record and the copies stay.
  if (!written) {
    copies.Keep();
    if (!message.empty()) AddMessage(session, message);
    return Failed(session, kWorkPending);
  }
  DeletePlacementRecord(recordPath);
  return true;
}

}  // namespace k8::query
