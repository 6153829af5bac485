#include "own_exports.h"

#include "K8DBN200.h"
#include "export_list.h"

namespace k8 {
namespace {

struct OwnExport {
  uint16_t ordinal;
  platform::FARPROC address;
};

#define K8_OWN_EXPORT(ordinal, name, routine) \
  {ordinal, reinterpret_cast<platform::FARPROC>(&::name)},
const OwnExport kOwnExports[] = {K8_EXPORT_LIST(K8_OWN_EXPORT)};
#undef K8_OWN_EXPORT

}  // namespace

platform::FARPROC OwnExportByOrdinal(uint16_t ordinal) {
  for (const OwnExport& entry : kOwnExports) {
    if (entry.ordinal == ordinal) return entry.address;
  }
  return nullptr;
}

}  // namespace k8
