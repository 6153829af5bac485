// A system library for the loader tests: three exports, an ordinal table that lists them out of
// order, and one listed name that the library does not define.
#include <cstddef>

#include "platform/module.h"

#define K8TEST_EXPORT extern "C" __attribute__((visibility("default")))

K8TEST_EXPORT int K8TEST_ADD(int a, int b) { return a + b; }
K8TEST_EXPORT const char* K8TEST_NAME() { return "K8TESTLB"; }
K8TEST_EXPORT int K8TEST_UNLISTED() { return 7; }

namespace {
constexpr K8OrdinalEntry kOrdinals[] = {
    {12, "K8TEST_NAME"},
    {3, "K8TEST_ADD"},
    {40, "K8TEST_NOT_DEFINED"},
};
}  // namespace

K8TEST_EXPORT const K8OrdinalEntry* K8OrdinalTable(size_t* count) {
  if (count) *count = sizeof(kOrdinals) / sizeof(kOrdinals[0]);
  return kOrdinals;
}
