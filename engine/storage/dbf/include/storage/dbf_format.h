// Byte layout of the dBase data file (".DBF") as the engine writes and reads it.
// All numbers are little-endian.
//
// File header
// OFFSET      SIZE     DESCRIPTION
// 0           1        version: 0x03 no memo, 0x83 dBase III memo, 0x8B dBase IV memo;
//                      0xF5 is accepted on reading (marked as having memo)
// 1           1        year of last update minus 1900 (2001 is 101)
// 2           1        month of last update, 1-12
// 3           1        day of last update, 1-31
// 4           4        number of records: written, never read back (the count comes from the
//                      file size)
// 8           2        header length = 32 * number of fields + 33
// 10          2        record length = 1 + sum of field widths
// 12          20       zero
// 32          32 * n   field descriptors, one per field, in column order
// 32 + 32n    1        0x0D, end of the header
// hl          rl * c   the records (hl = header length, rl = record length, c = count)
// end         1        0x1A, end-of-file marker
//
// Field descriptor
// OFFSET  SIZE  DESCRIPTION
// 0       11    field name in capitals, zero-padded
// 11      1     type letter "C", "N", "D", "L" or "M"
// 12      4     zero on disk
// 16      1     width in bytes
// 17      1     number of decimals
// 18      14    zero on disk
//
// Record
// OFFSET  SIZE   DESCRIPTION
// 0       1      deletion flag: " " live, "*" deleted
// 1       w1     field 1 as text (C left-aligned, N right-aligned, D "YYYYMMDD", L "T"/"F",
// ...            M first memo block right-aligned in 10), each exactly its width
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::dbf {

// File header.
constexpr size_t kVersionOffset = 0;       // 1 byte
constexpr size_t kYearOffset = 1;          // 1 byte, year - 1900
constexpr size_t kMonthOffset = 2;         // 1 byte
constexpr size_t kDayOffset = 3;           // 1 byte
constexpr size_t kRecordCountOffset = 4;   // 4 bytes
constexpr size_t kHeaderLengthOffset = 8;  // 2 bytes
constexpr size_t kRecordLengthOffset = 10; // 2 bytes
constexpr size_t kReservedOffset = 12;     // 20 bytes of zero
constexpr size_t kReservedSize = 20;
constexpr size_t kFileHeaderSize = 32;
constexpr size_t kDescriptorsOffset = 32;
// The part of the header that UpdateHeader rewrites: version, date and record count.
constexpr size_t kUpdatedHeaderSize = 8;

// Field descriptor.
constexpr size_t kFieldNameOffset = 0;  // 11 bytes
constexpr size_t kFieldNameSize = 11;
constexpr size_t kFieldTypeOffset = 11;      // 1 byte
constexpr size_t kFieldPointerOffset = 12;   // 4 bytes, zero on disk
constexpr size_t kFieldWidthOffset = 16;     // 1 byte
constexpr size_t kFieldDecimalsOffset = 17;  // 1 byte
constexpr size_t kFieldTailOffset = 18;      // 14 bytes, zero on disk
constexpr size_t kDescriptorSize = 32;

// Record.
constexpr size_t kDeletionFlagOffset = 0;
constexpr size_t kFirstFieldOffset = 1;

// Header length = 32 * fields + 33: the file header, the descriptors and the terminator.
constexpr size_t kHeaderOverhead = kFileHeaderSize + 1;

constexpr uint8_t kVersionNoMemo = 0x03;
constexpr uint8_t kVersionDbase3Memo = 0x83;
constexpr uint8_t kVersionDbase4Memo = 0x8B;
constexpr uint8_t kVersionF5 = 0xF5;  // accepted on reading only

constexpr uint8_t kHeaderTerminator = 0x0D;
constexpr uint8_t kEndOfFile = 0x1A;
constexpr uint8_t kLiveFlag = ' ';
constexpr uint8_t kDeletedFlag = '*';

// Widths forced by the type letter.
constexpr uint8_t kDateWidth = 8;
constexpr uint8_t kLogicalWidth = 1;
constexpr uint8_t kMemoWidth = 10;

constexpr size_t HeaderLength(size_t fieldCount) {
  return kDescriptorSize * fieldCount + kHeaderOverhead;
}

static_assert(kRecordCountOffset + 4 == kHeaderLengthOffset);
static_assert(kHeaderLengthOffset + 2 == kRecordLengthOffset);
static_assert(kRecordLengthOffset + 2 == kReservedOffset);
static_assert(kReservedOffset + kReservedSize == kFileHeaderSize);
static_assert(kDayOffset + 1 + 4 == kUpdatedHeaderSize);
static_assert(kFieldNameOffset + kFieldNameSize == kFieldTypeOffset);
static_assert(kFieldTypeOffset + 1 == kFieldPointerOffset);
static_assert(kFieldPointerOffset + 4 == kFieldWidthOffset);
static_assert(kFieldWidthOffset + 1 == kFieldDecimalsOffset);
static_assert(kFieldDecimalsOffset + 1 == kFieldTailOffset);
static_assert(kFieldTailOffset + 14 == kDescriptorSize);
static_assert(HeaderLength(2) == 97);  // NAME (C, 20) and AGE (N, 3)

}  // namespace k8::dbf
