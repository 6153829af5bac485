// ControlFile: one control file of the network control directory, used through a session's
// buffer. Holding the file opens it read/write with deny-all sharing and reads the whole file
// into the image; while held no other session (in this process or another) can open it. Writing
// back writes the image, cuts the file at its end and closes it; releasing closes it unchanged.
//
// Rules it keeps:
//  1. Between two engine operations no control file is held (every Hold ends in WriteBack or
//     Release, also on failure).
//  2. A refused open because another user holds the file answers HoldOutcome::kBusy and adds
//     no message: the caller turns it into the lock-conflict question.
//  3. Other failures add "I/O error in "<path>" - <text>" when the report flag is set.
//  4. The image holds whole records only: a partial record at the end of the file is dropped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/session.h"
#include "platform/dosfile.h"

namespace k8::network {

// Codes of the control files' I/O errors (DOS codes, and the engine's own from 100 on).
namespace io {
constexpr uint16_t kOk = 0;
constexpr uint16_t kReadError = 100;
constexpr uint16_t kWriteError = 101;
constexpr uint16_t kShareNotLoaded = 128;
constexpr uint16_t kDiskFull = 129;
constexpr uint16_t kOutOfMemory = 130;
}  // namespace io

enum class ControlFileKind : uint8_t { kUsers, kTables, kLocks };

enum class HoldOutcome : uint8_t {
  kHeld,
  kBusy,    // another user holds the file
  kFailed,  // reported when the report flag is set
};

// "I/O error in "<path>" - <text for code>".
std::string IoErrorText(const std::string& path, uint16_t code);

// Whether the DOS file-sharing extension is there: always on this host (the platform's files
// keep sharing modes between processes).
bool ShareLoaded();

class ControlFile {
 public:
  ControlFile(ControlFileKind kind, size_t recordSize) : kind_(kind), recordSize_(recordSize) {}
  ~ControlFile() { Release(); }
  ControlFile(const ControlFile&) = delete;
  ControlFile& operator=(const ControlFile&) = delete;

  void SetPath(std::string path) { path_ = std::move(path); }
  void SetReportFlag(bool on) { report_ = on; }

  // Opens (creating when missing) and reads the file.
  HoldOutcome Hold(Session& session);
  // Writes the image back and closes; false after reporting a write failure (the file is closed
  // and the image freed either way).
  bool WriteBack(Session& session);
  // Closes the file without writing.
  void Release();

  bool held() const { return held_; }
  const std::string& path() const { return path_; }
  ControlFileKind kind() const { return kind_; }
  size_t recordSize() const { return recordSize_; }
  size_t RecordCount() const { return image_.size() / recordSize_; }
  uint8_t* Record(size_t index) { return image_.data() + index * recordSize_; }
  const uint8_t* Record(size_t index) const { return image_.data() + index * recordSize_; }
  // Appends a zeroed record and answers it.
  uint8_t* AppendRecord();
  // Removes a record; the records after it move one place towards the start.
  void RemoveRecord(size_t index);
  const std::vector<uint8_t>& image() const { return image_; }
  uint32_t startTime() const { return startTime_; }

 private:
  HoldOutcome Fail(Session& session, uint16_t code);

  ControlFileKind kind_;
  size_t recordSize_;
  std::string path_;
  bool report_ = true;
  platform::DosHandle handle_ = 0;
  std::vector<uint8_t> image_;
  uint32_t startTime_ = 0;
  uint32_t loadTime_ = 0;
  bool held_ = false;
};

}  // namespace k8::network
