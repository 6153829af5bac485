// The library's own exports by ordinal, for the parts of the engine that call the engine as its
// callers do (the grid control): looked up in the in-process table made from the export list, so
// an ordinal reaches the same function a caller binding by ordinal reaches.
#pragma once
#include <cstdint>

#include "export_list.h"
#include "platform/module.h"

namespace k8::ordinal {
#define K8_ORDINAL_CONSTANT(ordinal, name, routine) inline constexpr uint16_t name = ordinal;
K8_EXPORT_LIST(K8_ORDINAL_CONSTANT)
#undef K8_ORDINAL_CONSTANT
}  // namespace k8::ordinal

namespace k8 {

// nullptr for an ordinal the library does not export.
platform::FARPROC OwnExport(uint16_t ordinal);

template <typename Fn>
Fn OwnExportAs(uint16_t ordinal) {
  return reinterpret_cast<Fn>(OwnExport(ordinal));
}

}  // namespace k8
