// Byte layout of the redo journal (".k8r" beside the catalog file): what a commit is about to
// write, saved and flushed before any table file is touched, so that a commit cut short by a
// crash is completed at the next opening. Numbers are little-endian.
//
// File: the header, then the file list, then the pieces; the checksum covers everything after
// the header, so a journal that was not written to its end is recognised and dropped.
//
// Header
// OFFSET  SIZE  DESCRIPTION
// 0       8     "K8REDO1" and a zero byte
// 8       4     length of the body (the bytes after the header)
// 12      4     CRC-32 (the zlib polynomial) of the body
// 16      2     number of files
// 18      4     number of pieces
// 22      2     number of journal copies (the same journal beside each catalog of the commit)
// 24      8     zero
//
// Name (a file of the commit, or a journal copy): 2-byte length, then that many bytes (the full
// path as the engine opened it). The body begins with the files' names, then the copies' names.
//
// Piece
// OFFSET  SIZE  DESCRIPTION
// 0       2     file number (0-based in the file list)
// 2       4     file position
// 6       4     length n
// 10      n     the bytes to write there
#pragma once
#include <cstddef>
#include <cstdint>

namespace k8::redo {

constexpr char kMagic[8] = {'K', '8', 'R', 'E', 'D', 'O', '1', '\0'};
constexpr size_t kMagicOffset = 0;
constexpr size_t kBodyLengthOffset = 8;
constexpr size_t kChecksumOffset = 12;
constexpr size_t kFileCountOffset = 16;
constexpr size_t kPieceCountOffset = 18;
constexpr size_t kCopyCountOffset = 22;
constexpr size_t kHeaderSize = 32;

constexpr size_t kNameLengthSize = 2;

constexpr size_t kPieceFileOffset = 0;
constexpr size_t kPiecePositionOffset = 2;
constexpr size_t kPieceLengthOffset = 6;
constexpr size_t kPieceHeaderSize = 10;

static_assert(kCopyCountOffset + 2 <= kHeaderSize);
static_assert(kPieceLengthOffset + 4 == kPieceHeaderSize);

// The redo journal of a catalog file: its name up to the last "." (of the file name), + ".k8r".
constexpr const char* kExtension = ".k8r";

}  // namespace k8::redo
