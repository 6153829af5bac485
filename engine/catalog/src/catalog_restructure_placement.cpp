// The reversible putting in place of new table files.
#include "catalog_restructure_placement.h"

#include <string_view>

#include "catalog/names.h"
#include "catalog_opening_steps.h"
#include "platform/dosfile.h"
#include "storage/redo_placement.h"

namespace k8::catalog {
namespace {

constexpr std::string_view kTemporaryPrefix = "k8Tmp";
constexpr std::string_view kSetAsidePrefix = "k8Old";
constexpr std::string_view kDataExtension = ".DBF";
// The companions; in place they take the letter case of the data file's extension.
constexpr std::string_view kCompanionExtensions[] = {".DBT", ".DBB"};

std::string ExtensionOf(std::string_view path) {
  // The result keeps its dot, as in ".DBF", and is empty for a name without an extension.
  const size_t dot = k8::ExtensionDot(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

// "C:\DATA\k8Tmp001.DBF" and ".DBT" give "C:\DATA\k8Old001.DBT".
std::string SetAsideName(std::string_view temporary, std::string_view extension) {
  const std::string stem = k8::WithoutExtension(temporary);
  std::string_view name = k8::FileNamePart(stem);
  // A name without the prefix keeps its whole stem after k8Old. Keeping the rest of the temporary
  // name ties the set-aside files to their entry.
  if (name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix) {
    name.remove_prefix(kTemporaryPrefix.size());
  }
  return std::string(k8::DirectoryPart(temporary)) + std::string(kSetAsidePrefix) +
         std::string(name) + std::string(extension);
}

// Flushes a new file to disk before it takes its final name (a power cut must not leave a
// placed file without its bytes).
bool FlushFile(const std::string& path) {
  platform::DosHandle handle = 0;
  if (platform::DosOpen(path, platform::kAccessRead | platform::kShareDenyNone, &handle) !=
      platform::dos::kOk) {
    return false;
  }
  // The handle is closed whatever the flush returns, so it is not left open when the file is
  // renamed.
  const bool flushed = platform::DosFlush(handle) == platform::dos::kOk;
  platform::DosClose(handle);
  return flushed;
}

}  // namespace

// The whole plan is made from the files as they stand before the first rename, so the record and
// the renames agree. Within an entry the set-asides come first, which frees each final name before
// its new file arrives.
std::vector<ReversiblePlacement::Rename> ReversiblePlacement::Plan() const {
  std::vector<Rename> plan;
  for (const ReplaceEntry& entry : list_.entries()) {
    const std::string extension = ExtensionOf(entry.targetName);
    // Final name and temporary name of each file of the entry.
    std::vector<std::pair<std::string, std::string>> files = {
        {entry.targetName, entry.temporaryName}};
    if (EqualsNoCase(extension, kDataExtension)) {
      for (std::string_view companion : kCompanionExtensions) {
        files.emplace_back(k8::CompanionPath(entry.targetName, companion),
                           k8::CompanionPath(entry.temporaryName, companion));
      }
    }
    for (const auto& [finalName, temporary] : files) {
      if (!FileExists(finalName)) continue;
      // For ORDERS.DBF with a memo file and the temporary k8Tmp001.DBF, this plans ORDERS.DBF to
      // k8Old001.DBF and ORDERS.DBT to k8Old001.DBT. The old memo moves away even if the new table
      // has none.
      plan.push_back({finalName, SetAsideName(entry.temporaryName, ExtensionOf(finalName)), true});
    }
    for (size_t i = 0; i < files.size(); ++i) {
      const auto& [finalName, temporary] = files[i];
      // A companion the new table does not have is simply absent.
      if (i > 0 && !FileExists(temporary)) continue;
      // The entry's main file is planned even when its temporary is missing, so that Place fails
      // instead of leaving the final name empty.
      plan.push_back({temporary, finalName, false});
    }
  }
  return plan;
}

bool ReversiblePlacement::Move(const Rename& rename) {
  if (platform::DosRename(rename.from, rename.to) != platform::dos::kOk) return false;
  done_.push_back(rename);
  return true;
}

bool ReversiblePlacement::Place() {
  const std::vector<Rename> plan = Plan();
  // The order matters: flush the new files, write the record, then rename. A failure up to here
  // returns with no file moved, so there is nothing to undo.
  if (!recordPath_.empty() && !plan.empty()) {
    for (const Rename& rename : plan) {
      if (!rename.setAside && !FlushFile(rename.from)) return false;
    }
    PlacementRecord record;
    record.kind = PlacementKind::kOpening;
    for (const Rename& rename : plan) record.renames.push_back({rename.from, rename.to, rename.setAside});
    std::string message;
    if (!WritePlacementRecord(recordPath_, record, &message)) return false;
    recordWritten_ = true;
  }
  for (const Rename& rename : plan) {
    if (!Move(rename)) {
      Undo();
      return false;
    }
  }
  return true;
}

void ReversiblePlacement::Undo() {
  // Newest first, because a new file must leave the final name before the old file can take it
  // back.
  for (auto it = done_.rbegin(); it != done_.rend(); ++it) platform::DosRename(it->to, it->from);
  done_.clear();
  DropRecord();
}

void ReversiblePlacement::Commit() {
  for (const Rename& rename : done_) {
    if (rename.setAside) platform::DosDelete(rename.to);
  }
  // With the list empty, the Undo in the destructor finds nothing to reverse. The record goes
  // last, so a process killed during the deletions still leaves it for RecoverPlacement.
  done_.clear();
  DropRecord();
}

void ReversiblePlacement::DropRecord() {
  // Only a record this object wrote is deleted, and only once.
  if (recordWritten_) DeletePlacementRecord(recordPath_);
  recordWritten_ = false;
}

bool RecoverPlacement(const Catalog& catalog, std::string* message) {
  const std::string path = PlacementRecordPath(catalog.FilePath());
  PlacementRecord record;
  // Without a complete record nothing is renamed, and the opening goes on.
  if (ReadPlacementRecord(path, &record) != PlacementFound::kComplete) return true;
  bool finish = record.kind == PlacementKind::kPack;
  if (!finish) {
    const BackupState backup = InspectBackup(catalog);
    // A backup whose date and time differ from the catalog file's does not vouch for the new
    // state, so the old files get their names back.
    finish = backup.exists && backup.sameDateTime;
  }
  if (!(finish ? FinishPlacement(record, message) : UndoPlacement(record, message))) return false;
  DeletePlacementRecord(path);
  if (record.kind == PlacementKind::kPack) DeleteCopies(record);
  return true;
}

}  // namespace k8::catalog
