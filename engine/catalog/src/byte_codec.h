// Text fields and a byte-image writer for the catalog file, on the engine's little-endian
// helpers. Fields are written one by one; no struct is ever copied onto file bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/byte_order.h"

namespace k8::catalog {

// A zero-terminated text field of `size` bytes: the text up to its first zero, or the whole
// field when a damaged file left out the terminator.
inline std::string ReadTextField(const uint8_t* p, size_t size) {
  size_t length = 0;
  while (length < size && p[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(p), length);
}

// Appends fields to a byte image.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

  void U16(uint16_t v) {
    uint8_t b[2];
    WriteLE16(b, v);
    out_.insert(out_.end(), b, b + 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    WriteLE32(b, v);
    out_.insert(out_.end(), b, b + 4);
  }
  // `size` bytes: the text (at most size - 1 characters), its terminating zero, zero padding.
  void TextField(std::string_view text, size_t size) {
    const size_t length = text.size() < size ? text.size() : size - 1;
    out_.insert(out_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    out_.insert(out_.end(), size - length, 0);
  }
  void Bytes(const uint8_t* data, size_t size) { out_.insert(out_.end(), data, data + size); }

 private:
  std::vector<uint8_t>& out_;
};

}  // namespace k8::catalog
