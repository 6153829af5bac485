// Import of a delimited file of a million rows and export of the same table, each timed against
// the sqlite3 shell's own CSV import and export of the same rows in the same run (a table with
// the same columns and a primary key). Prints the median of several runs and the ratio.
//
//   transfer_bench [rows] [runs]
//
// Without the sqlite3 shell on PATH the bench says so and stops.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "K8DBN200.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The work stands left of the &&, so it runs and is timed even when *ok is already false; a
// failure then stays recorded through later calls that succeed.
double Seconds(const std::function<bool()>& work, bool* ok) {
  const auto start = Clock::now();
  *ok = work() && *ok;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's run order alone. The list must not be empty; with
// an even count the upper middle value is taken, for 4 values the one at index 2.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// ID N 8 (primary key), NAME C 20, CITY C 12, AMOUNT N 10.2, BORN D.
void WriteRows(const std::string& path, int rows) {
  // Binary mode keeps each "\r\n" exactly as written on every platform.
  std::ofstream out(path, std::ios::binary);
  char line[128];
  for (int i = 0; i < rows; ++i) {
    // Scatters the keys so they don't arrive in order: with 1000000 rows, i = 1 gives 7920 and i =
    // 127 gives 5714. They stay distinct, as the primary key needs, while rows is no multiple of
    // the prime 7919. The product passes the 32-bit range, hence long long.
    const int id = static_cast<int>((static_cast<long long>(i) * 7919) % rows) + 1;
    // Row i = 123456 gets amount 23456.56 and date 19560105. Days stop at 28, so the date exists
    // in every month.
    const int n = std::snprintf(line, sizeof line, "%d,Name %d,City %d,%d.%02d,19%02d%02d%02d\r\n",
                                id, i % 977, i % 101, i % 100000, i % 100, i % 100, i % 12 + 1,
                                i % 28 + 1);
    out.write(line, n);
  }
}

bool HasSqlite() { return std::system("sqlite3 -version >/dev/null 2>&1") == 0; }

// The engine: a fresh catalog with the table, the import, the export.
struct EngineRun {
  explicit EngineRun(const std::string& dir) : directory(dir) {
    user = DB_INIT("BENCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
  }
  ~EngineRun() { DB_EXIT(user); }
  bool Make() {
    const std::string catalogFile = directory + "/BENCH.SC";
    const K8CAT catalog = DB_CREATECATALOG(user, "BENCH", catalogFile.c_str());
    const K8TDEF rows = DB_DEFINETABLE(user, catalog, "Rows", "ROWS.DBF", "ROWS",
                                       K8Format_dBase3 | K8Format_NDX, nullptr);
    // Widths must hold what WriteRows makes: 8 digits carry ids up to 99999999, and the largest
    // amount, 99999.99, takes 8 of its 10 places.
    DB_DEFINECOLUMN(user, rows, "ID", K8Column_Numeric, 8, 0, "", 1);
    DB_DEFINECOLUMN(user, rows, "NAME", K8Column_Character, 20, 0, "", 2);
    DB_DEFINECOLUMN(user, rows, "CITY", K8Column_Character, 12, 0, "", 3);
    DB_DEFINECOLUMN(user, rows, "AMOUNT", K8Column_Numeric, 10, 2, "", 4);
    DB_DEFINECOLUMN(user, rows, "BORN", K8Column_Date, 0, 0, "", 5);
    DB_DEFINEPK(user, rows, "ID");
    if (DB_WRITECATALOG(user, catalog) != 1 || DB_LOADCATALOG(user, "BENCH", catalogFile.c_str()) != 1 ||
        DB_OPENCATALOG(user, "BENCH") != 1) {
      return false;
    }
    table = DB_OPENTABLE(user, "Rows");
    return table != 0;
  }
  std::string directory;
  K8USER user = 0;
  K8TABLE table = 0;
};

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (!HasSqlite()) {
    std::printf("transfer_bench: the sqlite3 shell is not installed (apt-get install sqlite3); "
                "skipped\n");
    return 0;
  }
  const fs::path base = fs::temp_directory_path() / "k8-transfer-bench";
  fs::remove_all(base);
  fs::create_directories(base);
  const std::string input = (base / "rows.txt").string();
  // Written once, outside the timed parts, so both sides and all runs read the same bytes.
  WriteRows(input, rows);

  std::vector<double> engineImport, engineExport, sqliteImport, sqliteExport;
  bool ok = true;
  for (int run = 0; run < runs && ok; ++run) {
    const fs::path dir = base / ("run" + std::to_string(run));
    fs::create_directories(dir);
    {
      // The inner block ends the session before sqlite3 is timed and before the run's directory is
      // removed.
      EngineRun engine(dir.string());
      ok = engine.Make();
      const std::string output = (dir / "out.txt").string();
      engineImport.push_back(Seconds(
          [&] { return DB_IMPORTASCIIDELIMITED(engine.user, engine.table, ',', input.c_str()) == 1; },
          &ok));
      engineExport.push_back(Seconds(
          [&] { return DB_EXPORTASCIIDELIMITED(engine.user, engine.table, ',', output.c_str()) == 1; },
          &ok));
    }
    const std::string db = (dir / "rows.db").string();
    const std::string csvOut = (dir / "sqlite-out.csv").string();
    // Creating the table is left untimed, like Make for the engine. Since it exists already,
    // .import takes the first line as data, not as column names.
    ok = ok && Shell("sqlite3 " + db +
                     " 'CREATE TABLE rows (ID INTEGER PRIMARY KEY, NAME TEXT, CITY TEXT, "
                     "AMOUNT REAL, BORN TEXT)'");
    // This time includes starting a shell and the sqlite3 process, while the engine's calls run
    // inside this one.
    sqliteImport.push_back(Seconds(
        [&] { return Shell("sqlite3 " + db + " -cmd '.mode csv' '.import " + input + " rows'"); },
        &ok));
    sqliteExport.push_back(Seconds(
        [&] { return Shell("sqlite3 -csv " + db + " 'SELECT * FROM rows' > " + csvOut); }, &ok));
    fs::remove_all(dir);
  }
  // Comes before the check of ok, so a failed run leaves no files behind either.
  fs::remove_all(base);
  if (!ok) {
    std::printf("transfer_bench: a run failed\n");
    return 1;
  }
  const double ei = Median(engineImport), si = Median(sqliteImport);
  const double ee = Median(engineExport), se = Median(sqliteExport);
  // Ratios are engine time over sqlite3 time: 2.00 means the engine took twice as long.
  std::printf("rows %d, median of %d runs\n", rows, runs);
  std::printf("import  engine %.3f s (%.0f rows/s)  sqlite3 %.3f s  ratio %.2f\n", ei, rows / ei,
              si, ei / si);
  std::printf("export  engine %.3f s (%.0f rows/s)  sqlite3 %.3f s  ratio %.2f\n", ee, rows / ee,
              se, ee / se);
  return 0;
}
