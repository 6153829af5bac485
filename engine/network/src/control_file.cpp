/*
 * Takes a control file for one session by opening it deny-all, reads it whole into memory, and
 * lets the caller edit that image record by record. The open handle is the lock: Hold must succeed
 * first, then either WriteBack stores the image and lets go, or Release lets go and drops the
 * edits. The handle, the image and the held flag belong together and are reset together. Failures
 * on the way run through Fail, so none of them leaves the file held.
 */
#include "network/control_file.h"

#include <algorithm>

#include "frame/byte_order.h"
#include "frame/warnings.h"
#include "network/control_file_format.h"
#include "platform/message_queue.h"

namespace k8::network {
namespace {

// While one session has the file open in this mode, another open of it is refused with a sharing
// violation, which Hold answers as busy.
constexpr uint8_t kHoldMode = platform::kAccessReadWrite | platform::kShareDenyAll;  // 0x12

// Gives null for a code without words, and IoErrorText then prints the number itself: 5 becomes
// the sharing text, 7 just "7".
const char* IoErrorWords(uint16_t code) {
  switch (code) {
    case 2: return "file does not exist.";
    case 3: return "path does not exist.";
    case 4: return "too many open files.";
    case 5: return "sharing violation; another user is using this file.";
    case 6: return "invalid file handle.";
    case 12: return "invalid file access code.";
    case 15: return "invalid drive number.";
    case 16: return "cannot remove current directory.";
    case 17: return "cannot rename across drives.";
    case 100: return "disk read error.";
    case 101: return "disk write error.";
    case 102: return "file not assigned.";
    case 103: return "file not open.";
    case 104: return "file not open for input.";
    case 105: return "file not open for output.";
    case 128: return "SHARE.EXE not loaded.";
    case 129: return "disk full.";
    case 130: return "out of memory.";
    case 131: return "timed out waiting for access.";
    case 256: return "fatal error.";
    default: return nullptr;
  }
}

// Opens the file in deny-all mode, creating it when it is missing. Two sessions that both find
// it missing race to create it: only one creation succeeds, the other opens the created file.
platform::DosError OpenForHolding(const std::string& path, platform::DosHandle* handle) {
  platform::DosError error = platform::DosOpen(path, kHoldMode, handle);
  if (error != platform::dos::kFileNotFound) return error;
  error = platform::DosCreateNew(path, 0, handle, kHoldMode);
  if (error != platform::dos::kFileExists) return error;
  // The winner of the race may still hold the new file, so this open can end in a sharing
  // violation too, which the caller treats as busy.
  return platform::DosOpen(path, kHoldMode, handle);
}

// Adds the hold time to the timing record of a Locks.dat image, when there is one.
void AddHoldTime(std::vector<uint8_t>& image, uint32_t milliseconds) {
  // The bound leaves out an incomplete record at the end of the image.
  for (size_t at = 0; at + locks::kRecordSize <= image.size(); at += locks::kRecordSize) {
    uint8_t* record = image.data() + at;
    if (ReadLE16(record + locks::kUserOffset) != locks::kTimingUser) continue;
    // In the timing record the row field is the running total: a stored 120 and a hold of 15 ms
    // give 135. The 32-bit sum wraps around.
    WriteLE32(record + locks::kRowOffset, ReadLE32(record + locks::kRowOffset) + milliseconds);
    return;
  }
}

}  // namespace

std::string IoErrorText(const std::string& path, uint16_t code) {
  const char* words = IoErrorWords(code);
  return "I/O error in \"" + path + "\" - " + (words ? words : std::to_string(code));
}

bool ShareLoaded() { return true; }

// Lets go of the file before reporting, and returns kFailed so that Hold can pass it straight on.
HoldOutcome ControlFile::Fail(Session& session, uint16_t code) {
  Release();
  if (report_) AddMessage(session, IoErrorText(path_, code));
  return HoldOutcome::kFailed;
}

// A file already held is answered at once and not read again, so edits made in the image survive a
// nested call. Busy leaves nothing open and no message, which lets the caller simply try again.
HoldOutcome ControlFile::Hold(Session& session) {
  if (held_) return HoldOutcome::kHeld;
  // Set anew by each attempt, so the time spent waiting for a busy file does not count as hold
  // time.
  startTime_ = platform::GetTickCount();
  if (!ShareLoaded()) return Fail(session, io::kShareNotLoaded);
  const platform::DosError error = OpenForHolding(path_, &handle_);
  if (error == platform::dos::kSharingViolation) {
    handle_ = 0;
    return HoldOutcome::kBusy;
  }
  if (error != platform::dos::kOk) {
    handle_ = 0;
    return Fail(session, error);
  }
  uint32_t size = 0;
  if (platform::DosFileSize(handle_, &size) != platform::dos::kOk) {
    return Fail(session, io::kReadError);
  }
  try {
    image_.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return Fail(session, io::kOutOfMemory);
  }
  // Reads in pieces of at most kTransferPiece: a file of two pieces and 10 bytes takes three
  // reads. A short read counts as an error, because the size was taken under the same hold.
  for (uint32_t at = 0; at < size;) {
    const uint32_t piece = std::min(kTransferPiece, size - at);
    uint32_t done = 0;
    if (platform::DosRead(handle_, image_.data() + at, piece, &done) != platform::dos::kOk ||
        done != piece) {
      return Fail(session, io::kReadError);
    }
    at += piece;
  }
  // Cuts an incomplete record off the end: with records of 10 bytes, 25 bytes become 20.
  image_.resize(image_.size() - image_.size() % recordSize_);
  held_ = true;
  loadTime_ = platform::GetTickCount();
  return HoldOutcome::kHeld;
}

// Success and failure both end the hold and empty the image, so a failed write can only be
// repeated from a new Hold.
bool ControlFile::WriteBack(Session& session) {
  if (!held_) return false;
  if (kind_ == ControlFileKind::kLocks) {
    AddHoldTime(image_, platform::GetTickCount() - startTime_);
  }
  uint16_t code = io::kOk;
  // Hold left the file position at the end of the data.
  if (platform::DosSeek(handle_, 0, platform::SeekFrom::kBegin, nullptr) != platform::dos::kOk) {
    code = io::kWriteError;
  }
  const auto size = static_cast<uint32_t>(image_.size());
  for (uint32_t at = 0; code == io::kOk && at < size;) {
    const uint32_t piece = std::min(kTransferPiece, size - at);
    uint32_t done = 0;
    const platform::DosError error = platform::DosWrite(handle_, image_.data() + at, piece, &done);
    // DOS reports a full disk as a successful write of fewer bytes, so a short count is treated
    // like the error code.
    if (error == platform::dos::kDiskFull || (error == platform::dos::kOk && done != piece)) {
      code = io::kDiskFull;
    } else if (error != platform::dos::kOk) {
      code = io::kWriteError;
    }
    at += piece;
  }
  // The image may have lost records since it was read. Without the cut, going from three records
  // to two would leave the old third one in the file.
  if (code == io::kOk && platform::DosTruncate(handle_, size) != platform::dos::kOk) {
    code = io::kWriteError;
  }
  if (code != io::kOk) {
    Fail(session, code);
    return false;
  }
  Release();
  return true;
}

void ControlFile::Release() {
  if (handle_ != 0) platform::DosClose(handle_);
  handle_ = 0;
  image_.clear();
  held_ = false;
}

// The new record is all zeros. Growing the image can move it, so record pointers obtained earlier
// are invalid afterwards.
uint8_t* ControlFile::AppendRecord() {
  image_.resize(image_.size() + recordSize_, 0);
  return image_.data() + image_.size() - recordSize_;
}

// Later records move down by one, which changes their indexes. The index must be below the record
// count.
void ControlFile::RemoveRecord(size_t index) {
  const auto first = image_.begin() + static_cast<ptrdiff_t>(index * recordSize_);
  image_.erase(first, first + static_cast<ptrdiff_t>(recordSize_));
}

}  // namespace k8::network
