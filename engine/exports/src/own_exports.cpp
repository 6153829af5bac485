/*
 * Finds the address of one of the library's own exports by ordinal, searching a table generated
 * from the export list; an ordinal not listed gives nullptr.
 */
#include "own_exports.h"

#include "K8DBN200.h"

namespace k8 {
namespace {

struct OwnExportEntry {
  uint16_t ordinal;
  platform::FARPROC address;
};

#define K8_ADDRESS_ENTRY(ordinal, name, routine) \
  {ordinal, reinterpret_cast<platform::FARPROC>(&::name)},
const OwnExportEntry kOwnExports[] = {K8_EXPORT_LIST(K8_ADDRESS_ENTRY)};
#undef K8_ADDRESS_ENTRY

}  // namespace

platform::FARPROC OwnExport(uint16_t ordinal) {
  for (const OwnExportEntry& entry : kOwnExports) {
    if (entry.ordinal == ordinal) return entry.address;
  }
  return nullptr;
}

}  // namespace k8
