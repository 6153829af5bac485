/*
 * Keeps one handle per attached table and uses a single lock byte in that table's data file to
 * keep readers and writers of different handles apart. Attach and Detach count the users of the
 * shared handle. BeginRead takes the byte shared and BeginChange takes it exclusive, both through
 * the retry loop in Take. EndRead gives a read back, while a change holds the byte until
 * EndChanges ends the changes of all tables together.
 */
#include "network/table_file_locks.h"

#include <time.h>

#include <algorithm>

namespace k8::network {
namespace {

// A writer holds the byte for one change or commit (milliseconds): a refusal is tried again,
// soon, for about a second before it counts as a conflict.
constexpr long kWaitNanoseconds = 1'000'000'000;
constexpr long kFirstPauseNanoseconds = 20'000;
constexpr long kLongestPauseNanoseconds = 2'000'000;
constexpr uint8_t kLockHandleMode = platform::kAccessReadWrite | platform::kShareDenyNone;

void Pause(long nanoseconds) {
  // The seconds field can stay zero because the longest pause is 2 ms, well under one second.
  timespec pause{0, nanoseconds};
  nanosleep(&pause, nullptr);
}

}  // namespace

TableFileLocks::~TableFileLocks() {
  for (auto& [table, file] : files_) platform::DosClose(file.handle);
}

platform::DosError TableFileLocks::Attach(uint16_t table, const std::string& dataFile) {
  auto found = files_.find(table);
  if (found != files_.end()) {
    // This also revives an entry that Detach left at zero users during a change, so EndChanges
    // will not close it.
    ++found->second.users;
    return platform::dos::kOk;
  }
  TableFile file;
  const platform::DosError error = platform::DosOpen(dataFile, kLockHandleMode, &file.handle);
  if (error != platform::dos::kOk) return error;
  file.users = 1;
  files_.emplace(table, file);
  return platform::dos::kOk;
}

void TableFileLocks::Detach(uint16_t table) {
  auto found = files_.find(table);
  if (found == files_.end() || --found->second.users > 0) return;
  // A table closed inside the transaction that changed it keeps its lock until that ends.
  if (found->second.changing) return;
  platform::DosClose(found->second.handle);
  files_.erase(found);
}

TableLockOutcome TableFileLocks::Take(TableFile& file, platform::RegionLock kind) {
  long pause = kFirstPauseNanoseconds;
  // Pauses double from 20 microseconds (20, 40, 80 ... 1280) and then stay at 2 ms. Only the
  // requested pauses are summed, not the time spent in the lock calls.
  for (long waited = 0;; waited += pause, pause = std::min(pause * 2, kLongestPauseNanoseconds)) {
    const platform::DosError error =
        platform::DosLockRegion(file.handle, kTableWriterLockByte, kind);
    if (error == platform::dos::kOk) return TableLockOutcome::kGranted;
    // Only a lock violation is worth another try; other errors end the wait at once.
    if (error != platform::dos::kLockViolation) return TableLockOutcome::kFailed;
    if (waited >= kWaitNanoseconds) return TableLockOutcome::kConflict;
    Pause(pause);
  }
}

TableLockOutcome TableFileLocks::BeginRead(uint16_t table, bool* fresh) {
  *fresh = false;
  auto found = files_.find(table);
  if (found == files_.end()) return TableLockOutcome::kGranted;
  TableFile& file = found->second;
  // The byte is already held, shared or exclusive, so a nested read is only counted and fresh
  // stays false.
  if (file.changing || file.reads > 0) {
    ++file.reads;
    return TableLockOutcome::kGranted;
  }
  const TableLockOutcome outcome = Take(file, platform::RegionLock::kShared);
  if (outcome != TableLockOutcome::kGranted) return outcome;
  ++file.reads;
  *fresh = true;
  return outcome;
}

void TableFileLocks::EndRead(uint16_t table) {
  auto found = files_.find(table);
  if (found == files_.end() || found->second.reads == 0) return;
  TableFile& file = found->second;
  // During a change the byte stays exclusive even after the last read ends; EndChanges releases
  // it.
  if (--file.reads == 0 && !file.changing) {
    platform::DosLockRegion(file.handle, kTableWriterLockByte, platform::RegionLock::kNone);
  }
}

TableLockOutcome TableFileLocks::BeginChange(uint16_t table, bool* fresh) {
  *fresh = false;
  auto found = files_.find(table);
  if (found == files_.end()) return TableLockOutcome::kGranted;
  TableFile& file = found->second;
  if (file.changing) return TableLockOutcome::kGranted;
  const TableLockOutcome outcome = Take(file, platform::RegionLock::kExclusive);
  if (outcome != TableLockOutcome::kGranted) return outcome;
  file.changing = true;
  *fresh = true;
  return outcome;
}

void TableFileLocks::EndChanges() {
  for (auto it = files_.begin(); it != files_.end();) {
    TableFile& file = it->second;
    if (file.changing) {
      file.changing = false;
      // Reads still open keep the byte, reduced from exclusive to shared, until their last
      // EndRead.
      platform::DosLockRegion(file.handle, kTableWriterLockByte,
                              file.reads > 0 ? platform::RegionLock::kShared
                                             : platform::RegionLock::kNone);
    }
    // Closes the tables whose last user detached during the change.
    if (file.users == 0) {
      platform::DosClose(file.handle);
      it = files_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace k8::network
