// NTX index files: opened over a small table of NTX tables, walked in key order both ways (up
// to 200 keys) and searched.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static k8fuzz::FuzzDatabase database(K8Format_dBase3 | K8Format_NTX);
  k8fuzz::WalkIndexFile(database, k8::kIndexKindNtx, ".NTX", data, size);
  return 0;
}
