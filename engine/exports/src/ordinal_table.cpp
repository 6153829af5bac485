// The ordinal table the loader reads, generated from the export list.
#include <cstddef>

#include "export_list.h"
#include "platform/module.h"

namespace {

#define K8_ORDINAL_ENTRY(ordinal, name, routine) {ordinal, #name},
constexpr K8OrdinalEntry kOrdinals[] = {K8_EXPORT_LIST(K8_ORDINAL_ENTRY)};
#undef K8_ORDINAL_ENTRY

}  // namespace

extern "C" __attribute__((visibility("default"))) const K8OrdinalEntry* K8OrdinalTable(
    size_t* count) {
  if (count) *count = sizeof(kOrdinals) / sizeof(kOrdinals[0]);
  return kOrdinals;
}
