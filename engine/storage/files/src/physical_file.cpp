/*
 * Carries out positioned transfers on one named file, sending each to the journal while one is
 * entered and otherwise to the object's own host handle. Two positions are tracked: position_ is
 * what callers see, while hostPosition_ remembers where the host pointer stands so that SeekTo can
 * skip needless seeks. Fail records a code and adds its text to the owner session's messages; some
 * operations leave just the code in error_. Constructing an object adds it to the shared registry,
 * and Done or the destructor takes it out.
 */
#include "storage/physical_file.h"

#include <algorithm>
#include <array>
#include <utility>

#include "frame/engine_state.h"
#include "frame/warnings.h"
#include "storage/storage_state.h"

namespace k8 {
namespace {

struct CodeMessage {
  uint16_t code;
  const char* message;
};

constexpr std::array<CodeMessage, 35> kFileErrorMessages = {{
    {1, "Invalid function number"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {12, "Invalid file access code"},
    {15, "Invalid drive number"},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow error"},
    {203, "Heap overflow error"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow error"},
    {216, "General protection fault"},
    {998, "Sharing violation - data is locked by another user."},
    {999, "Transaction error."},
    {0, nullptr},
}};

// Directory search attributes of Assign: hidden and system entries too (read-only and archive
// files are always found).
constexpr uint8_t kAssignSearchAttributes = platform::kAttrHidden | platform::kAttrSystem;

}  // namespace

// The closing table entry has a null message and is skipped. A code without an entry, such as 33,
// gives "File I/O error 33".
std::string FileErrorMessage(uint16_t code) {
  for (const CodeMessage& entry : kFileErrorMessages) {
    if (entry.message != nullptr && entry.code == code) return entry.message;
  }
  return "File I/O error " + std::to_string(code);
}

PhysicalFile::PhysicalFile(std::string_view name, uint8_t openMode) {
  // The mode must be set before Assign, which replaces it with read access when the file is marked
  // read-only.
  openMode_ = Engine().regionLocking ? openMode : (openMode & platform::kAccessMask);
  shared_ = false;
  Assign(name);
  userHandle_ = Engine().currentUser;
  Storage().openFiles.push_back(this);
}

PhysicalFile::~PhysicalFile() {
  CloseHandle();
  // The test is on journal_ and not on journaled_: LeaveJournal clears just the flag, and the
  // journal may still hold a pointer to this object.
  if (journal_ != nullptr) journal_->Forget(this);
  std::vector<PhysicalFile*>& files = Storage().openFiles;
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

// Leaves the object alive but closed and unregistered. done_ turns a second call into a no-op, and
// the destructor still tells the journal.
void PhysicalFile::Done() {
  if (done_) return;
  done_ = true;
  Close();
  std::vector<PhysicalFile*>& files = Storage().openFiles;
  files.erase(std::remove(files.begin(), files.end(), this), files.end());
}

// The journal's own text goes before the general one. journalResult_ turns false for any code, and
// nothing in the class sets it back.
void PhysicalFile::Fail(uint16_t code) {
  error_ = code;
  if (code == file_error::kJournal && journal_ != nullptr) {
    AddMessage(userHandle_, journal_->LastMessage());
  }
  AddMessage(userHandle_, FileErrorMessage(code));
  journalResult_ = false;
}

bool PhysicalFile::SeekTo(uint32_t position) {
  if (InJournal()) {
    if (!journal_->Seek(journalFileNumber_, position)) {
      Fail(file_error::kJournal);
      return false;
    }
    return true;
  }
  if (!fileRecordOpen_) {
    Fail(file_error::kFileNotOpen);
    return false;
  }
  // Sequential transfers find the host file pointer already in place.
  if (hostPosition_ == static_cast<int64_t>(position)) return true;
  // Unknown until the seek succeeds: with the old value kept, a later write there could skip its
  // seek and land in the wrong place.
  hostPosition_ = -1;
  uint32_t reached = 0;
  platform::DosError result =
      platform::DosSeek(fileRecordHandle_, position, platform::SeekFrom::kBegin, &reached);
  if (result != platform::dos::kOk) {
    Fail(result);
    return false;
  }
  hostPosition_ = position;
  return true;
}

void PhysicalFile::Flush() {
  if (InJournal() || !fileRecordOpen_) return;
  platform::DosError result = platform::DosFlush(fileRecordHandle_);
  if (result != platform::dos::kOk) Fail(result);
}

// Starts back bytes before the end, overwriting them: with size 1000, back 1 and count 51 it
// writes at 999 and leaves the position at 1050. A file shorter than back is written from 0. Mode
// kEveryWrite needs no flush here because WriteAt has done it.
void PhysicalFile::AppendAt(const void* buffer, uint32_t count, uint16_t back) {
  error_ = file_error::kOk;
  uint32_t size = FileSize();
  if (error_ != file_error::kOk) return;
  uint32_t start = size >= back ? size - back : 0;
  WriteAt(start, buffer, count);
  position_ = start + count;
  if (error_ == file_error::kOk && writeThrough_ == write_through::kEveryAppend) Flush();
}

// A directory of that name counts as not existing. An open handle is left as it is; the new name
// is used from the next open on.
void PhysicalFile::Assign(std::string_view name) {
  fileName_ = std::string(name);
  directoryEntry_ = platform::FindEntry{};
  platform::FindEntry found;
  exists_ = platform::DosFindFirst(fileName_, kAssignSearchAttributes, &found) ==
                platform::dos::kOk &&
            (found.attributes & platform::kAttrDirectory) == 0;
  if (exists_) {
    directoryEntry_ = found;
    if (found.attributes & platform::kAttrReadOnly) openMode_ = platform::kAccessRead;
  }
  position_ = 0;
}

void PhysicalFile::CloseHandle() {
  if (!fileRecordOpen_) return;
  // The unlock needs the handle, so it comes before the close. The record is then marked closed
  // whatever DosClose answers, so the handle is not closed twice.
  if (lockHeld_) Unlock();
  error_ = platform::DosClose(fileRecordHandle_);
  fileRecordOpen_ = false;
  fileRecordHandle_ = 0;
  hostPosition_ = -1;
}

void PhysicalFile::Close() { CloseHandle(); }

void PhysicalFile::Erase() {
  NoteFileChange();
  error_ = platform::DosDelete(fileName_);
}

void PhysicalFile::Error(uint16_t code, uint16_t /*location*/) { ShowDatabaseError(code); }

// Returns 0 both for an empty file and on failure, so callers must test error(); success clears an
// earlier code.
uint32_t PhysicalFile::FileSize() {
  uint32_t size = 0;
  if (InJournal()) {
    if (!journal_->Size(journalFileNumber_, &size)) {
      Fail(file_error::kJournal);
      return 0;
    }
    error_ = file_error::kOk;
    return size;
  }
  if (!fileRecordOpen_) {
    Fail(file_error::kFileNotOpen);
    return 0;
  }
  platform::DosError result = platform::DosFileSize(fileRecordHandle_, &size);
  if (result != platform::dos::kOk) {
    Fail(result);
    return 0;
  }
  error_ = file_error::kOk;
  return size;
}

void PhysicalFile::Commit() {
  if (InJournal()) {
    error_ = file_error::kOk;
    return;
  }
  error_ = fileRecordOpen_ ? platform::DosFlush(fileRecordHandle_) : file_error::kFileNotOpen;
}

uint16_t PhysicalFile::LockAll() {
  uint32_t size = FileSize();
  if (error_ != file_error::kOk) return error_;
  return LockRegion(0, size * recordSize_);
}

// An object holds one range at a time. With (0, 100) held, asking for it again gives 0, while (0,
// 50) gives 33 without asking the host. lockStart_ and lockLength_ mean something only while
// lockHeld_ is true.
uint16_t PhysicalFile::LockRegion(uint32_t start, uint32_t length) {
  if (!shared_) {
    error_ = file_error::kNotShared;
    return error_;
  }
  if (lockHeld_) {
    error_ = (start == lockStart_ && length == lockLength_) ? file_error::kOk
                                                             : file_error::kLockViolation;
    return error_;
  }
  lockStart_ = start;
  lockLength_ = length;
  error_ = fileRecordOpen_ ? platform::DosLock(fileRecordHandle_, start, length)
                           : file_error::kFileNotOpen;
  lockHeld_ = error_ == file_error::kOk;
  return error_;
}

void PhysicalFile::ReadAt(uint32_t position, void* buffer, uint32_t count) {
  uint32_t at = position == kCurrentPosition ? position_ : position;
  // Advances by the request before anything can fail. Asking for 100 bytes at 950 when 50 remain
  // leaves lastTransferCount_ at 50, error_ at 0 and position_ at 1050.
  position_ = at + count;
  lastTransferCount_ = 0;
  error_ = file_error::kOk;
  if (InJournal()) {
    if (!SeekTo(at)) return;
    if (!journal_->Read(journalFileNumber_, buffer, count)) {
      Fail(file_error::kJournal);
      return;
    }
    lastTransferCount_ = count;
    return;
  }
  if (!fileRecordOpen_) {
    Fail(file_error::kFileNotOpen);
    return;
  }
  // One transfer at the position; the host file pointer stays where it was.
  uint32_t done = 0;
  platform::DosError result = platform::DosReadAt(fileRecordHandle_, at, buffer, count, &done);
  lastTransferCount_ = done;
  if (result != platform::dos::kOk) Fail(result);
}

void PhysicalFile::Rename(std::string_view newName) {
  std::string target(newName);
  NoteFileChange();
  error_ = platform::DosRename(fileName_, target);
  if (error_ == file_error::kOk) fileName_ = std::move(target);
}

void PhysicalFile::Open(uint16_t recordSize) {
  error_ = file_error::kOk;
  if (InJournal()) {
    if (!journal_->Reopen(journalFileNumber_)) {
      Fail(file_error::kJournal);
      return;
    }
    position_ = 0;
    recordSize_ = recordSize;
    return;
  }
  // The old handle and its lock go first, so a failed open leaves the file closed, with position_
  // and recordSize_ unchanged.
  CloseHandle();
  platform::DosHandle opened = 0;
  platform::DosError result = platform::DosOpen(fileName_, openMode_, &opened);
  if (result != platform::dos::kOk) {
    Fail(result);
    return;
  }
  fileRecordOpen_ = true;
  fileRecordHandle_ = opened;
  hostPosition_ = 0;
  position_ = 0;
  recordSize_ = recordSize;
  handle_ = opened;
}

void PhysicalFile::Create(uint16_t recordSize) {
  NoteFileChange();
  error_ = file_error::kOk;
  CloseHandle();
  platform::DosHandle created = 0;
  platform::DosError result = platform::DosCreate(fileName_, 0, &created, openMode_);
  if (result != platform::dos::kOk) {
    Fail(result);
    return;
  }
  fileRecordOpen_ = true;
  fileRecordHandle_ = created;
  hostPosition_ = 0;
  position_ = 0;
  recordSize_ = recordSize;
  handle_ = created;
  // Assign looked before the file was made, so the flag is corrected here; directoryEntry_ stays
  // as Assign left it.
  exists_ = true;
}

void PhysicalFile::SetWriteThrough(uint8_t mode) { writeThrough_ = mode; }

void PhysicalFile::Truncate(uint32_t position) {
  error_ = file_error::kOk;
  uint32_t at = position == kCurrentPosition ? position_ : position;
  if (!fileRecordOpen_) {
    Fail(file_error::kFileNotOpen);
    return;
  }
  if (!SeekTo(at)) return;
  position_ = at;
  NoteFileChange();
  error_ = platform::DosTruncate(fileRecordHandle_, at);
}

// A failed unlock keeps lockHeld_ true, so it can be tried again. The result is returned and not
// stored in error_, which changes here only when the flush fails.
uint16_t PhysicalFile::Unlock() {
  uint16_t result = file_error::kOk;
  if (lockHeld_) {
    result = platform::DosUnlock(fileRecordHandle_, lockStart_, lockLength_);
    lockHeld_ = result != file_error::kOk;
  }
  if (writeThrough_ == write_through::kEveryUnlock) Flush();
  return result;
}

void PhysicalFile::WriteAt(uint32_t position, const void* buffer, uint32_t count) {
  uint32_t at = position == kCurrentPosition ? position_ : position;
  position_ = at + count;
  lastTransferCount_ = 0;
  error_ = file_error::kOk;
  // Counted before the transfer, because even a failed write may have changed part of the file,
  // and for journaled writes too, because they change what readers see.
  NoteFileChange();
  if (writeGuard_ != nullptr && !InJournal() && fileRecordOpen_) {
    // The guard reads the bytes about to be overwritten: the host pointer moves.
    hostPosition_ = -1;
    if (!writeGuard_->BeforeWrite(fileRecordHandle_, at, count)) {
      Fail(file_error::kDiskRead);
      return;
    }
  }
  // Must follow the guard, which may have moved the host pointer. A closed file skips the guard
  // and is reported here as not open.
  if (!SeekTo(at)) return;
  if (InJournal()) {
    if (!journal_->Write(journalFileNumber_, buffer, count)) {
      Fail(file_error::kJournal);
      return;
    }
    lastTransferCount_ = count;
    return;
  }
  uint32_t done = 0;
  platform::DosError result = platform::DosWrite(fileRecordHandle_, buffer, count, &done);
  lastTransferCount_ = done;
  // The next write in sequence can then skip its seek: 512 bytes at 4096 leave 4608. After an
  // error the pointer's place is unknown.
  hostPosition_ = result == platform::dos::kOk ? static_cast<int64_t>(at) + done : -1;
  if (result != platform::dos::kOk) {
    Fail(result);
    return;
  }
  // A short write without an error code is a full disk; it must not pass as success.
  if (done < count) {
    Fail(file_error::kDiskWrite);
    return;
  }
  if (writeThrough_ == write_through::kEveryWrite) Flush();
}

void PhysicalFile::EnterJournal(FileJournal* journal, uint16_t fileNumber) {
  journal_ = journal;
  journalFileNumber_ = fileNumber;
  journaled_ = true;
}

// Clears the pointer as well as the flag, so the destructor no longer calls a journal that is
// being released.
void PhysicalFile::DetachJournal() {
  journal_ = nullptr;
  journaled_ = false;
  journalFileNumber_ = 0;
}

void PhysicalFile::CloseForJournal() {
  if (!fileRecordOpen_) return;
  platform::DosClose(fileRecordHandle_);
  fileRecordOpen_ = false;
  fileRecordHandle_ = 0;
  hostPosition_ = -1;
  lockHeld_ = false;
}

// A failure leaves its code but adds no message. A saved position of 5000 in a file that now has
// 4096 bytes becomes 4096.
bool PhysicalFile::ReopenAfterJournal(uint32_t savedPosition) {
  platform::DosHandle opened = 0;
  platform::DosError result = platform::DosOpen(fileName_, Engine().defaultOpenMode, &opened);
  if (result != platform::dos::kOk) {
    error_ = result;
    return false;
  }
  fileRecordOpen_ = true;
  fileRecordHandle_ = opened;
  hostPosition_ = 0;
  handle_ = opened;
  uint32_t size = 0;
  platform::DosFileSize(opened, &size);
  position_ = std::min(savedPosition, size);
  return true;
}

// With the record marked closed, neither Close nor the destructor touches the lent handle; the
// borrower answers for it until TakeBackHandle.
platform::DosHandle PhysicalFile::LendHandleToJournal() {
  if (!fileRecordOpen_) return 0;
  const platform::DosHandle lent = fileRecordHandle_;
  fileRecordOpen_ = false;
  fileRecordHandle_ = 0;
  hostPosition_ = -1;
  lockHeld_ = false;
  return lent;
}

void PhysicalFile::TakeBackHandle(platform::DosHandle handle, uint32_t savedPosition) {
  fileRecordOpen_ = true;
  fileRecordHandle_ = handle;
  // The borrower may have moved the host pointer, so the next write has to seek; a freshly opened
  // handle is known to stand at 0.
  hostPosition_ = -1;
  handle_ = handle;
  uint32_t size = 0;
  platform::DosFileSize(handle, &size);
  position_ = std::min(savedPosition, size);
}

void ReleaseRegisteredLocks() {
  for (PhysicalFile* file : Storage().openFiles) {
    // Testing the lock first also spares files without one the flush that Unlock makes in mode
    // kEveryUnlock.
    if (file->lockHeld()) file->Unlock();
  }
}

size_t RegisteredFileCount() { return Storage().openFiles.size(); }

// Compares addresses only and does not look into the object.
bool IsRegistered(const PhysicalFile* file) {
  const std::vector<PhysicalFile*>& files = Storage().openFiles;
  return std::find(files.begin(), files.end(), file) != files.end();
}

}  // namespace k8
