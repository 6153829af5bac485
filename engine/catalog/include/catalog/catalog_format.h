// The catalog file (".sc"; its backup ".sco" and temporary ".@@@" forms are byte copies).
//
// A plain sequence of items with no padding between them. Integers are little-endian ("long"
// 32-bit, "word" 16-bit). Text fields are fixed-size, zero-terminated and zero-padded.
//
// File header
//   OFFSET SIZE DESCRIPTION
//        0    4 version stamp, long 10000002 (bytes 82 96 98 00)
//        4    9 catalog name
//       13  101 reserved area of the catalog record, carried unchanged
//      114    4 table count, long
//      118      (a table entry per table follows, in catalog order)
//
// Table header (every table entry starts with it)
//        0    2 kind: 1 base table, 2 derived table
//        2    2 format word: low byte data format, high byte index format
//        4   41 table name
//       45    9 index name (empty for a derived table)
//       54   13 table file name (empty for a derived table)
//       67   13 old-format extension (at most 3 characters)
//       80    2 expression length L: 0 for a base table, else the expression's length + 1
//       82    L relational expression with its terminating zero (only when L is not 0)
//
// Table body (after the header and the expression)
//        0    4 version stamp of the table definition, long 10000002
//        4  110 reserved area of the table definition, carried unchanged
//      114      (a derived table's entry ends here)
//
// Base table body, continued
//        0    2 character overflows setting
//        2    2 numeric overflows setting
//        4    2 conversion errors setting
//        6    4 column count, long
//       10      column entries, in the order of the table's columns
//        -    2 primary key length P: key text length + 1, or 0 for no primary key
//        -    P key column names joined by " + ", zero-terminated
//        -    4 foreign key count, long; then the foreign key entries
//        -    4 index count, long (user-defined indexes only); then the index entries
//
// Column entry
//        0    2 type code 1 to 7
//        2   41 column name
//       43    4 column id, long
//       47   41 default value: Character, Numeric, Date, Memo, Logical and Binary columns
//        -    2 width: Character, Numeric and AutoKey (after the default where there is one)
//        -    2 decimals: Numeric only, after the width
//   Sizes: Character 90, Numeric 92, Date/Memo/Logical/Binary 88, AutoKey 49.
//
// Foreign key entry
//        0    2 text area length F = 41 x (number of key columns) + 2, or the text length + 1
//               when that is more (three or more long names do not fit 41 bytes each)
//        2    F key column names joined by " + ", zero-terminated, zero-padded to F bytes
//      2+F    2 options word
//      4+F   41 referenced table name
//
// Index entry
//        0    2 length I = text length + 1
//        2    I index column names joined by " + ", zero-terminated
//
// Index names are not stored, nor the indexes made for the primary and foreign keys: those are
// made again when the keys are defined on reading.
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::catalog::format {

constexpr uint32_t kVersionStamp = 10000002;           // 0x00989682
constexpr uint32_t kOldTesselVersionStamp = 10000001;  // 0x00989681

// File header.
constexpr size_t kHeaderStampOffset = 0;
constexpr size_t kHeaderStampSize = 4;
constexpr size_t kHeaderCatalogNameOffset = 4;
constexpr size_t kCatalogNameFieldSize = 9;
constexpr size_t kHeaderReservedOffset = 13;
constexpr size_t kCatalogReservedSize = 101;
constexpr size_t kHeaderTableCountOffset = 114;
constexpr size_t kHeaderSize = 118;
static_assert(kHeaderCatalogNameOffset == kHeaderStampOffset + kHeaderStampSize);
static_assert(kHeaderReservedOffset == kHeaderCatalogNameOffset + kCatalogNameFieldSize);
static_assert(kHeaderTableCountOffset == kHeaderReservedOffset + kCatalogReservedSize);
static_assert(kHeaderSize == kHeaderTableCountOffset + 4);

// Table header.
constexpr uint16_t kKindBase = 1;
constexpr uint16_t kKindDerived = 2;
constexpr size_t kTableKindOffset = 0;
constexpr size_t kTableFormatOffset = 2;
constexpr size_t kTableNameOffset = 4;
constexpr size_t kTableNameFieldSize = 41;
constexpr size_t kTableIndexNameOffset = 45;
constexpr size_t kIndexNameFieldSize = 9;
constexpr size_t kTableFileNameOffset = 54;
constexpr size_t kTableFileNameFieldSize = 13;
constexpr size_t kTableOldExtensionOffset = 67;
constexpr size_t kOldExtensionFieldSize = 13;
constexpr size_t kTableExpressionLengthOffset = 80;
constexpr size_t kTableHeaderSize = 82;
static_assert(kTableNameOffset == kTableFormatOffset + 2);
static_assert(kTableIndexNameOffset == kTableNameOffset + kTableNameFieldSize);
static_assert(kTableFileNameOffset == kTableIndexNameOffset + kIndexNameFieldSize);
static_assert(kTableOldExtensionOffset == kTableFileNameOffset + kTableFileNameFieldSize);
static_assert(kTableExpressionLengthOffset == kTableOldExtensionOffset + kOldExtensionFieldSize);
static_assert(kTableHeaderSize == kTableExpressionLengthOffset + 2);

// Table body.
constexpr size_t kBodyStampOffset = 0;
constexpr size_t kBodyReservedOffset = 4;
constexpr size_t kTableReservedSize = 110;
constexpr size_t kBodySize = 114;
static_assert(kBodySize == kBodyReservedOffset + kTableReservedSize);

// Base table body, continued.
constexpr size_t kCharacterOverflowsOffset = 0;
constexpr size_t kNumericOverflowsOffset = 2;
constexpr size_t kConversionErrorsOffset = 4;
constexpr size_t kColumnCountOffset = 6;
constexpr size_t kBaseSettingsSize = 10;
static_assert(kBaseSettingsSize == kColumnCountOffset + 4);

// Column entry.
constexpr size_t kColumnTypeOffset = 0;
constexpr size_t kColumnNameOffset = 2;
constexpr size_t kColumnNameFieldSize = 41;
constexpr size_t kColumnIdOffset = 43;
constexpr size_t kColumnCommonSize = 47;
constexpr size_t kDefaultValueFieldSize = 41;
constexpr size_t kWidthFieldSize = 2;
constexpr size_t kDecimalsFieldSize = 2;
static_assert(kColumnIdOffset == kColumnNameOffset + kColumnNameFieldSize);
static_assert(kColumnCommonSize == kColumnIdOffset + 4);
constexpr size_t kCharacterEntrySize = kColumnCommonSize + kDefaultValueFieldSize + kWidthFieldSize;
constexpr size_t kNumericEntrySize = kCharacterEntrySize + kDecimalsFieldSize;
constexpr size_t kDefaultOnlyEntrySize = kColumnCommonSize + kDefaultValueFieldSize;
constexpr size_t kAutoKeyEntrySize = kColumnCommonSize + kWidthFieldSize;
static_assert(kCharacterEntrySize == 90 && kNumericEntrySize == 92);
static_assert(kDefaultOnlyEntrySize == 88 && kAutoKeyEntrySize == 49);

// Foreign key entry.
constexpr size_t kForeignKeyTextBytesPerColumn = 41;
constexpr size_t kForeignKeyTextExtraBytes = 2;
constexpr size_t kForeignKeyOptionsSize = 2;
constexpr size_t kReferencedTableFieldSize = 41;

// Length fields of the variable texts (expression, primary key, foreign key, index).
constexpr size_t kLengthFieldSize = 2;
constexpr size_t kCountFieldSize = 4;
constexpr size_t kMaxVariableTextLength = 0xFFFF - 1;  // the length word counts the zero too

}  // namespace k8::catalog::format
