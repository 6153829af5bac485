// Names in the redo journal and the placement record: a 2-byte length, then the bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/byte_order.h"
#include "storage/redo_format.h"

namespace k8::redo {

inline void AppendName(std::vector<uint8_t>& out, std::string_view name) {
  const size_t at = out.size();
  out.resize(at + kNameLengthSize);
  WriteLE16(out.data() + at, static_cast<uint16_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
}

// Reads the name at *at; false when it runs past the end.
inline bool ReadName(const std::vector<uint8_t>& bytes, size_t* at, std::string* name) {
  if (*at + kNameLengthSize > bytes.size()) return false;
  const size_t length = ReadLE16(bytes.data() + *at);
  *at += kNameLengthSize;
  if (*at + length > bytes.size()) return false;
  name->assign(reinterpret_cast<const char*>(bytes.data() + *at), length);
  *at += length;
  return true;
}

}  // namespace k8::redo
