// The Windows BMP files a report's bitmap items draw: a 14-byte file header and a 40-byte
// information header; only 1, 4 and 8 bits per pixel are drawn.
//
// OFFSET SIZE DESCRIPTION
//   0     2   "BM"
//   2     4   file size
//   6     4   reserved
//  10     4   offset of the pixel rows
//  14     4   size of the information header: 40
//  18     4   width in pixels, signed
//  22     4   height in pixels, signed (negative: rows top-down)
//  26     2   planes: 1
//  28     2   bits per pixel
#pragma once
#include <cstddef>

namespace k8::reports::bmp {

constexpr size_t kInfoHeaderSizeOffset = 14;
constexpr size_t kWidthOffset = 18;
constexpr size_t kHeightOffset = 22;
constexpr size_t kBitsPerPixelOffset = 28;
constexpr size_t kHeadersSize = 54;
constexpr unsigned kInfoHeaderSize = 40;
static_assert(kBitsPerPixelOffset + 2 <= kHeadersSize);

}  // namespace k8::reports::bmp
