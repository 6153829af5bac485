// Appending and scanning a dBase table of 1,000,000 rows, in rows per second, with the cost of
// reading the same file's bytes (`cat FILE > /dev/null`) for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "K8DBN200.h"
#include "storage/dbf_builder.h"
#include "storage/dbf_table.h"
#include "storage/table_file.h"

namespace {

// Creates one dBase file and measures writing it, then reading it back in several ways. BM_Append
// leaves ROWS.DBF behind, and the scans and BM_CatFile read that file, so it has to run before
// them. All share the directory and user held by Bench(), and the scans check their row count
// against the constant that drove the append.
constexpr int kRows = 1000000;

struct BenchTable {
  BenchTable() {
    directory = (std::filesystem::temp_directory_path() / "k8-storage-bench").string();
    std::filesystem::create_directories(directory);
    user = DB_INIT("BENCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
  }
  // The session ends before its files are removed. The error_code overload keeps a failed removal
  // from throwing out of the destructor.
  ~BenchTable() {
    DB_EXIT(user);
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }
  // The builder and OpenTableFile take the path without its extension; file() is for the calls
  // that need the real file name.
  std::string base() const { return directory + "/ROWS"; }
  std::string file() const { return directory + "/ROWS.DBF"; }

  std::string directory;
  K8USER user = 0;
};

// Built on the first call and destroyed at program exit, so the files outlive each single
// benchmark.
BenchTable& Bench() {
  static BenchTable bench;
  return bench;
}

std::unique_ptr<k8::DbfTable> OpenRows() {
  return k8::OpenTableFile(Bench().user, Bench().base(), k8::kIndexKindNdx, k8::kOpenModeReadWrite);
}

// Creating, filling and closing the table all happen inside the loop, so the rate covers the three
// together.
void BM_Append(benchmark::State& state) {
  for (auto _ : state) {
    k8::DbfBuilder builder(Bench().base(), k8::kTableKindDbase3);
    builder.AddField("NAME", 'C', 20, 0);
    builder.AddField("CITY", 'C', 15, 0);
    builder.AddField("AGE", 'N', 3, 0);
    builder.AddField("PRICE", 'N', 10, 2);
    builder.AddField("BORN", 'D', 8, 0);
    builder.AddField("OK", 'L', 1, 0);
    if (!builder.Done()) state.SkipWithError("cannot create the table");
    auto table = OpenRows();
    if (!table) state.SkipWithError("cannot open the table");
    // SkipWithError does not leave the loop body, so the test of table keeps a failed open from
    // being dereferenced.
    for (int i = 0; i < kRows && table; ++i) {
      table->BlankRecord();
      // Fields are numbered from 1 in the order of the AddField calls; the uint16_t selects the
      // overload that takes a number.
      table->FieldPut(uint16_t{1}, "Name " + std::to_string(i));
      table->FieldPut(uint16_t{2}, "City");
      table->NumberPut(uint16_t{3}, i % 100);
      // The largest value, 999999 * 0.25 = 249999.75, takes 9 of the field's 10 characters.
      table->NumberPut(uint16_t{4}, i * 0.25);
      table->DatePut(uint16_t{5}, 2449427 + i % 10000);
      table->LogicPut(uint16_t{6}, i % 2 == 0);
      table->AppendRecord();
      if (table->error() != 0) {
        state.SkipWithError("append failed");
        // Leaves only the row loop, so the table is still closed below.
        break;
      }
    }
    k8::CloseTableFile(table);
  }
  // The count is scaled by the iterations and divided by the time: one pass of 4 s gives 250,000
  // rows per second.
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
  // Read after the close. A record is 57 bytes of fields and a deletion flag, so a million rows
  // come to about 58 MB.
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(Bench().file())) / 1e6;
}

enum class FieldRead { kDisplay, kRaw, kNone };

// Every row; every field in its display form (TextGet), as its raw bytes (FieldGet), or none.
void Scan(benchmark::State& state, bool buffered, FieldRead read = FieldRead::kDisplay) {
  // Summed over all passes and handed to DoNotOptimize, so the compiler cannot drop the field
  // reads as unused.
  size_t bytes = 0;
  for (auto _ : state) {
    auto table = OpenRows();
    if (!table) {
      state.SkipWithError("cannot open the table");
      break;
    }
    table->SetBuffering(buffered);
    int rows = 0;
    uint16_t fields = table->fieldCount();
    for (table->GoTo(k8::move_code::kFirst); !table->atEnd(); table->GoTo(k8::move_code::kNext)) {
      if (read == FieldRead::kDisplay) {
        for (uint16_t f = 1; f <= fields; ++f) bytes += table->TextGet(f).size();
      } else if (read == FieldRead::kRaw) {
        for (uint16_t f = 1; f <= fields; ++f) bytes += table->FieldGet(f).size();
      }
      ++rows;
    }
    // A walk that ends early or runs long is reported as an error rather than as a rate.
    if (rows != kRows) state.SkipWithError("wrong row count");
    k8::CloseTableFile(table);
  }
  benchmark::DoNotOptimize(bytes);
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ScanBuffered(benchmark::State& state) { Scan(state, true); }
void BM_ScanUnbuffered(benchmark::State& state) { Scan(state, false); }
void BM_ScanRawFields(benchmark::State& state) { Scan(state, true, FieldRead::kRaw); }
// The baseline for the other buffered scans: what they take beyond it is the cost of fetching
// fields.
void BM_ScanRecordsOnly(benchmark::State& state) { Scan(state, true, FieldRead::kNone); }

// Reading the file's bytes alone.
void BM_CatFile(benchmark::State& state) {
  // Built outside the timed loop. The time still includes starting the shell and cat.
  std::string command = "cat '" + Bench().file() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("cat failed");
  }
}

}  // namespace

BENCHMARK(BM_Append)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
// The work runs in a child process, so real time is needed: this process's own CPU time would miss
// it.
BENCHMARK(BM_CatFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ScanBuffered)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScanRawFields)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScanRecordsOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ScanUnbuffered)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
