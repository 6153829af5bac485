#include "storage/journal.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frame/engine_state.h"
#include "platform/msgbox.h"
#include "storage/file_versions.h"
#include "storage/journal_pages.h"
#include "storage/journal_pieces.h"
#include "storage/journal_undo.h"
#include "storage/storage_state.h"
#include "storage/redo_journal.h"

namespace k8 {
namespace {

namespace dos = platform::dos;
using platform::DosError;

constexpr uint8_t kUnknownByte = '?';
// The furthest byte a 32-bit file position reaches.
constexpr uint64_t kMaxFileEnd = 0xFFFFFFFF;
// Commit gathers adjacent pieces into writes of up to this many bytes.
constexpr size_t kCommitRunLimit = size_t{1} << 20;

// File names compare as DOS names do: without regard to case, either slash separating.
bool SameFileName(std::string_view a, std::string_view b) {
  auto fold = [](char c) {
    if (c == '\\') return '/';
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

std::string Quoted(std::string_view name) {
  std::string text(1, '"');
  text.append(name);
  text.push_back('"');
  return text;
}

}  // namespace

struct Journal::File {
  std::string name;
  platform::DosHandle handle = 0;  // the journal's own record of the file; 0 while closed
  uint32_t position = 0;           // of the next journaled transfer
  uint32_t size = 0;               // as seen inside the transaction
  PieceMap pieces;
  PageOverlay latest;  // the pieces' bytes again, for reads
  PhysicalFile* owner = nullptr;        // the file whose handle was closed for the journal
  bool ownerGone = false;               // the owner was destroyed during the transaction
  uint32_t savedPosition = 0;           // the owner's position when it entered
  bool savedOpen = false;               // the owner was open when it entered
  bool lent = false;                    // handle is the owner's own, to be given back
  std::vector<PhysicalFile*> entrants;  // every file switched in under this number
  UndoImage undo;
  bool changedOnDisk = false;  // a commit attempt wrote it and it has not been put back
};

Journal::Journal() = default;

Journal::~Journal() {
  // What was not committed is forgotten: reads see other bytes from now on.
  NoteFileChange();
  for (const std::unique_ptr<File>& file : files_) {
    if (file->handle != 0) platform::DosClose(file->handle);
    // What the pieces showed of the file is gone with them.
    if (!file->pieces.empty()) NoteFileChanged(file->name);
    for (PhysicalFile* entrant : file->entrants) entrant->DetachJournal();
  }
}

bool Journal::Fail(std::string message) {
  message_ = std::move(message);
  return false;
}

Journal::File* Journal::Checked(uint16_t fileNumber) {
  if (fileNumber < 1 || fileNumber > files_.size()) {
    Fail("Transaction file handle is invalid.");
    return nullptr;
  }
  return files_[fileNumber - 1].get();
}

const PieceMap& Journal::pieces(uint16_t fileNumber) const {
  return files_.at(fileNumber - 1)->pieces;
}

size_t Journal::deferredCloseCount() const {
  return static_cast<size_t>(std::count_if(files_.begin(), files_.end(),
                                           [](const auto& file) { return file->ownerGone; }));
}

uint16_t Journal::Register(std::string_view name, PhysicalFile* owner) {
  if (name.empty()) {
    Fail("Empty file name in transaction.");
    return 0;
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    if (SameFileName(files_[i]->name, name)) return static_cast<uint16_t>(i + 1);
  }
  if (files_.size() >= kMaxFiles) {
    Fail("Maximum number of files in transaction.");
    return 0;
  }
  std::unique_ptr<File> file;
  try {
    file = std::make_unique<File>();
    file->name = std::string(name);
    files_.reserve(files_.size() + 1);
  } catch (const std::bad_alloc&) {
    Fail("Out of memory. Transaction has been rolled back.");
    return 0;
  }
  // An owner open in the engine's default mode lends its handle while its file still has its
  // name: a close and a re-open in that mode at the end would give it the same. Otherwise the
  // journal's record is opened before the owner's handle is closed, so a file that cannot be
  // opened stays as it was, outside the journal.
  const uint8_t mode = owner != nullptr ? owner->openMode() : Engine().defaultOpenMode;
  bool named = false;
  if (owner != nullptr && owner->IsOpen() && mode == Engine().defaultOpenMode &&
      platform::DosFileStillNamed(owner->handle(), &named) == dos::kOk && named) {
    file->owner = owner;
    file->savedPosition = owner->position();
    file->savedOpen = true;
    file->lent = true;
    file->handle = owner->LendHandleToJournal();
  } else if (platform::DosOpen(file->name, mode, &file->handle) != dos::kOk) {
    file->handle = 0;
    Fail("File " + Quoted(name) + " does not exist. Transaction has been rolled back.");
    return 0;
  }
  if (owner != nullptr && !file->lent) {
    file->owner = owner;
    file->savedPosition = owner->position();
    file->savedOpen = owner->IsOpen();
    owner->CloseForJournal();
  }
  platform::DosFileSize(file->handle, &file->size);
  files_.push_back(std::move(file));
  return static_cast<uint16_t>(files_.size());
}

bool Journal::Enter(PhysicalFile& file) {
  for (const std::unique_ptr<File>& entry : files_) {
    const auto& entrants = entry->entrants;
    if (file.journaled() && std::find(entrants.begin(), entrants.end(), &file) != entrants.end()) {
      return true;
    }
  }
  const bool wasOpen = file.IsOpen();
  const uint32_t position = file.position();
  const uint16_t number = Register(file.fileName(), &file);
  if (number == 0) return false;
  std::vector<PhysicalFile*>& entrants = files_[number - 1]->entrants;
  if (std::find(entrants.begin(), entrants.end(), &file) == entrants.end()) {
    try {
      entrants.push_back(&file);
    } catch (const std::bad_alloc&) {
      return Fail("Out of memory.");
    }
  }
  file.EnterJournal(this, number);
  if (!Reopen(number)) return false;
  return !wasOpen || Seek(number, position);
}

bool Journal::Reopen(uint16_t fileNumber) {
  File* file = Checked(fileNumber);
  if (file == nullptr) return false;
  if (file->handle == 0) {
    const uint8_t mode =
        file->owner != nullptr ? file->owner->openMode() : Engine().defaultOpenMode;
    if (platform::DosOpen(file->name, mode, &file->handle) != dos::kOk) {
      file->handle = 0;
      return Fail("File " + Quoted(file->name) +
                  " does not exist. Transaction has been rolled back.");
    }
  }
  file->position = 0;
  // The disk may have changed under the file (another process was given the lock).
  NoteFileChange();
  uint32_t diskSize = 0;
  DosError result = platform::DosFileSize(file->handle, &diskSize);
  if (result != dos::kOk) return Fail(FileErrorMessage(result));
  file->size = static_cast<uint32_t>(std::max<uint64_t>(diskSize, file->pieces.End()));
  return true;
}

bool Journal::Seek(uint16_t fileNumber, uint32_t position) {
  File* file = Checked(fileNumber);
  if (file == nullptr) return false;
  file->position = position;
  return true;
}

bool Journal::Read(uint16_t fileNumber, void* buffer, uint32_t count) {
  File* file = Checked(fileNumber);
  if (file == nullptr) return false;
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memset(bytes, kUnknownByte, count);
  if (file->latest.Overlay(file->position, count, bytes)) return true;
  // The pieces leave a gap: the disk contents, overlaid again. What lies past the disk's end
  // stays "?".
  uint32_t done = 0;
  const DosError result = platform::DosReadAt(file->handle, file->position, bytes, count, &done);
  if (result != dos::kOk) return Fail(FileErrorMessage(result));
  file->latest.Overlay(file->position, count, bytes);
  return true;
}

bool Journal::Write(uint16_t fileNumber, const void* buffer, uint32_t count) {
  File* file = Checked(fileNumber);
  if (file == nullptr) return false;
  if (count == 0) return true;
  if (uint64_t{file->position} + count > kMaxFileEnd) {
    return Fail("Data move error. Transaction has been rolled back.");
  }
  DataRef where;
  if (!data_.Store(buffer, count, &where)) {
    platform::MessageBox(0, "Out of memory", "Error",
                         platform::MB_TASKMODAL | platform::MB_ICONSTOP);
    return Fail("Out of memory.");
  }
  try {
    file->latest.Reserve(file->position, count);
    file->pieces.Record(file->position, count, where);
  } catch (const std::bad_alloc&) {
    return Fail("Not enough memory for this transaction. Transaction has been rolled back.");
  }
  file->latest.Copy(file->position, count, static_cast<const uint8_t*>(buffer));
  file->position += count;
  file->size = std::max(file->size, file->position);
  return true;
}

bool Journal::Size(uint16_t fileNumber, uint32_t* size) {
  File* file = Checked(fileNumber);
  if (file == nullptr) return false;
  *size = file->size;
  return true;
}

void Journal::Forget(PhysicalFile* owner) {
  for (const std::unique_ptr<File>& file : files_) {
    if (file->owner == owner) {
      file->owner = nullptr;
      file->ownerGone = true;
    }
    std::erase(file->entrants, owner);
  }
}

bool Journal::Commit(const std::vector<std::string>& redoJournals, KeptRedoJournals* kept) {
  kept_ = kept;
  if (!redoJournals.empty() && !WriteRedoJournals(redoJournals)) return false;
  for (size_t i = 0; i < files_.size(); ++i) {
    if (WriteFile(*files_[i])) continue;
    // Put back the failing file and every file before it; the message stays the failure's.
    RestoreAfterFailedCommit();
    return false;
  }
  // The files reach the disk before the redo journals go.
  for (const std::unique_ptr<File>& file : files_) {
    if (redoJournals_.empty()) break;
    if (!file->changedOnDisk || platform::DosFlush(file->handle) == dos::kOk) continue;
    Fail("Write error in file " + Quoted(file->name) + ". Transaction has been rolled back.");
    RestoreAfterFailedCommit();
    return false;
  }
  DropRedoJournals();
  return true;
}

void Journal::DropRedoJournals() {
  if (kept_ == nullptr) {
    DeleteRedoJournals(redoJournals_);
  } else {
    for (const std::string& path : redoJournals_) kept_->Spoil(path);
  }
  redoJournals_.clear();
}

bool Journal::WriteRedoJournals(const std::vector<std::string>& paths) {
  RedoWriter writer;
  try {
    for (const std::unique_ptr<File>& file : files_) {
      const uint16_t number = writer.AddFile(file->name);
      for (const auto& [position, piece] : file->pieces) {
        writer.AddPiece(number, position, data_.At(piece.data), piece.length);
      }
    }
  } catch (const std::bad_alloc&) {
    return Fail("Not enough memory for this transaction. Transaction has been rolled back.");
  }
  if (writer.pieceCount() == 0) return true;
  std::string message;
  if (kept_ == nullptr) {
    if (!writer.WriteAt(paths, &message)) return Fail(message);
    redoJournals_ = paths;
    return true;
  }
  std::vector<uint8_t> image;
  try {
    image = writer.Image(paths);
  } catch (const std::bad_alloc&) {
    return Fail("Not enough memory for this transaction. Transaction has been rolled back.");
  }
  for (const std::string& path : paths) {
    if (kept_->Write(path, image, &message)) {
      redoJournals_.push_back(path);
      continue;
    }
    DropRedoJournals();
    return Fail(message);
  }
  return true;
}

void Journal::RestoreAfterFailedCommit() {
  NoteFileChange();
  bool restored = true;
  for (size_t j = files_.size(); j-- > 0;) {
    File& file = *files_[j];
    if (!file.changedOnDisk) continue;
    NoteFileChanged(file.name);
    if (file.undo.Restore(file.handle) == dos::kOk && platform::DosFlush(file.handle) == dos::kOk) {
      file.changedOnDisk = false;
    } else {
      restored = false;
    }
  }
  // Every file holds its old state again: the commit must not be completed at the next
  // opening. A file that could not be put back keeps the journals, which complete it there.
  if (restored) DropRedoJournals();
}

bool Journal::WriteFile(File& file) {
  if (file.pieces.empty()) return true;
  NoteFileChange();
  DosError result = file.undo.SaveSize(file.handle);
  if (result != dos::kOk) return Fail(FileErrorMessage(result));
  file.changedOnDisk = true;
  NoteFileChanged(file.name);
  auto it = file.pieces.begin();
  while (it != file.pieces.end()) {
    const uint32_t start = it->first;
    uint64_t runEnd = start;
    run_.clear();
    while (it != file.pieces.end() && it->first == runEnd &&
           (run_.empty() || run_.size() + it->second.length <= kCommitRunLimit)) {
      const uint8_t* bytes = data_.At(it->second.data);
      run_.insert(run_.end(), bytes, bytes + it->second.length);
      runEnd += it->second.length;
      ++it;
    }
    if (!WriteRun(file, start)) return false;
  }
  return true;
}

bool Journal::WriteRun(File& file, uint32_t position) {
  const auto count = static_cast<uint32_t>(run_.size());
  DosError result = file.undo.Save(file.handle, position, count);
  if (result != dos::kOk) return Fail(FileErrorMessage(result));
  const std::string name = Quoted(file.name);
  if (platform::DosSeek(file.handle, position, platform::SeekFrom::kBegin, nullptr) != dos::kOk) {
    return Fail("Seek error in file " + name + ". Transaction has been rolled back.");
  }
  uint32_t done = 0;
  if (platform::DosWrite(file.handle, run_.data(), count, &done) != dos::kOk) {
    return Fail("Write error in file " + name + ". Transaction has been rolled back.");
  }
  if (done < count) {
    return Fail("Error writing file " + name + " - disk full. Transaction has been rolled back.");
  }
  return true;
}

void Journal::GiveBack() {
  for (const std::unique_ptr<File>& file : files_) {
    PhysicalFile* owner = file->owner;
    if (owner != nullptr && file->lent && file->handle != 0) {
      owner->TakeBackHandle(file->handle, file->savedPosition);
      file->handle = 0;
    } else if (owner != nullptr && owner->handle() != 0 && file->savedOpen) {
      owner->ReopenAfterJournal(file->savedPosition);
    }
  }
}

}  // namespace k8

namespace k8 {

KeptRedoJournals::~KeptRedoJournals() {
  while (!kept_.empty()) Release(kept_.back().first);
}

bool KeptRedoJournals::Write(const std::string& path, const std::vector<uint8_t>& image,
                             std::string* message) {
  auto found = std::find_if(kept_.begin(), kept_.end(),
                            [&](const auto& entry) { return entry.first == path; });
  bool named = false;
  if (found != kept_.end() &&
      (platform::DosFileStillNamed(found->second.handle, &named) != dos::kOk || !named)) {
    platform::DosClose(found->second.handle);
    kept_.erase(found);
    found = kept_.end();
  }
  if (found == kept_.end()) {
    Kept made;
    DosError result = platform::DosCreate(path, 0, &made.handle);
    // The journal's name must outlast a power cut as its bytes do.
    if (result == dos::kOk) {
      result = platform::DosFlushDirectory(path);
      if (result != dos::kOk) {
        platform::DosClose(made.handle);
        DeleteRedoJournals({path});
      }
    }
    if (result != dos::kOk) {
      *message = RedoWriteFailure(path, result);
      return false;
    }
    kept_.emplace_back(path, made);
    found = std::prev(kept_.end());
  }
  Kept& file = found->second;
  const auto size = static_cast<uint32_t>(image.size());
  uint32_t done = 0;
  DosError result = platform::DosSeek(file.handle, 0, platform::SeekFrom::kBegin, nullptr);
  if (result == dos::kOk) result = platform::DosWrite(file.handle, image.data(), size, &done);
  if (result == dos::kOk && done < size) result = dos::kDiskFull;
  // A shorter journal than the last one: the file ends where the journal does.
  if (result == dos::kOk && file.size > size) result = platform::DosTruncate(file.handle, size);
  if (result == dos::kOk) result = platform::DosFlush(file.handle);
  if (result != dos::kOk) {
    *message = RedoWriteFailure(path, result);
    Release(path);
    return false;
  }
  file.size = size;
  file.counts = true;
  return true;
}

void KeptRedoJournals::Spoil(const std::string& path) {
  auto found = std::find_if(kept_.begin(), kept_.end(),
                            [&](const auto& entry) { return entry.first == path; });
  if (found == kept_.end()) return;
  found->second.counts = false;
  // Emptied and flushed, as a deleted journal's directory is: a journal of a commit that is on
  // disk must not be replayed over later changes after a power cut.
  if (platform::DosTruncate(found->second.handle, 0) == dos::kOk &&
      platform::DosFlush(found->second.handle) == dos::kOk) {
    found->second.size = 0;
    return;
  }
  Release(path);
}

void KeptRedoJournals::Release(const std::string& path) {
  auto found = std::find_if(kept_.begin(), kept_.end(),
                            [&](const auto& entry) { return entry.first == path; });
  if (found == kept_.end()) return;
  platform::DosClose(found->second.handle);
  if (!found->second.counts) DeleteRedoJournals({path});
  kept_.erase(found);
}

}  // namespace k8
