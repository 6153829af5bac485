// The network control directory: three control files without headers, each a run of fixed-size
// records, and one empty tag file per live session. Numbers are little-endian. A file that does
// not exist counts as empty. The files are always written in whole records; a partial record at
// the end of a file someone else wrote is dropped when the file is read.
//
// Users.dat: one record per registered session
// OFFSET  SIZE  DESCRIPTION
//      0     9  user name, zero-terminated, at most 8 characters
//      9     2  user number, 1 or more (the smallest number no other record used at registration)
//
// Tables.dat: one record per table ever registered (records are never removed)
// OFFSET  SIZE  DESCRIPTION
//      0    80  table key, zero-terminated: the data file's full path, or Derived "<name>"
//     80     2  table number, 1 or more
//
// Locks.dat: one record per lock held
// OFFSET  SIZE  DESCRIPTION
//      0     1  lock type: a table lock's two 4-bit halves, or row type 1 (read), 2, 3 (update)
//      1     1  the holder's transaction flag when the lock was written
//      2     2  user number of the holder; 0xFFFF (-1) marks the timing record
//      4     2  table number
//      6     4  row number, 0 for a table lock; the timing record: accumulated milliseconds
//
// Tag file: "<user name>.K8N", empty. Its session keeps it open with deny-read sharing, so an
// open of it that succeeds tells that its session is gone.
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::network {

constexpr const char* kUsersFileName = "Users.dat";
constexpr const char* kTablesFileName = "Tables.dat";
constexpr const char* kLocksFileName = "Locks.dat";
constexpr const char* kTagFileExtension = ".K8N";

namespace users {
constexpr size_t kNameOffset = 0;
constexpr size_t kNameSize = 9;  // 8 characters and the zero
constexpr size_t kNumberOffset = 9;
constexpr size_t kRecordSize = 11;
static_assert(kNumberOffset + 2 == kRecordSize);
}  // namespace users

namespace tables {
constexpr size_t kKeyOffset = 0;
constexpr size_t kKeySize = 80;  // 79 characters and the zero
constexpr size_t kNumberOffset = 80;
constexpr size_t kRecordSize = 82;
static_assert(kNumberOffset + 2 == kRecordSize);
}  // namespace tables

namespace locks {
constexpr size_t kTypeOffset = 0;
constexpr size_t kTransactionOffset = 1;
constexpr size_t kUserOffset = 2;
constexpr size_t kTableOffset = 4;
constexpr size_t kRowOffset = 6;
constexpr size_t kRecordSize = 10;
static_assert(kRowOffset + 4 == kRecordSize);
constexpr uint16_t kTimingUser = 0xFFFF;  // the timing record's user number, -1
}  // namespace locks

// Users.dat and Tables.dat give at most 999 records; the 1000th is an error.
constexpr size_t kMaxRegisteredRecords = 999;
constexpr size_t kMaxUserNameLength = 8;
// Pieces in which a control file is read and written.
constexpr uint32_t kTransferPiece = 64000;

}  // namespace k8::network
