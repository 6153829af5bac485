// NDX index files: opened over a small table, walked in key order both ways (up to 200 keys)
// and searched.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database;
  k8fuzz::WalkIndexFile(database, k8::kIndexKindNdx, ".NDX", data, size);
  return 0;
}
