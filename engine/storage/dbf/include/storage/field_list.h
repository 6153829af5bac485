// Reading the field list of an existing data file (when a catalog adopts a dBase file).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k8 {

enum class FieldListResult : uint8_t {
  kOk = 0,
  kOutOfMemory = 1,
  kCannotOpen = 2,
  kReadError = 3,  // a short read, or a header not ended by 0x0D
  kNotDbase = 4,   // version other than 0x03, 0x83, 0x8B
};

struct FieldListEntry {
  std::string name;  // at most 11 characters
  char type = 'C';
  uint8_t width = 0;
  uint8_t decimals = 0;
};

// Reads the descriptors of fileName into list; on any failure the list is left empty. Opens
// the file read-only, so no file is changed.
FieldListResult ReadFieldList(std::string_view fileName, std::vector<FieldListEntry>* list);

}  // namespace k8
