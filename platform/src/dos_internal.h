// Private helpers of the DOS file layer: path resolution and wildcards (dos_path.cpp), the errno
// mapping (dos_errors.cpp), packed dates (dos_time.cpp) and the sharing-mode and byte-range locks
// (share_locks.cpp).
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/dosfile.h"

namespace platform::dosfs {

// ---- paths (dos_path.cpp)

// Splits a host path into its directory ("." for a bare name, "/" for the root) and last name.
void SplitHostPath(const std::string& hostPath, std::string* directory, std::string* name);
// The name in directory that equals name exactly, else the first in byte order that equals it
// without regard to case; empty when there is none.
std::string FindNameInDirectory(const std::string& directory, const std::string& name);
// DOS wildcard match of name against pattern, without regard to case.
bool MatchesDosPattern(const std::string& pattern, const std::string& name);
bool HasWildcards(const std::string& text);
// ASCII comparison without regard to case.
bool EqualsNoCase(const std::string& a, const std::string& b);

// ---- attributes
// DOS attribute byte of a host entry (see dosfile.h for the mapping).
uint8_t AttributesOf(const std::string& name, const struct stat& st);
// A file is read-only when nobody has write permission (root included, unlike the host).
inline bool IsReadOnly(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// ---- errors (dos_errors.cpp): the one place where host errors become DOS codes.

enum class IoContext : uint8_t { kGeneral, kRead, kWrite };
DosError ErrorFromErrno(int err, IoContext context = IoContext::kGeneral);
// For an error while resolving or opening hostPath: ENOENT becomes kPathNotFound when the
// directory that should hold the name does not exist, kFileNotFound otherwise.
DosError ErrorForPath(int err, const std::string& hostPath);

// ---- packed dates and times (dos_time.cpp)

void PackDosDateTime(time_t when, uint16_t* dosDate, uint16_t* dosTime);
time_t UnpackDosDateTime(uint16_t dosDate, uint16_t dosTime);

// ---- locks (share_locks.cpp)

// Records the access and sharing of a new open on fd (an open file description of its own) and
// checks them against every other open of the file. kSharingViolation on a conflict (nothing is
// then left recorded), another DOS code when the host refuses the locks.
DosError AcquireShareMode(int fd, uint8_t access, uint8_t sharing, bool fileReadOnly);
// Byte-range lock of [start, start + length) for fd's open file description. fdWritable says
// whether fd was opened for writing (the host allows exclusive locks only then).
DosError LockByteRange(int fd, bool fdWritable, uint64_t start, uint64_t length);
DosError UnlockByteRange(int fd, uint64_t start, uint64_t length);
// The coordination byte at start: kind 0 gives it back, 1 shared, 2 exclusive (RegionLock).
DosError LockRegionByte(int fd, uint64_t start, uint8_t kind);

}  // namespace platform::dosfs
