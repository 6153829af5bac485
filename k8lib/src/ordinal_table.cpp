// The ordinal table the loader reads: one row per export, (ordinal, export name).
#include <cstddef>

#include "platform/module.h"

namespace {

constexpr K8OrdinalEntry kOrdinals[] = {
    {197, "K8_TEXTFORNUMBER"},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const K8OrdinalEntry* K8OrdinalTable(
    size_t* count) {
  if (count) *count = sizeof(kOrdinals) / sizeof(kOrdinals[0]);
  return kOrdinals;
}
