// Conditions over a table of 1,000,000 rows (K8_BENCH_ROWS to change it): one an index serves
// by equality, one an index serves by a key prefix, and one no index serves. For each, the rows
// found, the records the data file read (rows visited) and the time of one full walk. And a long
// condition's cost per character of its text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "K8DBN200.h"
#include "storage/storage_state.h"
#include "storage/table_file.h"

namespace {

constexpr int kAges = 100;

int RowCount() {
  const char* setting = std::getenv("K8_BENCH_ROWS");
  return setting && std::atoi(setting) > 0 ? std::atoi(setting) : 1000000;
}

struct ConditionTable {
  ConditionTable() : rows(RowCount()) {
    directory = (std::filesystem::temp_directory_path() / "k8-condition-bench").string();
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    user = DB_INIT("CONDBNCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
    ok = Make() && (table = DB_OPENTABLE(user, "People")) != 0;
  }
  ~ConditionTable() {
    DB_EXIT(user);
    if (std::getenv("K8_BENCH_KEEP")) return;  // leaves the files for a look
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }

  // The catalog's opening makes the empty files; the rows go straight into the data file and
  // the indexes are built when the table is opened.
  bool Make() {
    const std::string catalogFile = directory + "/CONDBNCH.SC";
    const K8CAT catalog = DB_CREATECATALOG(user, "CONDBNCH", catalogFile.c_str());
    const K8TDEF people = DB_DEFINETABLE(user, catalog, "People", "PEOPLE.DBF", "PEOP",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, people, "ID", K8Column_Character, 8, 0, "", 1);
    DB_DEFINECOLUMN(user, people, "NAME", K8Column_Character, 20, 0, "", 2);
    DB_DEFINECOLUMN(user, people, "AGE", K8Column_Numeric, 3, 0, "", 3);
    DB_DEFINEPK(user, people, "ID");
    DB_DEFINEINDEX(user, people, "AGE");
    DB_DEFINEINDEX(user, people, "NAME");
    if (DB_WRITECATALOG(user, catalog) != 1) return false;
    if (DB_LOADCATALOG(user, "CONDBNCH", catalogFile.c_str()) != 1) return false;
    if (DB_OPENCATALOG(user, "CONDBNCH") != 1) return false;
    auto file = k8::OpenTableFile(user, directory + "/PEOPLE.DBF", k8::kIndexKindNdx,
                                  k8::kOpenModeReadWrite);
    if (!file) return false;
    char text[32];
    for (int i = 0; i < rows; ++i) {
      k8::BlankRecord(*file);
      std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(i) * 7919 % rows);
      k8::PutText(*file, "ID", text);
      std::snprintf(text, sizeof text, "Name %05d", i % 20000);
      k8::PutText(*file, "NAME", text);
      k8::PutText(*file, "AGE", std::to_string(i % kAges));
      if (!k8::AppendRecord(*file)) return false;
    }
    k8::CloseTableFile(file);
    for (const char* index : {"/PEOP001.NDX", "/PEOP002.NDX", "/PEOP003.NDX"}) {
      std::filesystem::remove(directory + index);
    }
    return true;
  }

  const int rows;
  std::string directory;
  K8USER user = 0;
  K8TABLE table = 0;
  bool ok = false;
};

ConditionTable& Table() {
  static ConditionTable table;
  return table;
}

void WalkWhere(benchmark::State& state, const char* condition, int64_t expected) {
  ConditionTable& bench = Table();
  if (!bench.ok) return state.SkipWithError("cannot make the table");
  DB_SETORDER(bench.user, bench.table, "");
  int64_t found = 0;
  const uint64_t readBefore = k8::Storage().recordsRead;
  for (auto _ : state) {
    uint8_t more = 0;
    for (DB_GETFIRSTROWWHERE(bench.user, bench.table, condition, &more); more;
         DB_GETNEXTROWWHERE(bench.user, bench.table, &more)) {
      ++found;
    }
  }
  const double walks = static_cast<double>(state.iterations());
  if (found != static_cast<int64_t>(walks) * expected) {
    state.SkipWithError(("found " + std::to_string(found) + " rows, expected " +
                         std::to_string(static_cast<int64_t>(walks) * expected)).c_str());
  }
  state.counters["found"] = static_cast<double>(found) / walks;
  state.counters["visited"] =
      static_cast<double>(k8::Storage().recordsRead - readBefore) / walks;
  state.counters["rows"] = bench.rows;
}

// Ages repeat every 100 rows: 1% of the rows, sought through the AGE index.
void BM_IndexedEquality(benchmark::State& state) {
  WalkWhere(state, "AGE = 42", Table().rows / kAges);
}
// Keys 00012000 to 00012999 of the primary key: 1,000 rows, sought through the ID index. (Text
// compares without regard to case, so a key prefix stops at its first letter: a prefix of
// digits is one an index serves whole.)
void BM_IndexedPrefix(benchmark::State& state) {
  WalkWhere(state, "ID ~ ^00012*^", Table().rows >= 13000 ? 1000 : 0);
}
// An OR is served by no index: every row is read and tested.
void BM_Unindexed(benchmark::State& state) {
  WalkWhere(state, "AGE = 42 .OR. AGE = 43", 2 * Table().rows / kAges);
}

}  // namespace

// A long condition, one predicate per 15 characters, compiled and evaluated up to the first row
// found (the first row in storage order fails it only at its last predicate): the time per
// character stays flat as the text grows when compiling and evaluating are linear in it.
void BM_LongCondition(benchmark::State& state) {
  ConditionTable& bench = Table();
  if (!bench.ok) return state.SkipWithError("cannot make the table");
  DB_SETORDER(bench.user, bench.table, "");
  std::string condition = "(";
  while (condition.size() < static_cast<size_t>(state.range(0))) condition += "AGE = 999 .OR. ";
  condition += "AGE >= 0)";
  for (auto _ : state) {
    uint8_t more = 0;
    DB_GETFIRSTROWWHERE(bench.user, bench.table, condition.c_str(), &more);
    if (!more) state.SkipWithError("no row found");
  }
  state.counters["characters"] = static_cast<double>(condition.size());
  state.counters["ns_per_character"] = benchmark::Counter(
      static_cast<double>(condition.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_LongCondition)->Arg(10000)->Arg(70000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedEquality)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexedPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Unindexed)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
