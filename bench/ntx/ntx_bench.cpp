// NTX index on a Character(20) key over 1,000,000 rows. The build is compared with std::sort of
// the same keys in memory, both timed in the same run, five times each: the median ratio is
// printed (target: at most 1.2). Then random exact seeks, appends with the index open and key
// replacements, each in rows per second.
#include "storage/index_files.h"
#include "support/index_bench_table.h"

int main(int argc, char** argv) {
  return k8bench::RunIndexBench(argc, argv, k8::kIndexKindNtx, "NTX", ".NTX");
}
