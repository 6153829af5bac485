/*
 * Keeps locks as fixed-size records in the image of Locks.dat and decides whether a new one may
 * stand beside those of other users. The functions that take a control file expect the caller to
 * hold it, and they change only its image. Storing the result is the caller's part.
 */
#include "network/lock_manager.h"

#include "frame/byte_order.h"
#include "network/control_file_format.h"

namespace k8::network {
namespace {

// A table lock type packs two 4-bit halves: 0x12 has high 1 and low 2.
constexpr uint8_t High(uint8_t type) { return type >> 4; }
constexpr uint8_t Low(uint8_t type) { return type & 0x0F; }

// Tests one direction only, so LocksConflict calls it twice with the sides exchanged.
bool TableHalvesConflict(uint8_t high, uint8_t low) {
  return (high == 1 && low == 2) || (high == 1 && low == 4) || (high == 2 && low == 4);
}

// Compares just the fields chosen in bits; with no bit set every record matches.
bool Matches(const LockRecord& record, uint8_t bits, const LockRecord& match) {
  return (!(bits & pattern::kUser) || record.user == match.user) &&
         (!(bits & pattern::kTable) || record.table == match.table) &&
         (!(bits & pattern::kRow) || record.row == match.row) &&
         (!(bits & pattern::kTransaction) || record.transaction == match.transaction) &&
         (!(bits & pattern::kType) || record.type == match.type);
}

}  // namespace

LockRecord DecodeLock(const uint8_t* record) {
  LockRecord lock;
  lock.type = record[locks::kTypeOffset];
  lock.transaction = record[locks::kTransactionOffset];
  lock.user = ReadLE16(record + locks::kUserOffset);
  lock.table = ReadLE16(record + locks::kTableOffset);
  lock.row = ReadLE32(record + locks::kRowOffset);
  return lock;
}

void EncodeLock(const LockRecord& lock, uint8_t* record) {
  record[locks::kTypeOffset] = lock.type;
  record[locks::kTransactionOffset] = lock.transaction;
  WriteLE16(record + locks::kUserOffset, lock.user);
  WriteLE16(record + locks::kTableOffset, lock.table);
  WriteLE32(record + locks::kRowOffset, lock.row);
}

// Row 0 stands for the table itself. Asked 0x10 against held 0x02 pairs 1 with 2 and conflicts.
// Row types are added instead: 1 and 2 make 3 and may coexist, 2 and 2 make 4 and conflict.
bool LocksConflict(uint8_t asked, const LockRecord& held, uint32_t row) {
  if (row == 0) {
    return TableHalvesConflict(High(asked), Low(held.type)) ||
           TableHalvesConflict(High(held.type), Low(asked));
  }
  return asked + held.type > 3;
}

// Returns the user in the way, or nothing once the lock is placed. On a conflict the image is
// unchanged.
std::optional<uint16_t> PlaceLock(ControlFile& locks, const LockRecord& lock) {
  std::optional<size_t> own;
  const size_t count = locks.RecordCount();
  for (size_t i = 0; i < count; ++i) {
    const LockRecord record = DecodeLock(locks.Record(i));
    if (record.table != lock.table || record.row != lock.row) continue;
    // The timing record (user -1, table 0) is no lock.
    if (record.user == locks::kTimingUser && lock.user != locks::kTimingUser) continue;
    if (record.user == lock.user) {
      // Only remembered here, since a later record of another user may still conflict. The new
      // lock then overwrites this record, so a changed type adds no second one.
      if (!own) own = i;
    } else if (LocksConflict(lock.type, record, lock.row)) {
      return record.user;
    }
  }
  EncodeLock(lock, own ? locks.Record(*own) : locks.AppendRecord());
  return std::nullopt;
}

size_t RemoveLocks(ControlFile& locks, uint8_t bits, const LockRecord& match) {
  size_t removed = 0;
  // Runs from the end, because a removal shifts only the records behind it, which have been
  // checked already.
  for (size_t i = locks.RecordCount(); i-- > 0;) {
    if (!Matches(DecodeLock(locks.Record(i)), bits, match)) continue;
    locks.RemoveRecord(i);
    ++removed;
  }
  return removed;
}

std::optional<LockRecord> FindLock(const ControlFile& locks, uint16_t user, uint16_t table,
                                   uint32_t row) {
  for (size_t i = 0; i < locks.RecordCount(); ++i) {
    const LockRecord record = DecodeLock(locks.Record(i));
    if (record.user == user && record.table == table && record.row == row) return record;
  }
  return std::nullopt;
}

}  // namespace k8::network
