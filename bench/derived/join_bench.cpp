// Joins of 100,000 parent rows with 1,000,000 child rows through the exports, in rows per
// second: each parent's children found through the foreign key's index (one key search per
// parent, then next-key steps), each child's parent found through the primary-key index, and the
// children of one parent group sought by a restriction on the join.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "K8DBN200.h"
#include "query/relational_analyzer.h"
#include "storage/table_file.h"

namespace {

constexpr int kParents = 100000;
constexpr int kChildrenPerParent = 10;
constexpr int kChildren = kParents * kChildrenPerParent;

struct BenchCatalog {
  BenchCatalog() {
    k8::query::InstallRelationalExpressions();
    directory = (std::filesystem::temp_directory_path() / "k8-derived-bench").string();
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    user = DB_INIT("BENCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
    ok = Make();
  }
  ~BenchCatalog() {
    DB_EXIT(user);
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }

  // The catalog's opening creates the empty files; the rows are appended to the data files
  // directly and the indexes are built when the tables are first opened.
  bool Make() {
    const std::string catalogFile = directory + "/BENCH.SC";
    const K8CAT catalog = DB_CREATECATALOG(user, "BENCH", catalogFile.c_str());
    const K8TDEF parent = DB_DEFINETABLE(user, catalog, "PARENT", "PARENT.DBF", "PAR",
                                         K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, parent, "PID", K8Column_Character, 6, 0, "", 1);
    DB_DEFINECOLUMN(user, parent, "NAME", K8Column_Character, 12, 0, "", 2);
    DB_DEFINEPK(user, parent, "PID");
    const K8TDEF child = DB_DEFINETABLE(user, catalog, "CHILD", "CHILD.DBF", "CHI",
                                        K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, child, "CID", K8Column_Character, 7, 0, "", 1);
    DB_DEFINECOLUMN(user, child, "PID", K8Column_Character, 6, 0, "", 2);
    DB_DEFINECOLUMN(user, child, "QTY", K8Column_Numeric, 4, 0, "", 3);
    DB_DEFINEPK(user, child, "CID");
    DB_DEFINEFK(user, child, "PID", "PARENT", 0);
    if (DB_WRITECATALOG(user, catalog) != 1) return false;
    if (DB_LOADCATALOG(user, "BENCH", catalogFile.c_str()) != 1) return false;
    if (DB_OPENCATALOG(user, "BENCH") != 1) return false;
    char key[16];
    {
      auto file = k8::OpenTableFile(user, directory + "/PARENT.DBF", k8::kIndexKindNdx,
                                    k8::kOpenModeReadWrite);
      if (!file) return false;
      for (int i = 0; i < kParents; ++i) {
        // Keys in an order unlike the record order.
        std::snprintf(key, sizeof key, "%06lld", static_cast<long long>(i) * 7919 % kParents);
        k8::BlankRecord(*file);
        k8::PutText(*file, "PID", key);
        k8::PutText(*file, "NAME", "Parent " + std::to_string(i % 977));
        if (!k8::AppendRecord(*file)) return false;
      }
      k8::CloseTableFile(file);
    }
    {
      auto file = k8::OpenTableFile(user, directory + "/CHILD.DBF", k8::kIndexKindNdx,
                                    k8::kOpenModeReadWrite);
      if (!file) return false;
      for (int i = 0; i < kChildren; ++i) {
        std::snprintf(key, sizeof key, "%07d", i);
        k8::BlankRecord(*file);
        k8::PutText(*file, "CID", key);
        // The children of one parent lie far apart in the file.
        std::snprintf(key, sizeof key, "%06lld", static_cast<long long>(i) * 104729 % kParents);
        k8::PutText(*file, "PID", key);
        k8::PutText(*file, "QTY", std::to_string(i % 100));
        if (!k8::AppendRecord(*file)) return false;
      }
      k8::CloseTableFile(file);
    }
    for (const char* index : {"/PAR001.NDX", "/CHI001.NDX", "/CHI002.NDX"}) {
      std::filesystem::remove(directory + index);
    }
    return true;
  }

  // Creates and opens a derived table, once per name.
  K8TABLE Open(const std::string& name, const char* expression) {
    K8TABLE& table = derived[name];
    if (table == 0 && DB_CREATEDERIVEDTABLE(user, "BENCH", name.c_str(), expression) == 1) {
      table = DB_OPENTABLE(user, name.c_str());
    }
    return table;
  }

  std::map<std::string, K8TABLE> derived;
  std::string directory;
  K8USER user = 0;
  bool ok = false;
};

BenchCatalog& Bench() {
  static BenchCatalog bench;
  return bench;
}

void CountRows(benchmark::State& state, int64_t rows) {
  state.counters["rows/s"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}

// Walks every row of the derived table, reading one column of each side.
void WalkJoin(benchmark::State& state, const char* name, const char* expression, int64_t expected) {
  BenchCatalog& bench = Bench();
  if (!bench.ok) return state.SkipWithError("cannot make the tables");
  const K8TABLE table = bench.Open(name, expression);
  if (table == 0) return state.SkipWithError("cannot open the derived table");
  char text[32];
  int64_t rows = 0;
  for (auto _ : state) {
    uint8_t found = 0;
    for (DB_GETFIRSTROW(bench.user, table, &found); found;
         DB_GETNEXTROW(bench.user, table, &found)) {
      DB_GETTEXT(bench.user, table, "NAME", text);
      DB_GETTEXT(bench.user, table, "CID", text);
      ++rows;
    }
  }
  if (rows != static_cast<int64_t>(state.iterations()) * expected) state.SkipWithError("rows lost");
  CountRows(state, rows);
}

// 100,000 parents, each with its 10 children through the foreign key's index.
void BM_ParentsJoinChildrenThroughTheForeignKeyIndex(benchmark::State& state) {
  WalkJoin(state, "PC", "PARENT NJOIN CHILD", kChildren);
}

// 1,000,000 children, each with its parent through the primary-key index.
void BM_ChildrenJoinParentsThroughThePrimaryKey(benchmark::State& state) {
  WalkJoin(state, "CP", "CHILD NJOIN PARENT", kChildren);
}

// The parents whose key starts with "01234" (10 of them) are sought through the primary-key
// index; only their 100 children are visited.
void BM_RestrictedJoinSeeksItsParents(benchmark::State& state) {
  WalkJoin(state, "RJ", "PARENT NJOIN CHILD RESTRICT ( PID ~ ^01234*^ )", 10 * kChildrenPerParent);
}

}  // namespace

BENCHMARK(BM_ParentsJoinChildrenThroughTheForeignKeyIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChildrenJoinParentsThroughThePrimaryKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestrictedJoinSeeksItsParents)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
