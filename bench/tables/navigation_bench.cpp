// Walking an open table of 50,000 rows through the exports, in rows per second: plain
// navigation in key order and in another index's order, a condition that seeks with an index
// (only the matching rows are visited), one that scans every row, and finding rows by reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "K8DBN200.h"
#include "storage/table_file.h"

namespace {

constexpr int kRows = 50000;
constexpr int kAges = 100;

struct BenchTable {
  BenchTable() {
    directory = (std::filesystem::temp_directory_path() / "k8-tables-bench").string();
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    user = DB_INIT("BENCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
    ok = Make();
    if (ok) table = DB_OPENTABLE(user, "People");
    ok = ok && table != 0;
  }
  ~BenchTable() {
    DB_EXIT(user);
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }

  // The catalog's opening creates the empty files; the rows are then appended to the data file
  // directly and the indexes are built when the table is opened.
  bool Make() {
    const std::string catalogFile = directory + "/BENCH.SC";
    const K8CAT catalog = DB_CREATECATALOG(user, "BENCH", catalogFile.c_str());
    const K8TDEF people = DB_DEFINETABLE(user, catalog, "People", "PEOPLE.DBF", "PEOP",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, people, "ID", K8Column_Character, 8, 0, "", 1);
    DB_DEFINECOLUMN(user, people, "NAME", K8Column_Character, 20, 0, "", 2);
    DB_DEFINECOLUMN(user, people, "AGE", K8Column_Numeric, 3, 0, "", 3);
    DB_DEFINEPK(user, people, "ID");
    DB_DEFINEINDEX(user, people, "AGE");
    if (DB_WRITECATALOG(user, catalog) != 1) return false;
    if (DB_LOADCATALOG(user, "BENCH", catalogFile.c_str()) != 1) return false;
    if (DB_OPENCATALOG(user, "BENCH") != 1) return false;
    {
      auto file = k8::OpenTableFile(user, directory + "/PEOPLE.DBF", k8::kIndexKindNdx,
                                    k8::kOpenModeReadWrite);
      if (!file) return false;
      char id[16];
      for (int i = 0; i < kRows; ++i) {
        // Keys in an order unlike the record order.
        std::snprintf(id, sizeof id, "%08d", (i * 7919) % kRows);
        k8::BlankRecord(*file);
        k8::PutText(*file, "ID", id);
        k8::PutText(*file, "NAME", "Name " + std::to_string(i % 977));
        k8::PutText(*file, "AGE", std::to_string(i % kAges));
        if (!k8::AppendRecord(*file)) return false;
      }
      k8::CloseTableFile(file);
    }
    for (const char* index : {"/PEOP001.NDX", "/PEOP002.NDX"}) {
      std::filesystem::remove(directory + index);
    }
    return true;
  }

  std::string directory;
  K8USER user = 0;
  K8TABLE table = 0;
  bool ok = false;
};

BenchTable& Bench() {
  static BenchTable bench;
  return bench;
}

void CountRows(benchmark::State& state, int64_t rows) {
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows),
                                                benchmark::Counter::kIsRate);
}

void Walk(benchmark::State& state, const char* order) {
  BenchTable& bench = Bench();
  if (!bench.ok) return state.SkipWithError("cannot make the table");
  DB_SETORDER(bench.user, bench.table, order);
  char name[32];
  int64_t rows = 0;
  for (auto _ : state) {
    uint8_t found = 0;
    for (DB_GETFIRSTROW(bench.user, bench.table, &found); found;
         DB_GETNEXTROW(bench.user, bench.table, &found)) {
      DB_GETTEXT(bench.user, bench.table, "NAME", name);
      ++rows;
    }
  }
  if (rows != static_cast<int64_t>(state.iterations()) * kRows) state.SkipWithError("rows lost");
  CountRows(state, rows);
}

void BM_WalkInKeyOrder(benchmark::State& state) { Walk(state, "ID"); }
void BM_WalkInAgeOrder(benchmark::State& state) { Walk(state, "AGE"); }

void WalkWhere(benchmark::State& state, const char* condition, int64_t expected) {
  BenchTable& bench = Bench();
  if (!bench.ok) return state.SkipWithError("cannot make the table");
  DB_SETORDER(bench.user, bench.table, "");
  int64_t rows = 0;
  for (auto _ : state) {
    uint8_t found = 0;
    for (DB_GETFIRSTROWWHERE(bench.user, bench.table, condition, &found); found;
         DB_GETNEXTROWWHERE(bench.user, bench.table, &found)) {
      ++rows;
    }
  }
  if (rows != static_cast<int64_t>(state.iterations()) * expected) state.SkipWithError("rows lost");
  CountRows(state, rows);
}

// Only the rows with that age are visited, through the AGE index.
void BM_WhereSeekingAnIndex(benchmark::State& state) {
  WalkWhere(state, "AGE = 42", kRows / kAges);
}
// An OR uses no index: every row is read and tested.
void BM_WhereScanningEveryRow(benchmark::State& state) {
  WalkWhere(state, "AGE = 42 .OR. AGE = 43", 2 * kRows / kAges);
}

void BM_RowByReference(benchmark::State& state) {
  BenchTable& bench = Bench();
  if (!bench.ok) return state.SkipWithError("cannot make the table");
  char key[16];
  int64_t rows = 0;
  for (auto _ : state) {
    std::snprintf(key, sizeof key, "%08d", static_cast<int>((rows * 104729) % kRows));
    if (DB_GETROWBYREF(bench.user, bench.table, key) != 1) state.SkipWithError("row not found");
    ++rows;
  }
  CountRows(state, rows);
}

}  // namespace

BENCHMARK(BM_WalkInKeyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkInAgeOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhereSeekingAnIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhereScanningEveryRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowByReference);

BENCHMARK_MAIN();
