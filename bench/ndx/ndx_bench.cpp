// NDX index on a Character(20) key over 1,000,000 rows. The build is compared with std::sort of
// the same keys in memory, both timed in the same run, five times each: the median ratio is
// printed (target: at most 1.2). Then random exact seeks, appends with the index open and key
// replacements, each in rows per second.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "storage/index_files.h"
#include "support/index_bench_table.h"

namespace {

using k8bench::IndexBenchTable;

IndexBenchTable& Shared() {
  static IndexBenchTable table;
  return table;
}

void BM_RandomExactSeeks(benchmark::State& state) { k8bench::RandomExactSeeks(state, Shared()); }
void BM_AppendsWithTheIndexOpen(benchmark::State& state) {
  k8bench::AppendsWithTheIndexOpen(state, Shared());
}
void BM_KeyReplacements(benchmark::State& state) { k8bench::KeyReplacements(state, Shared()); }

BENCHMARK(BM_RandomExactSeeks)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendsWithTheIndexOpen)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyReplacements)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Shared().Make(k8::kIndexKindNdx);
  const bool built = k8bench::CompareBuildWithSort(Shared(), "NDX", ".NDX");
  if (built) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    std::printf("the NDX build failed\n");
  }
  Shared().Remove();
  benchmark::Shutdown();
  return built ? 0 : 1;
}
