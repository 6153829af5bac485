#include "storage/journal.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "frame/engine_state.h"
#include "platform/msgbox.h"
#include "storage/file_versions.h"
#include "storage/journal_pieces.h"
#include "storage/journal_undo.h"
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
  PhysicalFile* owner = nullptr;        // the file whose handle was closed for the journal
  bool ownerGone = false;               // the owner was destroyed during the transaction
  uint32_t savedPosition = 0;           // the owner's position when it entered
  bool savedOpen = false;               // the owner was open when it entered
  std::vector<PhysicalFile*> entrants;  // every file switched in under this number
  UndoImage undo;
  bool changedOnDisk = false;  // a commit attempt wrote it and it has not been put back
};

Journal::Journal() = default;

Journal::~Journal() {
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
  // The journal's record is opened before the owner's handle is closed, so a file that cannot
  // be opened stays as it was, outside the journal.
  const uint8_t mode = owner != nullptr ? owner->openMode() : Engine().defaultOpenMode;
  if (platform::DosOpen(file->name, mode, &file->handle) != dos::kOk) {
    file->handle = 0;
    Fail("File " + Quoted(name) + " does not exist. Transaction has been rolled back.");
    return 0;
  }
  if (owner != nullptr) {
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
  if (file->pieces.Overlay(file->position, count, data_, bytes)) return true;
  // The pieces leave a gap: the disk contents, overlaid again. What lies past the disk's end
  // stays "?".
  uint32_t done = 0;
  DosError result =
      platform::DosSeek(file->handle, file->position, platform::SeekFrom::kBegin, nullptr);
  if (result == dos::kOk) result = platform::DosRead(file->handle, bytes, count, &done);
  if (result != dos::kOk) return Fail(FileErrorMessage(result));
  file->pieces.Overlay(file->position, count, data_, bytes);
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
    file->pieces.Record(file->position, count, where);
  } catch (const std::bad_alloc&) {
    return Fail("Not enough memory for this transaction. Transaction has been rolled back.");
  }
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

bool Journal::Commit(const std::vector<std::string>& redoJournals) {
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
  DeleteRedoJournals(redoJournals_);
  redoJournals_.clear();
  return true;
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
  if (!writer.WriteAt(paths, &message)) return Fail(message);
  redoJournals_ = paths;
  return true;
}

void Journal::RestoreAfterFailedCommit() {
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
  if (restored) {
    DeleteRedoJournals(redoJournals_);
    redoJournals_.clear();
  }
}

bool Journal::WriteFile(File& file) {
  if (file.pieces.empty()) return true;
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
    if (owner != nullptr && owner->handle() != 0 && file->savedOpen) {
      owner->ReopenAfterJournal(file->savedPosition);
    }
  }
}

}  // namespace k8
