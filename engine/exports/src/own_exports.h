// The library's own exports by ordinal, for the parts of the engine that call the engine as an
// application does (the report engine). Resolved in-process from the export list, so an ordinal
// reaches the same function a caller binding by ordinal reaches.
#pragma once
#include <cstdint>

#include "platform/module.h"

namespace k8 {

// The export of that ordinal, or nullptr when the list has none.
platform::FARPROC OwnExportByOrdinal(uint16_t ordinal);

}  // namespace k8
