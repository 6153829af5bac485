// NDX index on a Character(20) key over 1,000,000 rows: the build (compared with std::sort of
// the same keys in memory), random exact seeks, appends with the index open and key
// replacements. Each prints rows per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/index_files.h"
#include "support/index_bench_table.h"

namespace {

using k8bench::IndexBenchTable;
using k8bench::kRows;
using k8bench::SetRate;

struct Fixture : IndexBenchTable {
  double buildSeconds = 0;
  double sortSeconds = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::string Path(const std::string& name) { return Shared().Path(name); }

void BM_BuildIndex(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int slot = k8::CreateIndex(*f.table, Path("PEOPLE"), "NAME");
    f.buildSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (slot != 1) state.SkipWithError("the build failed");
  }
  SetRate(state, kRows);
}

void BM_SortSameKeysInMemory(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    std::vector<std::string> keys = f.keys;
    auto start = std::chrono::steady_clock::now();
    std::sort(keys.begin(), keys.end());
    f.sortSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(keys.data());
  }
  SetRate(state, kRows);
}

void BM_RandomExactSeeks(benchmark::State& state) { k8bench::RandomExactSeeks(state, Shared()); }
void BM_AppendsWithTheIndexOpen(benchmark::State& state) {
  k8bench::AppendsWithTheIndexOpen(state, Shared());
}
void BM_KeyReplacements(benchmark::State& state) { k8bench::KeyReplacements(state, Shared()); }

BENCHMARK(BM_BuildIndex)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSameKeysInMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomExactSeeks)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendsWithTheIndexOpen)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyReplacements)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Shared().Make(k8::kIndexKindNdx);
  benchmark::RunSpecifiedBenchmarks();
  Fixture& f = Shared();
  if (f.buildSeconds > 0 && f.sortSeconds > 0) {
    std::printf("build %.3f s, std::sort %.3f s: ratio %.2f\n", f.buildSeconds, f.sortSeconds,
                f.buildSeconds / f.sortSeconds);
  }
  f.Remove();
  benchmark::Shutdown();
  return 0;
}
