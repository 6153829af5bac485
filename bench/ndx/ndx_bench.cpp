// NDX index on a Character(20) key over 1,000,000 rows: the build (compared with std::sort of
// the same keys in memory), random exact seeks, appends with the index open and key
// replacements. Each prints rows per second. The files go to $K8_BENCH_DIR (default: the
// temporary directory).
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
#include "storage/ndx_index.h"
#include "storage/index_files.h"
#include "storage/table_file.h"

namespace {

constexpr int32_t kRows = 1000000;
constexpr int32_t kOperations = 100000;
constexpr size_t kKeyWidth = 20;

struct Fixture {
  std::string directory;
  K8USER user = 0;
  std::vector<std::string> keys;  // the key of record r at r - 1
  std::unique_ptr<k8::DbfTable> table;
  double buildSeconds = 0;
  double sortSeconds = 0;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::string RandomKey(std::mt19937& random) {
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::string key(kKeyWidth, ' ');
  for (char& c : key) c = static_cast<char>(letter(random));
  return key;
}

std::string Path(const std::string& name) { return Shared().directory + "/" + name; }

// The data file of kRows records, written in one pass after the builder's header.
void MakeTable() {
  Fixture& f = Shared();
  const char* base = std::getenv("K8_BENCH_DIR");
  std::string pattern =
      (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
       "k8bench-XXXXXX")
          .string();
  f.directory = mkdtemp(pattern.data()) ? pattern : std::string();
  f.user = DB_INIT("BENCH", 0);
  k8::Engine().currentUser = f.user;
  std::mt19937 random(42);
  f.keys.reserve(kRows);
  for (int32_t r = 0; r < kRows; ++r) f.keys.push_back(RandomKey(random));
  k8::DbfBuilder builder(Path("PEOPLE"), k8::kTableKindDbase3);
  builder.AddField("NAME", 'C', kKeyWidth, 0);
  builder.Done();
  std::string records;
  records.reserve(static_cast<size_t>(kRows) * (kKeyWidth + 1) + 1);
  for (const std::string& key : f.keys) records += " " + key;
  records += '\x1A';
  std::FILE* file = std::fopen(Path("PEOPLE.DBF").c_str(), "r+b");
  std::fseek(file, -1, SEEK_END);
  std::fwrite(records.data(), 1, records.size(), file);
  std::fclose(file);
  f.table = k8::OpenTableFile(f.user, Path("PEOPLE"), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
}

void SetRate(benchmark::State& state, int64_t rows) {
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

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

void BM_RandomExactSeeks(benchmark::State& state) {
  Fixture& f = Shared();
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

void BM_AppendsWithTheIndexOpen(benchmark::State& state) {
  Fixture& f = Shared();
  std::mt19937 random(8);
  for (auto _ : state) {
    for (int32_t i = 0; i < kOperations; ++i) {
      std::string key = RandomKey(random);
      f.table->BlankRecord();
      f.table->FieldPut(uint16_t{1}, key);
      f.table->AppendRecord();
      f.keys.push_back(key);
    }
  }
  SetRate(state, kOperations * state.iterations());
}

void BM_KeyReplacements(benchmark::State& state) {
  Fixture& f = Shared();
  std::mt19937 random(9);
  for (auto _ : state) {
    std::uniform_int_distribution<int32_t> pick(1, f.table->recordCount());
    for (int32_t i = 0; i < kOperations; ++i) {
      int32_t record = pick(random);
      std::string key = RandomKey(random);
      f.table->GoTo(record);
      f.table->FieldPut(uint16_t{1}, key);
      f.table->WriteCurrent();
      f.keys[static_cast<size_t>(record - 1)] = key;
    }
  }
  SetRate(state, kOperations * state.iterations());
}

BENCHMARK(BM_BuildIndex)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortSameKeysInMemory)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RandomExactSeeks)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendsWithTheIndexOpen)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyReplacements)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  MakeTable();
  benchmark::RunSpecifiedBenchmarks();
  Fixture& f = Shared();
  if (f.buildSeconds > 0 && f.sortSeconds > 0) {
    std::printf("build %.3f s, std::sort %.3f s: ratio %.2f\n", f.buildSeconds, f.sortSeconds,
                f.buildSeconds / f.sortSeconds);
  }
  f.table.reset();
  DB_EXIT(f.user);
  std::error_code ec;
  std::filesystem::remove_all(f.directory, ec);
  benchmark::Shutdown();
  return 0;
}
