// The address book keeping up with a big catalog: its main window (offscreen) fills the address
// list from ADDRESSES World Wide Web addresses, through the program's own list code, beside the
// engine's own walk of the same rows in the same order with the same calls (the peer). Each is
// run several times; the median times and their ratio (fill over walk) are printed.
//
//   mailbox_fill_bench [--addresses N] [--runs N] [--dir DIR]
//
// DIR (default /dev/shm/k8-mailbox-fill) receives a catalog made as mailbox-init makes it, with
// the sample addresses and N more of World Wide Web plus N/5 of the other types.
#include <unistd.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catalog_schema.h"
#include "engine_api.h"
#include "main_window.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message_queue.h"
#include "platform/qt_bridge.h"
#include "platform/window.h"
#include "program.h"
#include "resource_ids.h"
#include "startup.h"
#include "support/bench_flags.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace platform;

constexpr int kWorldWideWeb = 1;

struct Options {
  int addresses = 10000;
  int runs = 5;
  std::string dir = "/dev/shm/k8-mailbox-fill";
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "mailbox_fill_bench: %s\n", what.c_str());
  std::exit(1);
}

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  k8bench::ReadFlags(argc, argv, [&options](const std::string& flag, const std::string& value) {
    if (flag == "--addresses") options.addresses = std::stoi(value);
    else if (flag == "--runs") options.runs = std::stoi(value);
    else if (flag == "--dir") options.dir = value;
    else return false;
    return true;
  });
  if (options.addresses < 1 || options.runs < 1) Fail("--addresses and --runs must be at least 1");
  return options;
}

// The catalog of mailbox-init with its samples, and the added addresses in one transaction.
// Descriptions are unique, in mixed case and not in record order.
void MakeCatalog(const mailbox::Engine& db, const Options& options) {
  fs::remove_all(options.dir);
  fs::create_directories(options.dir);
  std::string problem;
  K8USER user = db.DB_INIT("FILLSET", K8Init_SingleUser);
  if (!user || !mailbox::CreateMailboxCatalog(db, user, options.dir, &problem)) Fail(problem);
  db.DB_EXIT(user);
  user = db.DB_INIT("FILLSET", K8Init_SingleUser);
  if (mailbox::AddSampleAddresses(db, user, options.dir, &problem) == 0) Fail(problem);
  const K8TABLE list = db.DB_OPENTABLE(user, "List");
  if (!list) Fail("cannot open List");
  const int others = options.addresses / 5;
  db.DB_BEGINWORK(user);
  for (int i = 0; i < options.addresses + others; ++i) {
    const unsigned key = static_cast<unsigned>((static_cast<uint64_t>(i) * 2654435761u) % 1000003u);
    const int type = i < options.addresses ? kWorldWideWeb : 2 + i % 4;
    char values[256];
    std::snprintf(values, sizeof values,
                  "List.DESCRIPTIO = ^%s site %07u^, "
                  "List.ADDRESS = ^http://www.site%07u.example/^, "
                  "List.INTERNET_T = %d, List.NUM_VISITS = %d, List.TYPE_ID = 1",
                  i % 2 ? "Example" : "example", key, key, type, i % 37);
    if (!db.DB_ADDROW(user, list, values)) Fail(std::string("cannot add ") + values);
  }
  if (!db.DB_COMMITWORK(user)) Fail("the addresses were not committed");
  db.DB_CLOSETABLE(user, list);
  db.DB_EXIT(user);
  std::ofstream(options.dir + "/Wisp.ini")
      << "[Applications]\nWeb=/bin/true\nMail=/bin/true\nGopher=/bin/true\nNews=/bin/true\n"
         "FTP=/bin/true\n[Favorite]\nCount=10\n";
}

void Pump() {
  QCoreApplication::processEvents();
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  QCoreApplication::processEvents();
}

int ListCount(HWND main) {
  return static_cast<int>(SendMessage(GetDlgItem(main, mailbox::kAddressList), LB_GETCOUNT, 0, 0));
}

// The peer: the engine's walk of the rows a fill shows, with the calls the fill makes, without
// the list box. Answers the rows seen.
int EngineWalk(const char* expression, const char* order, bool lastToFirst) {
  mailbox::Program& p = mailbox::TheProgram();
  const mailbox::Engine& db = *p.db;
  if (!db.DB_CREATEDERIVEDTABLE(p.user, p.catalogName.c_str(), "Walk", expression))
    Fail("cannot define the walk");
  const K8TABLE table = db.DB_OPENTABLE(p.user, "Walk");
  if (!table) Fail("cannot open the walk");
  if (order != nullptr && !db.DB_SETORDER(p.user, table, order)) Fail("cannot order the walk");
  int rows = 0;
  int16_t found = 0;
  if (lastToFirst) {
    db.DB_GETLASTROW_C(p.user, table, &found);
  } else {
    db.DB_GETFIRSTROW_C(p.user, table, &found);
  }
  while (found) {
    char description[512] = "";
    if (!db.DB_GETTEXT(p.user, table, "Descriptio", description)) Fail("DB_GETTEXT failed");
    ++rows;
    if (lastToFirst) {
      db.DB_GETPREVROW_C(p.user, table, &found);
    } else {
      db.DB_GETNEXTROW_C(p.user, table, &found);
    }
  }
  db.DB_CLOSETABLE(p.user, table);
  db.DB_DROPTABLE(p.user, "Walk");
  return rows;
}

struct Work {
  const char* name;
  std::function<void()> fill;  // through the program's list code
  std::function<int()> walk;   // the engine's own walk
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ApplyApplicationLook();

  std::string problem;
  const mailbox::Engine* db = mailbox::BindEngine(&problem);
  if (db == nullptr) Fail(problem);
  MakeCatalog(*db, options);
  if (chdir(options.dir.c_str()) != 0) Fail("cannot enter " + options.dir);
  if (!mailbox::RegisterMainWindowClass(ProgramInstance())) Fail("cannot register the main window");
  const HWND main = mailbox::StartUp(ProgramInstance());
  if (!main) Fail("the address book did not start");
  Pump();

  const std::string restriction =
      "LIST RESTRICT ( INTERNET_T = " + std::to_string(kWorldWideWeb) + "  )";
  const std::string projected = restriction + " PROJECT ( DESCRIPTIO )";
  const std::vector<Work> works = {
      {"type chosen: the list filled by DB_DATATOLISTBOX",
       [&] { mailbox::ChooseType(main, kWorldWideWeb); },
       [&] { return EngineWalk(projected.c_str(), nullptr, false); }},
      {"alphabetical order", [&] { mailbox::FillInOrder(main, mailbox::kAlphabeticalButton); },
       [&] { return EngineWalk(restriction.c_str(), "DESCRIPTIO", false); }},
      {"reverse alphabetical order",
       [&] { mailbox::FillInOrder(main, mailbox::kReverseAlphaButton); },
       [&] { return EngineWalk(restriction.c_str(), "DESCRIPTIO", true); }},
      {"most frequently visited",
       [&] { mailbox::FillInOrder(main, mailbox::kMostFrequentButton); },
       [&] { return EngineWalk(restriction.c_str(), "NUM_VISITS", true); }},
  };

  std::printf("| Fill (median of %d runs) | addresses | fill s | engine walk s | ratio |\n"
              "|---|---|---|---|---|\n",
              options.runs);
  for (const Work& work : works) {
    std::vector<double> fills, walks;
    for (int run = 0; run < options.runs; ++run) {
      auto start = Clock::now();
      work.fill();
      Pump();
      fills.push_back(Seconds(start));
      const int shown = ListCount(main);
      start = Clock::now();
      const int walked = work.walk();
      walks.push_back(Seconds(start));
      if (shown != walked) {
        Fail(std::string(work.name) + ": the list shows " + std::to_string(shown) +
             " addresses, the walk saw " + std::to_string(walked));
      }
    }
    const double fill = Median(fills);
    const double walk = Median(walks);
    std::printf("| %s | %d | %.4g | %.4g | %.2fx |\n", work.name, ListCount(main), fill, walk,
                fill / walk);
    std::fflush(stdout);
  }
  SendMessage(main, WM_CLOSE, 0, 0);
  Pump();
  return 0;
}
