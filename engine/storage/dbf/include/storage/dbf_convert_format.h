// Byte layout of a table file of the engine's older (Tessel) format, as ConvertOldTable reads it
// (storage/dbf_convert.h). Numbers are little-endian.
//
// File
// OFFSET  SIZE  DESCRIPTION
// 0       4     not read
// 4       4     the last automatic key value given out
// 8       71    not read
// 79      4     version stamp 10000001 (81 96 98 00)
// 83      116   not read
// 199     4     column count c
// 203     ...   c column definitions (below), one after the other
// ...     2+n   a 16-bit length n and n bytes                                    (skipped)
// ...     4     a count k, then k items of a 16-bit length n, n bytes, 43 bytes  (skipped)
// ...     4     a count k, then k items of a 16-bit length n and n bytes         (skipped)
// ...     ...   the records, to the end of the file
//
// Column definition: a 16-bit type code, then by type
//   1 Character  name (41, zero-terminated), column id (4), default text (41), width (2)
//   2 Numeric    name (41), column id (4), default text (41), width (2), decimals (2)
//   3 Date       name (41), column id (4), default text (41)
//   4 AutoKey    name (41), column id (4), width (2)
//
// Record: a deletion flag ("*" deleted), then each column's bytes in definition order, as many
// as its width (a Date column 8, "YYYYMMDD").
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::old_table {

constexpr size_t kLastAutoKeyOffset = 4;  // 4 bytes
constexpr size_t kStampOffset = 79;       // 4 bytes
constexpr uint32_t kVersionStamp = 10000001;
constexpr size_t kColumnCountOffset = 199;  // 4 bytes; the definitions follow

constexpr size_t kTypeCodeSize = 2;
constexpr size_t kNameSize = 41;
constexpr size_t kColumnIdSize = 4;
constexpr size_t kDefaultSize = 41;
constexpr size_t kWidthSize = 2;
constexpr size_t kDecimalsSize = 2;
constexpr size_t kDateWidth = 8;

// Type codes of the old format's columns.
constexpr int16_t kCharacter = 1;
constexpr int16_t kNumeric = 2;
constexpr int16_t kDate = 3;
constexpr int16_t kAutoKey = 4;

// The skipped sections.
constexpr size_t kLengthSize = 2;
constexpr size_t kCountSize = 4;
constexpr size_t kFirstListItemTail = 43;  // bytes after each item of the first list

constexpr uint8_t kDeletedFlag = '*';

static_assert(kLastAutoKeyOffset + 4 < kStampOffset);
static_assert(kStampOffset + 4 < kColumnCountOffset);

}  // namespace k8::old_table
