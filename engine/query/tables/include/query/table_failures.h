// The numbers of the internal failures ("FATAL ERROR <n> ...") this subsystem reports; each
// site that meets a state its own checks should exclude has a number of its own.
#pragma once

namespace k8::query::failure {

constexpr int kColumnWithoutCursor = 15;        // opening: no cursor holds a column's table
constexpr int kConvertFromCharacter = 16;       // conversions to a type outside the seven
constexpr int kConvertFromAutoKey = 17;
constexpr int kConvertFromDate = 18;
constexpr int kConvertFromLogical = 19;
constexpr int kConvertFromMemo = 20;
constexpr int kConvertFromBinary = 21;
constexpr int kConvertFromUnknownType = 22;
constexpr int kOrderWithoutCursor = 23;         // DB_SETORDER: no cursor holds the table
constexpr int kBinaryRead = 27;
constexpr int kBinaryWrite = 28;
constexpr int kOrderWithoutDataFile = 32;
constexpr int kOrderIndexNotOfTable = 33;
constexpr int kMoveWithoutDataFile = 34;        // navigation or search of a closed cursor
constexpr int kSearchIndexNotOfTable = 35;
constexpr int kDerivedWithoutPrototype = 36;    // opening a derived table without its cursor tree
constexpr int kRestrictionWithoutOwner = 37;    // a restriction on a cursor no instance opened

}  // namespace k8::query::failure
