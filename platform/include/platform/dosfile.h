// Files with DOS semantics on a POSIX host.
//
// - Paths: "\" and "/" both separate directories; a drive letter ("C:") is dropped. Opening,
//   finding, deleting or renaming an existing file matches the exact name first, then a
//   case-insensitive match in its directory (each directory component is matched the same way).
//   New files get the name as spelled.
// - Every call answers a DOS error code (0 for success); host errors are mapped in one place.
// - Open modes are the DOS byte: access in bits 0-2, sharing in bits 4-6. Sharing modes and
//   byte-range locks hold between processes and between two handles of one process
//   (open-file-description locks), as DOS with SHARE does.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/types.h"

namespace platform {

using DosError = uint16_t;

namespace dos {
constexpr DosError kOk = 0;
constexpr DosError kInvalidFunction = 1;
constexpr DosError kFileNotFound = 2;
constexpr DosError kPathNotFound = 3;
constexpr DosError kTooManyOpenFiles = 4;
constexpr DosError kAccessDenied = 5;
constexpr DosError kInvalidHandle = 6;
constexpr DosError kInvalidAccess = 12;
constexpr DosError kNoMoreFiles = 18;
constexpr DosError kWriteFault = 29;
constexpr DosError kReadFault = 30;
constexpr DosError kSharingViolation = 32;
constexpr DosError kLockViolation = 33;
constexpr DosError kDiskFull = 39;
constexpr DosError kFileExists = 80;
constexpr DosError kInvalidParameter = 87;
}  // namespace dos

// Open mode byte.
constexpr uint8_t kAccessRead = 0x00;
constexpr uint8_t kAccessWrite = 0x01;
constexpr uint8_t kAccessReadWrite = 0x02;
constexpr uint8_t kAccessMask = 0x07;
constexpr uint8_t kShareCompat = 0x00;
constexpr uint8_t kShareDenyAll = 0x10;
constexpr uint8_t kShareDenyWrite = 0x20;
constexpr uint8_t kShareDenyRead = 0x30;
constexpr uint8_t kShareDenyNone = 0x40;
constexpr uint8_t kShareMask = 0x70;

// File attributes (DOS bits).
constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrHidden = 0x02;
constexpr uint8_t kAttrSystem = 0x04;
constexpr uint8_t kAttrDirectory = 0x10;
constexpr uint8_t kAttrArchive = 0x20;

// Seek origins.
enum class SeekFrom : uint8_t { kBegin = 0, kCurrent = 1, kEnd = 2 };

// A DOS file handle: a small positive number; 0 is never a valid handle.
using DosHandle = uint16_t;

// Host form of a DOS path: separators turned into "/", drive letter dropped, and each existing
// component resolved without regard to case. A missing last component keeps its spelling.
K8_PLATFORM_API std::string HostPath(const std::string& dosPath);
// Maps an errno value to the DOS code.
K8_PLATFORM_API DosError DosErrorFromErrno(int err);

K8_PLATFORM_API DosError DosOpen(const std::string& path, uint8_t mode, DosHandle* out);
// Creates the file, or truncates an existing one; opened read/write with the sharing of mode.
K8_PLATFORM_API DosError DosCreate(const std::string& path, uint8_t attributes, DosHandle* out,
                                   uint8_t mode = kAccessReadWrite);
// Creates the file only when it does not exist (kFileExists otherwise).
K8_PLATFORM_API DosError DosCreateNew(const std::string& path, uint8_t attributes, DosHandle* out,
                                      uint8_t mode = kAccessReadWrite);
K8_PLATFORM_API DosError DosClose(DosHandle handle);
// A second handle on the same open file (as DOS function 45h).
K8_PLATFORM_API DosError DosDuplicate(DosHandle handle, DosHandle* out);
K8_PLATFORM_API DosError DosRead(DosHandle handle, void* buffer, uint32_t count, uint32_t* done);
K8_PLATFORM_API DosError DosWrite(DosHandle handle, const void* buffer, uint32_t count,
                                  uint32_t* done);
K8_PLATFORM_API DosError DosSeek(DosHandle handle, int64_t offset, SeekFrom from,
                                 uint32_t* newPosition);
K8_PLATFORM_API DosError DosFileSize(DosHandle handle, uint32_t* size);
// Sets the file's size (shorter or longer).
K8_PLATFORM_API DosError DosTruncate(DosHandle handle, uint32_t size);
// Flushes data and metadata to disk (fsync).
K8_PLATFORM_API DosError DosFlush(DosHandle handle);
// Byte-range locks: refused with kLockViolation when another handle or process holds an
// overlapping range.
K8_PLATFORM_API DosError DosLock(DosHandle handle, uint32_t start, uint32_t length);
K8_PLATFORM_API DosError DosUnlock(DosHandle handle, uint32_t start, uint32_t length);

K8_PLATFORM_API DosError DosDelete(const std::string& path);
K8_PLATFORM_API DosError DosRename(const std::string& from, const std::string& to);
K8_PLATFORM_API DosError DosMakeDirectory(const std::string& path);
K8_PLATFORM_API DosError DosRemoveDirectory(const std::string& path);
K8_PLATFORM_API DosError DosGetAttributes(const std::string& path, uint8_t* attributes);
K8_PLATFORM_API DosError DosSetAttributes(const std::string& path, uint8_t attributes);

// Directory search. The pattern's last component may hold DOS wildcards ("*", "?", "*.DBF"),
// matched without regard to case; attributes says which entries besides plain files are found
// (kAttrHidden, kAttrSystem, kAttrDirectory; read-only and archive files are always found).
struct FindEntry {
  std::string name;  // the name as stored on the host
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t dosDate = 0;  // DOS packed date: (year-1980)<<9 | month<<5 | day
  uint16_t dosTime = 0;  // DOS packed time: hour<<11 | minute<<5 | second/2
};
K8_PLATFORM_API DosError DosFindAll(const std::string& pattern, uint8_t attributes,
                                    std::vector<FindEntry>* found);
// The first match only (kNoMoreFiles / kFileNotFound when none).
K8_PLATFORM_API DosError DosFindFirst(const std::string& pattern, uint8_t attributes,
                                      FindEntry* found);

// Date and time stamps of an open file, in DOS packed form.
K8_PLATFORM_API DosError DosGetFileTime(DosHandle handle, uint16_t* dosDate, uint16_t* dosTime);
K8_PLATFORM_API DosError DosSetFileTime(DosHandle handle, uint16_t dosDate, uint16_t dosTime);

// Free bytes on the file system that holds path (0 when unknown).
K8_PLATFORM_API uint64_t DiskFreeBytes(const std::string& path);

// Fault injection for tests: after `writesBeforeFailure` more successful DosWrite calls, every
// following DosWrite fails with `error` (writing nothing) until cleared with -1.
K8_PLATFORM_API void SetWriteFaultAfter(int writesBeforeFailure, DosError error = dos::kDiskFull);

}  // namespace platform
