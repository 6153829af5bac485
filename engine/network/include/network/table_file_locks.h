// The writer lock of each table a network session has open: one byte of the table's data file,
// far beyond its data (the described lock types have no table-level writer lock, and the
// control files and their records stay as they are), held through a handle of the session's own
// on the data file, so that every instance of the session shares one lock and two sessions
// conflict like two processes.
//
// Rules:
//  1. A writer holds the byte exclusive from just before its first change of the table until its
//     transaction (its own one-row change, or the caller's) ends; it then works on the files as
//     they are, and nobody else reads or writes them until it has committed.
//  2. A reader holds it shared for the length of one read step (a search or one move), so it
//     never meets pages another writer is half-way through writing. A step under the session's
//     own exclusive lock takes nothing.
//  3. Nobody waits for long: a refused lock is tried again for about a second (a commit takes
//     milliseconds), then it is a conflict (the conflict flag set) that the lock-conflict question
//     decides. So two writers that each hold what the other wants never hang.
//  4. The byte goes with the handle: a crashed session holds nothing.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/dosfile.h"

namespace k8::network {

// The lock byte in every data file: 2^33, beyond every DOS position and lock range.
constexpr uint64_t kTableWriterLockByte = uint64_t{1} << 33;

enum class TableLockOutcome : uint8_t { kGranted, kConflict, kFailed };

class TableFileLocks {
 public:
  TableFileLocks() = default;
  ~TableFileLocks();
  TableFileLocks(const TableFileLocks&) = delete;
  TableFileLocks& operator=(const TableFileLocks&) = delete;

  // Opens the session's lock handle on the table's data file, once per table number (counted:
  // Detach closes it with the last user, or at the end of the transaction that changed the
  // table). The open's code when it fails.
  platform::DosError Attach(uint16_t table, const std::string& dataFile);
  void Detach(uint16_t table);

  // Rule 2. fresh: the table may have changed since the session last saw it (nothing of its own
  // stood in the way). An unattached table is granted without a lock.
  TableLockOutcome BeginRead(uint16_t table, bool* fresh);
  void EndRead(uint16_t table);
  // Rule 1; fresh when newly taken.
  TableLockOutcome BeginChange(uint16_t table, bool* fresh);
  // The transaction ended: every exclusive lock goes (a read under way keeps its shared lock),
  // and the handles of tables closed meanwhile are closed.
  void EndChanges();

 private:
  struct TableFile {
    platform::DosHandle handle = 0;
    int users = 0;
    int reads = 0;
    bool changing = false;
  };
  // Rule 3: the byte in that kind, tried again for a while.
  TableLockOutcome Take(TableFile& file, platform::RegionLock kind);

  std::map<uint16_t, TableFile> files_;
};

}  // namespace k8::network
