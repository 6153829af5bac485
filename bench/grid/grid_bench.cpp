// The grid control over a table of 1,000,000 rows (K8_BENCH_ROWS to change it), through the
// exported calls as the control makes them:
//   - showing the first page (bind, read 25 rows) of that table and of a table of 1,000 rows:
//     the page's cost should not depend on the table's size;
//   - paging to the end in pages of 100 rows, against a plain DB_GETFIRSTROW / DB_GETNEXTROW
//     walk over the same rows in the same process (target: at most 2x), and against a walk that
//     also reads every column's text and makes each row's reference, as the control does.
// Each time is the median of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "bindings/grid.h"
#include "library_init.h"
#include "platform/window.h"
#include "storage/table_file.h"

namespace {

using namespace k8::bindings::grid_message;
using Clock = std::chrono::steady_clock;

constexpr int kSmallRows = 1000;
constexpr int kFirstPageRows = 25;
constexpr int kPagingBatch = 100;

int RowCount() {
  const char* setting = std::getenv("K8_BENCH_ROWS");
  return setting && std::atoi(setting) > 0 ? std::atoi(setting) : 1000000;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds of fn, median of runs.
double Time(int runs, const std::function<bool()>& fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    if (!fn()) return -1;
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return Median(times);
}

struct Bench {
  std::string directory;
  K8USER user = 0;

  // Rows go straight into the data files; the indexes are built when the catalog opens.
  bool MakeTable(K8CAT catalog, const char* name, const char* file, const char* index) {
    const K8TDEF table =
        DB_DEFINETABLE(user, catalog, name, file, index, K8Format_dBase3 | K8Format_NDX, nullptr);
    DB_DEFINECOLUMN(user, table, "ID", K8Column_Character, 8, 0, "", 1);
    DB_DEFINECOLUMN(user, table, "NAME", K8Column_Character, 20, 0, "", 2);
    DB_DEFINECOLUMN(user, table, "AGE", K8Column_Numeric, 3, 0, "", 3);
    return table != 0 && DB_DEFINEPK(user, table, "ID") == 1;
  }
  bool Fill(const char* file, int rows) {
    auto data =
        k8::OpenTableFile(user, directory + "/" + file, k8::kIndexKindNdx, k8::kOpenModeReadWrite);
    if (!data) return false;
    char text[32];
    for (int i = 0; i < rows; ++i) {
      k8::BlankRecord(*data);
      std::snprintf(text, sizeof text, "%08d", i);
      k8::PutText(*data, "ID", text);
      std::snprintf(text, sizeof text, "Name %07d", (i * 7919) % rows);
      k8::PutText(*data, "NAME", text);
      k8::PutText(*data, "AGE", std::to_string(i % 100));
      if (!k8::AppendRecord(*data)) return false;
    }
    k8::CloseTableFile(data);
    return true;
  }
  bool Make(int rows) {
    directory = (std::filesystem::temp_directory_path() / "k8-grid-bench").string();
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    user = DB_INIT("GRIDBNCH", K8Init_SingleUser);
    DB_ENABLEERRORHANDLING(user, 0);
    const std::string catalogFile = directory + "/GRIDBNCH.SC";
    const K8CAT catalog = DB_CREATECATALOG(user, "GRIDBNCH", catalogFile.c_str());
    if (!MakeTable(catalog, "Big", "BIG.DBF", "BIG") ||
        !MakeTable(catalog, "Small", "SMALL.DBF", "SMALL") || DB_WRITECATALOG(user, catalog) != 1 ||
        DB_LOADCATALOG(user, "GRIDBNCH", catalogFile.c_str()) != 1 ||
        DB_OPENCATALOG(user, "GRIDBNCH") != 1) {
      return false;
    }
    if (!Fill("BIG.DBF", rows) || !Fill("SMALL.DBF", kSmallRows)) return false;
    // The primary key indexes are built again, over the rows, at the next opening.
    DB_CLOSECATALOG(user, "GRIDBNCH");
    std::filesystem::remove(directory + "/BIG001.NDX");
    std::filesystem::remove(directory + "/SMALL001.NDX");
    return DB_OPENCATALOG(user, "GRIDBNCH") == 1;
  }
  ~Bench() {
    if (user) DB_EXIT(user);
    if (std::getenv("K8_BENCH_KEEP")) return;  // leaves the files for a look (k8view)
    std::error_code ec;
    std::filesystem::remove_all(directory, ec);
  }
};

platform::HWND MakeGrid(platform::HWND parent) {
  const platform::HWND grid = platform::CreateWindow(
      k8::bindings::kGridClass, "",
      platform::WS_CHILD | platform::WS_VISIBLE | k8::bindings::kGridTitlesButton, 0, 0, 600, 400,
      parent, 100, 0, nullptr);
  platform::SendMessage(grid, kLayOut, 0, 0);
  return grid;
}

bool FirstPage(K8USER user, K8TABLE table, platform::HWND grid) {
  return platform::SendMessage(grid, kBindTable, 0, platform::MAKELPARAM(user, table)) == 0 &&
         platform::SendMessage(grid, kNextPage, kFirstPageRows, 0) == 0;
}

bool PageToEnd(K8USER user, K8TABLE table, platform::HWND grid, int expected) {
  if (platform::SendMessage(grid, kBindTable, 0, platform::MAKELPARAM(user, table)) != 0) {
    return false;
  }
  int pages = 0;
  while (platform::SendMessage(grid, kAtEnd, 0, 0) == 0) {
    if (platform::SendMessage(grid, kNextPage, kPagingBatch, 0) != 0) return false;
    ++pages;
  }
  // The last read found nothing after a full page, or the page was short.
  return pages * kPagingBatch >= expected;
}

bool PlainWalk(K8USER user, K8TABLE table, int expected, bool withTexts) {
  int rows = 0;
  uint8_t found = 0;
  char text[64];
  char reference[64];
  for (DB_GETFIRSTROW(user, table, &found); found; DB_GETNEXTROW(user, table, &found)) {
    if (withTexts) {
      DB_MAKEROWREF(user, table, reference);
      for (int16_t c = 1; c <= 3; ++c) DB_GETTEXT_POS(user, table, c, text);
    }
    ++rows;
  }
  return rows == expected;
}

}  // namespace

int main() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  k8::InitializeWindowBindings();
  const int rows = RowCount();
  Bench bench;
  std::printf("grid_bench: making a table of %d rows...\n", rows);
  if (!bench.Make(rows)) {
    std::fprintf(stderr, "grid_bench: cannot make the tables\n");
    return 1;
  }
  const K8USER user = bench.user;
  const K8TABLE big = DB_OPENTABLE(user, "Big");
  const K8TABLE small = DB_OPENTABLE(user, "Small");
  const platform::HWND parent = platform::CreateWindow("STATIC", "", platform::WS_OVERLAPPED, 0, 0,
                                                       640, 480, 0, 0, 0, nullptr);
  const platform::HWND grid = MakeGrid(parent);
  if (!big || !small || !grid) {
    std::fprintf(stderr, "grid_bench: cannot open the tables or make the grid\n");
    return 1;
  }
  const int runs = 5;
  const double firstSmall = Time(21, [&] { return FirstPage(user, small, grid); });
  const double firstBig = Time(21, [&] { return FirstPage(user, big, grid); });
  const double plain = Time(runs, [&] { return PlainWalk(user, big, rows, false); });
  const double withTexts = Time(runs, [&] { return PlainWalk(user, big, rows, true); });
  const double paging = Time(runs, [&] { return PageToEnd(user, big, grid, rows); });
  if (firstSmall < 0 || firstBig < 0 || plain < 0 || withTexts < 0 || paging < 0) {
    std::fprintf(stderr, "grid_bench: a run failed\n");
    return 1;
  }
  std::printf("first page (25 rows), table of %d rows:   %10.3f ms\n", kSmallRows,
              firstSmall * 1e3);
  std::printf("first page (25 rows), table of %d rows: %10.3f ms  (%.2fx the small table's)\n",
              rows, firstBig * 1e3, firstBig / firstSmall);
  std::printf("plain walk, DB_GETNEXTROW:               %10.3f s   %12.0f rows/s\n", plain,
              rows / plain);
  std::printf("walk reading texts and references:       %10.3f s   %12.0f rows/s  (%.2fx)\n",
              withTexts, rows / withTexts, withTexts / plain);
  std::printf("paging to the end, pages of %d:         %10.3f s   %12.0f rows/s  (%.2fx)\n",
              kPagingBatch, paging, rows / paging, paging / plain);
  platform::DestroyWindow(parent);
  return 0;
}
