// Byte layout of the placement record (".k8p" beside the catalog file): the steps that put a
// table's new files in place, saved and flushed before the first of them, so that an opening
// after a crash can finish the placement or undo it. Numbers are little-endian.
//
// Header
// OFFSET  SIZE  DESCRIPTION
// 0       8     "K8PLACE" and a zero byte
// 8       4     length of the body (the bytes after the header)
// 12      4     CRC-32 (the zlib polynomial) of the body
// 16      1     kind: 1 an opening's new table files, 2 a pack's rewritten files
// 17      2     number of steps
// 19      13    zero
//
// Step (the body is the steps in the order they are made): kind 1, a rename of the first name
// to the second; kind 2, the first file's bytes written over the second, which is cut to their
// length (the second keeps its name and every handle open on it).
// OFFSET  SIZE  DESCRIPTION
// 0       1     1 when the rename sets an old file aside (deleted once the placement is done)
// 1       2     length f of the first name
// 3       f     that name (the full path as the engine opened it)
// 3+f     2     length t of the second name
// 5+f     t     the second name
// (Names have the redo journal's form: redo::kNameLengthSize bytes of length, then the name.)
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::placement {

constexpr char kMagic[8] = {'K', '8', 'P', 'L', 'A', 'C', 'E', '\0'};
constexpr size_t kMagicOffset = 0;
constexpr size_t kBodyLengthOffset = 8;
constexpr size_t kChecksumOffset = 12;
constexpr size_t kKindOffset = 16;
constexpr size_t kRenameCountOffset = 17;
constexpr size_t kHeaderSize = 32;
static_assert(kRenameCountOffset + 2 <= kHeaderSize);

constexpr size_t kSetAsideFlagSize = 1;

constexpr const char* kExtension = ".k8p";

}  // namespace k8::placement
