// NTX index on a Character(20) key over 1,000,000 rows. The build is compared with std::sort of
// the same keys in memory, both timed in the same run, five times each: the median ratio is
// printed (target: under 3). Then random exact seeks, appends with the index open and key
// replacements, each in rows per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/index_files.h"
#include "support/index_bench_table.h"

namespace {

using k8bench::IndexBenchTable;

constexpr int kBuildRuns = 5;

IndexBenchTable& Shared() {
  static IndexBenchTable table;
  return table;
}

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Builds the index kBuildRuns times, each followed by std::sort of a copy of the same keys;
// prints the times and the median ratio. False when a build failed.
bool CompareBuildWithSort() {
  IndexBenchTable& f = Shared();
  std::vector<double> builds;
  std::vector<double> sorts;
  std::vector<double> ratios;
  for (int run = 0; run < kBuildRuns; ++run) {
    for (int slot = 1; slot <= k8::kMaxIndexSlots; ++slot) f.table->DetachIndex(slot);
    std::filesystem::remove(f.Path("PEOPLE.NTX"));
    auto start = std::chrono::steady_clock::now();
    int slot = k8::CreateIndex(*f.table, f.Path("PEOPLE"), "NAME");
    builds.push_back(Seconds(start));
    if (slot != 1) return false;
    std::vector<std::string> keys = f.keys;
    start = std::chrono::steady_clock::now();
    std::sort(keys.begin(), keys.end());
    sorts.push_back(Seconds(start));
    benchmark::DoNotOptimize(keys.data());
    ratios.push_back(builds.back() / sorts.back());
    std::printf("run %d: NTX build %.3f s, std::sort %.3f s, ratio %.2f\n", run + 1,
                builds.back(), sorts.back(), ratios.back());
  }
  std::printf("median of %d: NTX build %.3f s, std::sort %.3f s, ratio %.2f\n", kBuildRuns,
              Median(builds), Median(sorts), Median(ratios));
  std::fflush(stdout);
  return true;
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
  Shared().Make(k8::kIndexKindNtx);
  const bool built = CompareBuildWithSort();
  if (built) {
    benchmark::RunSpecifiedBenchmarks();
  } else {
    std::printf("the NTX build failed\n");
  }
  Shared().Remove();
  benchmark::Shutdown();
  return built ? 0 : 1;
}
