// The 50-byte font description callers pass to the text items: the 16-bit Windows LOGFONT.
//
// OFFSET SIZE DESCRIPTION
//   0     2   height, little-endian signed; the report engine reads it as a size in points
//   2     2   width (not used)
//   4     2   escapement (not used)
//   6     2   orientation (not used)
//   8     2   weight, little-endian; 700 means bold
//  10     1   italic: 1 means on
//  11     1   underline: 1 means on
//  12     1   strike-out: 1 means on
//  13     5   character set, precisions, quality, pitch and family (not used)
//  18    32   face name, zero-terminated (at most 31 characters)
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace k8::reports::logfont {

constexpr size_t kHeightOffset = 0;
constexpr size_t kWeightOffset = 8;
constexpr size_t kItalicOffset = 10;
constexpr size_t kUnderlineOffset = 11;
constexpr size_t kStrikeOutOffset = 12;
constexpr size_t kFaceNameOffset = 18;
constexpr size_t kFaceNameSize = 32;
constexpr size_t kSize = 50;
static_assert(kFaceNameOffset + kFaceNameSize == kSize);

constexpr int kBoldWeight = 700;

}  // namespace k8::reports::logfont
