// PhysicalFile: the one base object through which the engine reaches every table, memo, index
// and sort work file. It adds to the platform's DOS file layer an explicit byte position for
// every transfer, write-through flushing, byte-range locking, redirection of transfers into the
// transaction journal, and one error path that turns file-system codes into session messages.
//
// Rules every operation keeps:
//  1. The outcome is left in error() (0 for success); callers test it after each call.
//  2. A position argument of kCurrentPosition (-1) means the current position.
//  3. A transfer advances the position by the requested count, not by the count transferred.
//  4. A failed open, seek, read, write or size operation adds its message (FileErrorMessage) to
//     the owner session's warnings text; a lock conflict (33) adds nothing.
//  5. A short read is not an error: lastTransferCount() tells how much arrived.
//  6. While journaled, every transfer, size and open goes to the journal instead of the file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dosfile.h"
#include "platform/types.h"

namespace k8 {

using platform::HANDLE16;

constexpr uint32_t kCurrentPosition = 0xFFFFFFFF;

// Codes the file layer leaves in the error field besides the platform's DOS codes.
namespace file_error {
constexpr uint16_t kOk = 0;
constexpr uint16_t kNotShared = 1;  // LockRegion on an unshared file: no lock taken
constexpr uint16_t kLockViolation = 33;
constexpr uint16_t kDiskRead = 100;   // a write guard could not keep the old bytes
constexpr uint16_t kDiskWrite = 101;  // fewer bytes written than asked
constexpr uint16_t kFileNotOpen = 103;
constexpr uint16_t kJournal = 999;
}  // namespace file_error

// The message of a file error code: the fixed table, else "File I/O error <code>".
std::string FileErrorMessage(uint16_t code);

// Write-through modes.
namespace write_through {
constexpr uint8_t kNone = 0;
constexpr uint8_t kEveryWrite = 1;   // flush after every write and append
constexpr uint8_t kEveryAppend = 2;  // flush after every append
constexpr uint8_t kEveryUnlock = 3;  // flush after every unlock
}  // namespace write_through

class PhysicalFile;

// The transaction journal as the file layer sees it. A journaled file sends its transfers here,
// addressed by its journal file number. Every operation answers false on failure and leaves a
// text for LastMessage().
class FileJournal {
 public:
  virtual ~FileJournal() = default;
  // Re-opens the journal's own record of the file and recomputes its size.
  virtual bool Reopen(uint16_t fileNumber) = 0;
  // Sets the position of the next journaled transfer.
  virtual bool Seek(uint16_t fileNumber, uint32_t position) = 0;
  // The disk contents overlaid with the recorded pieces; always delivers count bytes.
  virtual bool Read(uint16_t fileNumber, void* buffer, uint32_t count) = 0;
  // Records count bytes at the position (nothing reaches the disk).
  virtual bool Write(uint16_t fileNumber, const void* buffer, uint32_t count) = 0;
  // The file's size as seen inside the transaction.
  virtual bool Size(uint16_t fileNumber, uint32_t* size) = 0;
  // The owner is being destroyed: commit and rollback must not touch it.
  virtual void Forget(PhysicalFile* owner) = 0;
  // The text of the last failure.
  virtual std::string LastMessage() const = 0;
};

// Sees every write that goes straight to a file's disk before it is made (journaled writes
// reach no disk and are not seen): a one-row change keeps the old bytes of the memo files it
// writes this way, to put them back when the change fails. Answers whether the write may go on.
class WriteGuard {
 public:
  virtual ~WriteGuard() = default;
  virtual bool BeforeWrite(platform::DosHandle handle, uint32_t position, uint32_t count) = 0;
};

class PhysicalFile {
 public:
  // Init: stores the open mode (only its access bits while region locking is off), assigns the
  // name, takes the engine's current user as owner and joins the open-file registry. Does not
  // open the file.
  PhysicalFile(std::string_view name, uint8_t openMode);
  virtual ~PhysicalFile();
  PhysicalFile(const PhysicalFile&) = delete;
  PhysicalFile& operator=(const PhysicalFile&) = delete;

  // Virtual operations in slot order (derived objects keep them and add their own after them).
  virtual void Done();                                                      // 0
  virtual void AppendAt(const void* buffer, uint32_t count, uint16_t back); // 1
  virtual void Assign(std::string_view name);                               // 2
  virtual void Close();                                                     // 3
  virtual void Erase();                                                     // 4
  virtual void Error(uint16_t code, uint16_t location);                     // 5
  virtual uint32_t FileSize();                                              // 6
  virtual void Commit();                                                    // 7
  virtual uint16_t LockAll();                                               // 8
  virtual uint16_t LockRegion(uint32_t start, uint32_t length);             // 9
  virtual void ReadAt(uint32_t position, void* buffer, uint32_t count);     // 10
  virtual void Rename(std::string_view newName);                            // 11
  virtual void Open(uint16_t recordSize);                                   // 12
  virtual void Create(uint16_t recordSize);                                 // 13
  virtual void SetWriteThrough(uint8_t mode);                               // 14
  virtual void Truncate(uint32_t position);                                 // 15
  virtual uint16_t Unlock();                                                // 16
  virtual void WriteAt(uint32_t position, const void* buffer, uint32_t count);  // 17

  uint16_t error() const { return error_; }
  void ClearError() { error_ = file_error::kOk; }
  bool exists() const { return exists_; }
  const std::string& fileName() const { return fileName_; }
  uint32_t position() const { return position_; }
  uint16_t recordSize() const { return recordSize_; }
  bool shared() const { return shared_; }
  uint8_t openMode() const { return openMode_; }
  // The search record found when the name was assigned (zero-filled when not found).
  const platform::FindEntry& directoryEntry() const { return directoryEntry_; }
  uint8_t writeThroughMode() const { return writeThrough_; }
  uint32_t lastTransferCount() const { return lastTransferCount_; }
  bool lockHeld() const { return lockHeld_; }
  uint32_t lockStart() const { return lockStart_; }
  uint32_t lockLength() const { return lockLength_; }
  HANDLE16 userHandle() const { return userHandle_; }
  void SetUserHandle(HANDLE16 user) { userHandle_ = user; }
  bool journalResult() const { return journalResult_; }
  // The handle of the last successful open or create (kept while the file is closed).
  platform::DosHandle handle() const { return handle_; }
  // The file record is open (its own handle is in use).
  bool IsOpen() const { return fileRecordOpen_; }
  uint16_t tableOpenMode() const { return tableOpenMode_; }
  void SetTableOpenMode(uint16_t mode) { tableOpenMode_ = mode; }

  // Journal seam: the journal switches a file in with EnterJournal (after closing its own
  // handle with CloseForJournal), the table switches it out with LeaveJournal, and the journal
  // gives it back with ReopenAfterJournal and forgets it with DetachJournal when it is released.
  void EnterJournal(FileJournal* journal, uint16_t fileNumber);
  void LeaveJournal() { journaled_ = false; }
  void DetachJournal();
  bool journaled() const { return journaled_; }
  uint16_t journalFileNumber() const { return journalFileNumber_; }
  void CloseForJournal();
  // Re-opens the own file in the engine's default open mode at min(position, size).
  bool ReopenAfterJournal(uint32_t savedPosition);
  // Instead of a close and a re-open: the open own handle passes to the journal (the file record
  // is closed, nothing is closed on the host; 0 when not open) and comes back at the end, the
  // position set to min(position, size). Only for a file open in the engine's default mode, the
  // mode a re-open would give it.
  platform::DosHandle LendHandleToJournal();
  void TakeBackHandle(platform::DosHandle handle, uint32_t savedPosition);

  // The guard that sees the file's direct writes (nullptr: none).
  void SetWriteGuard(WriteGuard* guard) { writeGuard_ = guard; }
  WriteGuard* writeGuard() const { return writeGuard_; }

 protected:
  // Sets the error field and adds the code's message (journal failures add the journal's
  // message first).
  void Fail(uint16_t code);
  // Flush to disk through the own handle; a failure is reported like a write.
  void Flush();
  bool InJournal() const { return journaled_ && journal_ != nullptr; }
  void SetPosition(uint32_t position) { position_ = position; }
  void SetLastTransferCount(uint32_t count) { lastTransferCount_ = count; }
  void SetErrorCode(uint16_t code) { error_ = code; }
  FileJournal* journal() const { return journal_; }

 private:
  bool SeekTo(uint32_t position);
  void CloseHandle();

  platform::DosHandle handle_ = 0;
  uint16_t error_ = 0;
  bool exists_ = false;
  std::string fileName_;
  uint32_t position_ = 0;
  uint16_t recordSize_ = 0;
  bool shared_ = false;  // never set: files are never opened shared
  uint8_t openMode_ = 0;
  // The run-time file record: open flag and host handle.
  bool fileRecordOpen_ = false;
  platform::DosHandle fileRecordHandle_ = 0;
  // Where the host file pointer stands, or -1 when unknown.
  int64_t hostPosition_ = -1;
  platform::FindEntry directoryEntry_;
  uint8_t writeThrough_ = write_through::kNone;
  uint32_t lastTransferCount_ = 0;
  bool lockHeld_ = false;
  uint32_t lockStart_ = 0;
  uint32_t lockLength_ = 0;
  HANDLE16 userHandle_ = 0;
  bool journalResult_ = true;
  bool journaled_ = false;
  uint16_t journalFileNumber_ = 0;
  uint16_t tableOpenMode_ = 0;
  FileJournal* journal_ = nullptr;
  WriteGuard* writeGuard_ = nullptr;
  bool done_ = false;
};

// Releases the range of every registered file that still holds a lock (library unload).
void ReleaseRegisteredLocks();
// The registered files, in registration order.
size_t RegisteredFileCount();
bool IsRegistered(const PhysicalFile* file);

}  // namespace k8
