// The lock manager: lock records in a held Locks.dat image.
//
// Conflict rules (user u asks for type k on table t, row r; R is a record of another user):
//  1. Table locks (r = 0 and R's row = 0) on table t conflict when (H(k), L(R)) or (H(R), L(k))
//     is one of (1, 2), (1, 4), (2, 4), H and L being a type's high and low four bits.
//  2. Row locks on the same row of table t conflict when k + R's type is more than 3: types 1
//     and 1, or 1 and 2, may be held together; 2 and 2, and 3 with any, may not.
//  3. A table lock and a row lock never conflict; a record of u on the same table and row is
//     replaced by the new lock.
#pragma once
#include <cstdint>
#include <optional>

#include "network/control_file.h"

namespace k8::network {

struct LockRecord {
  uint8_t type = 0;
  uint8_t transaction = 0;
  uint16_t user = 0;
  uint16_t table = 0;
  uint32_t row = 0;
};

LockRecord DecodeLock(const uint8_t* record);
void EncodeLock(const LockRecord& lock, uint8_t* record);

// Whether a request of type `asked` conflicts with another user's lock `held` on the same table
// and row (rules 1 and 2).
bool LocksConflict(uint8_t asked, const LockRecord& held, uint32_t row);

// Places the lock in the image (the image must be held). Without a conflict the session's own
// record for the same table and row is replaced, or a record appended; answers nullopt. On the
// first conflict the image is unchanged and the holder's user number is answered.
std::optional<uint16_t> PlaceLock(ControlFile& locks, const LockRecord& lock);

// Conditions of a release pattern, chosen by bits.
namespace pattern {
constexpr uint8_t kUser = 0x01;
constexpr uint8_t kTable = 0x02;
constexpr uint8_t kRow = 0x04;
constexpr uint8_t kTransaction = 0x08;
constexpr uint8_t kType = 0x10;
}  // namespace pattern

// Removes every record that meets all conditions chosen by `bits`; answers how many.
size_t RemoveLocks(ControlFile& locks, uint8_t bits, const LockRecord& match);

// The record of the user on the table and row, or nullopt.
std::optional<LockRecord> FindLock(const ControlFile& locks, uint16_t user, uint16_t table,
                                   uint32_t row);

}  // namespace k8::network
