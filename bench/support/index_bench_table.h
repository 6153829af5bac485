// The table of the index benchmarks: 1,000,000 records of one Character(20) field NAME with
// random keys, written in one pass after the builder's header and opened with the index kind
// asked for; and the operations measured on its index: the build beside std::sort of the same
// keys, random exact seeks, appends with the index open and key replacements. The files go to $K8_BENCH_DIR (default: the temporary
// directory).
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/engine_state.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/index_files.h"
#include "storage/table_file.h"

namespace k8bench {

constexpr int32_t kRows = 1000000;
constexpr int32_t kOperations = 100000;
constexpr size_t kKeyWidth = 20;

struct IndexBenchTable {
  std::string directory;
  K8USER user = 0;
  std::vector<std::string> keys;  // the key of record r at r - 1
  std::unique_ptr<k8::DbfTable> table;

  std::string Path(const std::string& name) const { return directory + "/" + name; }

  static std::string RandomKey(std::mt19937& random) {
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::string key(kKeyWidth, ' ');
    for (char& c : key) c = static_cast<char>(letter(random));
    return key;
  }

  void Make(uint16_t indexKind) {
    const char* base = std::getenv("K8_BENCH_DIR");
    std::string pattern =
        (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
         "k8bench-XXXXXX")
            .string();
    directory = mkdtemp(pattern.data()) ? pattern : std::string();
    user = DB_INIT("BENCH", K8Init_SingleUser);
    k8::Engine().currentUser = user;
    std::mt19937 random(42);
    keys.reserve(kRows);
    for (int32_t r = 0; r < kRows; ++r) keys.push_back(RandomKey(random));
    k8::DbfBuilder builder(Path("PEOPLE"), k8::kTableKindDbase3);
    builder.AddField("NAME", 'C', kKeyWidth, 0);
    builder.Done();
    std::string records;
    records.reserve(static_cast<size_t>(kRows) * (kKeyWidth + 1) + 1);
    for (const std::string& key : keys) records += " " + key;
    records += '\x1A';
    std::FILE* file = std::fopen(Path("PEOPLE.DBF").c_str(), "r+b");
    std::fseek(file, -1, SEEK_END);
    std::fwrite(records.data(), 1, records.size(), file);
    std::fclose(file);
    table = k8::OpenTableFile(user, Path("PEOPLE"), indexKind, k8::kOpenModeReadWrite);
  }

  void Remove() {
    table.reset();
    DB_EXIT(user);
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }
};

inline double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Builds the index on NAME (file PEOPLE + extension) runs times, each followed by std::sort of
// a copy of the same keys; prints the times and the median ratio. False when a build failed.
inline bool CompareBuildWithSort(IndexBenchTable& f, const char* kind, const char* extension,
                                 int runs = 5) {
  std::vector<double> builds;
  std::vector<double> sorts;
  std::vector<double> ratios;
  for (int run = 0; run < runs; ++run) {
    for (int slot = 1; slot <= k8::kMaxIndexSlots; ++slot) f.table->DetachIndex(slot);
    std::filesystem::remove(f.Path(std::string("PEOPLE") + extension));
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
    std::printf("run %d: %s build %.3f s, std::sort %.3f s, ratio %.2f\n", run + 1, kind,
                builds.back(), sorts.back(), ratios.back());
  }
  std::printf("median of %d: %s build %.3f s, std::sort %.3f s, ratio %.2f\n", runs, kind,
              Median(builds), Median(sorts), Median(ratios));
  std::fflush(stdout);
  return true;
}

inline void SetRate(benchmark::State& state, int64_t rows) {
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

inline void RandomExactSeeks(benchmark::State& state, IndexBenchTable& f) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> pick(0, kRows - 1);
  int64_t found = 0;
  for (auto _ : state) {
    for (int32_t i = 0; i < kOperations; ++i) {
      f.table->SeekExact(f.keys[static_cast<size_t>(pick(random))]);
      found += f.table->found();
    }
  }
  if (found != kOperations * state.iterations()) state.SkipWithError("a key was not found");
  SetRate(state, kOperations * state.iterations());
}

inline void AppendsWithTheIndexOpen(benchmark::State& state, IndexBenchTable& f) {
  std::mt19937 random(8);
  for (auto _ : state) {
    for (int32_t i = 0; i < kOperations; ++i) {
      std::string key = IndexBenchTable::RandomKey(random);
      f.table->BlankRecord();
      f.table->FieldPut(uint16_t{1}, key);
      f.table->AppendRecord();
      f.keys.push_back(key);
    }
  }
  SetRate(state, kOperations * state.iterations());
}

inline void KeyReplacements(benchmark::State& state, IndexBenchTable& f) {
  std::mt19937 random(9);
  for (auto _ : state) {
    std::uniform_int_distribution<int32_t> pick(1, f.table->recordCount());
    for (int32_t i = 0; i < kOperations; ++i) {
      int32_t record = pick(random);
      std::string key = IndexBenchTable::RandomKey(random);
      f.table->GoTo(record);
      f.table->FieldPut(uint16_t{1}, key);
      f.table->WriteCurrent();
      f.keys[static_cast<size_t>(record - 1)] = key;
    }
  }
  SetRate(state, kOperations * state.iterations());
}

// The whole program of an index bench for one index kind ("NDX" with ".NDX", ...): the table
// made, the build compared with std::sort, then the seeks, appends and key replacements.
inline int RunIndexBench(int argc, char** argv, uint16_t indexKind, const char* kind,
                         const char* extension) {
  static IndexBenchTable table;
  benchmark::Initialize(&argc, argv);
  table.Make(indexKind);
  const bool built = CompareBuildWithSort(table, kind, extension);
  if (built) {
    const auto each = [](const char* name, void (*work)(benchmark::State&, IndexBenchTable&)) {
      benchmark::RegisterBenchmark(name, [work](benchmark::State& state) { work(state, table); })
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    };
    each("BM_RandomExactSeeks", RandomExactSeeks);
    each("BM_AppendsWithTheIndexOpen", AppendsWithTheIndexOpen);
    each("BM_KeyReplacements", KeyReplacements);
    benchmark::RunSpecifiedBenchmarks();
  } else {
    std::printf("the %s build failed\n", kind);
  }
  table.Remove();
  benchmark::Shutdown();
  return built ? 0 : 1;
}

}  // namespace k8bench
