// Files with DOS semantics on a POSIX host.
//
// - Paths: "\" and "/" both separate directories; a drive letter ("C:") is dropped. Opening,
//   finding, deleting or renaming an existing file matches the exact name first, then a
//   case-insensitive match in its directory (each directory component is matched the same way).
//   New files get the name as spelled.
// - Every call answers a DOS error code (0 for success); host errors are mapped in one place.
// - Open modes are the DOS byte: access in bits 0-2, sharing in bits 4-6 (bit 7, inheritance,
//   is ignored: handles are never inherited by started programs). Sharing modes and byte-range
//   locks hold between processes and between two handles of one process (open-file-description
//   locks), as DOS with SHARE does. A refused sharing mode answers kSharingViolation.
// - Attributes: read-only is a file without any write permission; hidden is a name starting with
//   "." (it cannot be set or cleared); system is never set; archive is set on every plain file.
// - Handles are small numbers from this layer's own table (not host descriptors); the lowest
//   free number is given out, as DOS does.
//
// Where this layer departs from DOS on purpose:
// - Byte-range locks are advisory for reads and writes: DOS refuses a transfer into a range that
//   another handle locked; here only other locks are refused. Checking every transfer would cost
//   a lock query each time (a network round trip on NFS), and every caller locks before it
//   touches a shared range.
// - A file may be deleted or renamed while it is open (DOS refuses that for a file another handle
//   holds open in compatibility mode).
// - A write of 0 bytes writes nothing (DOS would cut the file there); use DosTruncate.
// - A write-only handle is read/write on the host (the sharing record needs a readable
//   descriptor), so a file the host lets us write but not read cannot be opened for writing.
//
// The handle table is guarded, so calls may come from several threads; a handle's position is
// shared, as on DOS, so one handle should be used by one thread at a time.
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
constexpr DosError kNotEnoughMemory = 8;
constexpr DosError kInvalidAccess = 12;
constexpr DosError kCurrentDirectory = 16;  // the current directory cannot be removed
constexpr DosError kNotSameDevice = 17;     // rename across file systems
constexpr DosError kNoMoreFiles = 18;
constexpr DosError kWriteFault = 29;
constexpr DosError kReadFault = 30;
constexpr DosError kGeneralFailure = 31;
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
// component resolved without regard to case (the exact name first; among several names that
// differ only in case, the first in byte order). Missing components keep their spelling. A
// relative path stays relative to the current directory.
K8_PLATFORM_API std::string HostPath(const std::string& dosPath);
// Maps an errno value to the DOS code (ENOENT gives kFileNotFound: the calls below tell a
// missing directory, kPathNotFound, from the path itself).
K8_PLATFORM_API DosError DosErrorFromErrno(int err);

// Opens an existing file. Access or sharing bits outside the DOS values give kInvalidAccess; a
// directory, or write access to a read-only file, gives kAccessDenied; a sharing mode that
// conflicts with another open of the file gives kSharingViolation.
K8_PLATFORM_API DosError DosOpen(const std::string& path, uint8_t mode, DosHandle* out);
// Creates the file, or truncates an existing one; opened read/write with the sharing of mode.
// kAttrReadOnly in attributes makes the new file read-only (this handle may still write). An
// existing file is truncated only after its sharing check passed.
K8_PLATFORM_API DosError DosCreate(const std::string& path, uint8_t attributes, DosHandle* out,
                                   uint8_t mode = kAccessReadWrite);
// Creates the file only when it does not exist (kFileExists otherwise).
K8_PLATFORM_API DosError DosCreateNew(const std::string& path, uint8_t attributes, DosHandle* out,
                                      uint8_t mode = kAccessReadWrite);
K8_PLATFORM_API DosError DosClose(DosHandle handle);
// A second handle on the same open file (as DOS function 45h).
K8_PLATFORM_API DosError DosDuplicate(DosHandle handle, DosHandle* out);
// Reads at the handle's position; fewer bytes than asked (0 at the end) is not an error.
K8_PLATFORM_API DosError DosRead(DosHandle handle, void* buffer, uint32_t count, uint32_t* done);
// DosRead at a position, without moving the handle's position.
K8_PLATFORM_API DosError DosReadAt(DosHandle handle, uint32_t position, void* buffer,
                                   uint32_t count, uint32_t* done);
// Writes at the handle's position. On failure *done tells how many bytes did reach the file.
K8_PLATFORM_API DosError DosWrite(DosHandle handle, const void* buffer, uint32_t count,
                                  uint32_t* done);
// A resulting position below 0 or above 0xFFFFFFFF gives kInvalidParameter and leaves the
// position as it was. The out pointers of these calls may be null.
K8_PLATFORM_API DosError DosSeek(DosHandle handle, int64_t offset, SeekFrom from,
                                 uint32_t* newPosition);
K8_PLATFORM_API DosError DosFileSize(DosHandle handle, uint32_t* size);
// Whether the handle's file still has a name in a directory (false once it was deleted).
K8_PLATFORM_API DosError DosFileStillNamed(DosHandle handle, bool* named);
// Sets the file's size (shorter or longer).
K8_PLATFORM_API DosError DosTruncate(DosHandle handle, uint32_t size);
// Flushes data and metadata to disk (fsync).
K8_PLATFORM_API DosError DosFlush(DosHandle handle);
// Byte-range locks: refused with kLockViolation when another handle or process holds an
// overlapping range, or when this handle already holds a range that overlaps. DosUnlock takes
// exactly a range that was locked (kLockViolation otherwise). A duplicated handle shares the locks
// of its original. A zero length locks nothing and succeeds.
K8_PLATFORM_API DosError DosLock(DosHandle handle, uint32_t start, uint32_t length);
K8_PLATFORM_API DosError DosUnlock(DosHandle handle, uint32_t start, uint32_t length);

// Coordination locks on one byte beyond every DOS position (start at least 2^33, below the
// layer's own sharing bytes at 2^62): shared or exclusive, held by the handle's open (a
// duplicate shares it), between handles and processes alike. A request of the handle that holds
// the byte already converts its lock. Never waits: another open's conflicting lock answers
// kLockViolation. Exclusive needs a handle opened for writing. kNone gives the byte back.
enum class RegionLock : uint8_t { kNone = 0, kShared = 1, kExclusive = 2 };
K8_PLATFORM_API DosError DosLockRegion(DosHandle handle, uint64_t start, RegionLock kind);

// A directory or a read-only file gives kAccessDenied.
K8_PLATFORM_API DosError DosDelete(const std::string& path);
// Also moves between directories of one file system. An existing target gives kAccessDenied,
// unless it is the source itself spelled in another case (the name then takes the new spelling).
K8_PLATFORM_API DosError DosRename(const std::string& from, const std::string& to);
// Flushes the directory that holds path (fsync of the directory), so that a file created,
// renamed or deleted there stays so after a power cut.
K8_PLATFORM_API DosError DosFlushDirectory(const std::string& path);
// An existing name gives kAccessDenied, a missing parent kPathNotFound.
K8_PLATFORM_API DosError DosMakeDirectory(const std::string& path);
// A missing directory gives kPathNotFound, one that is not empty kAccessDenied, the current
// directory kCurrentDirectory.
K8_PLATFORM_API DosError DosRemoveDirectory(const std::string& path);
K8_PLATFORM_API DosError DosGetAttributes(const std::string& path, uint8_t* attributes);
// Only kAttrReadOnly is stored (it removes every write permission; clearing it gives the owner
// write permission); the other bits are ignored.
K8_PLATFORM_API DosError DosSetAttributes(const std::string& path, uint8_t attributes);

// Directory search. The pattern's last component may hold DOS wildcards ("*", "?", "*.DBF"),
// matched without regard to case; attributes says which entries besides plain files are found
// (kAttrHidden, kAttrSystem, kAttrDirectory; read-only and archive files are always found).
// Wildcards: "*" matches any run of characters (dots included, so "*" and "*.*" match every
// name); "?" matches one character, or nothing at the end of the name or before its dot
// ("FILE????.DBF" matches "FILE1.DBF"); a trailing ".*" also matches a name without a dot, and a
// trailing "." asks for a name without a dot. "." and ".." are never found. Entries come sorted
// by name in byte order. A missing directory gives kPathNotFound; wildcards are only allowed in
// the last component.
struct FindEntry {
  std::string name;  // the name as stored on the host
  uint8_t attributes = 0;
  uint32_t size = 0;
  uint16_t dosDate = 0;  // DOS packed date: (year-1980)<<9 | month<<5 | day
  uint16_t dosTime = 0;  // DOS packed time: hour<<11 | minute<<5 | second/2
};
// Every match; no match is kOk with an empty list.
K8_PLATFORM_API DosError DosFindAll(const std::string& pattern, uint8_t attributes,
                                    std::vector<FindEntry>* found);
// The first match only (kNoMoreFiles when none, as DOS answers a search without a match).
K8_PLATFORM_API DosError DosFindFirst(const std::string& pattern, uint8_t attributes,
                                      FindEntry* found);

// Date and time stamps (last modification, local time) of an open file, in DOS packed form.
// Times before 1980 read as 1 January 1980, 00:00:00.
K8_PLATFORM_API DosError DosGetFileTime(DosHandle handle, uint16_t* dosDate, uint16_t* dosTime);
K8_PLATFORM_API DosError DosSetFileTime(DosHandle handle, uint16_t dosDate, uint16_t dosTime);

// Free bytes on the file system that holds path, or its nearest existing parent (0 when unknown).
K8_PLATFORM_API uint64_t DiskFreeBytes(const std::string& path);

// Fault injection for tests: after `writesBeforeFailure` more successful DosWrite calls, every
// following DosWrite fails with `error` (writing nothing) until cleared with -1; with
// `failingWrites` above 0 only that many fail and later writes succeed again (a passing fault).
// Process-wide.
K8_PLATFORM_API void SetWriteFaultAfter(int writesBeforeFailure, DosError error = dos::kDiskFull,
                                        int failingWrites = -1);
// For tests: coordination locks (DosLockRegion) are answered as granted without being taken, to
// show what they protect. Process-wide.
K8_PLATFORM_API void SetRegionLocksIgnored(bool ignored);

}  // namespace platform
