// Multi-user control under load, with processes of their own (copies of this program):
//  - lock throughput: acquire + release pairs of a table lock per second, with 1, 2, 4 and 8
//    processes, against the bare file work of one control-file holding (open deny-all, read,
//    write, close of a 10-byte file, a refused open waiting as the engine's does) done as often
//    by as many processes;
//  - the counter stress: 8 processes x 1,000 locked read-increment-write updates of 4 shared
//    counter rows, in updates per second, against the same updates made by one single-user
//    session (no locks).
// Every figure is the median of 5 runs; the ratio is network / peer.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "platform/dosfile.h"
#include "platform/msgbox.h"

namespace {

constexpr int kRuns = 5;
// Both the engine's locking loop and the bare file loop run this many times per process, so their
// rates compare equal amounts of work.
constexpr int kLockPairs = 2000;
constexpr int kCounterRows = 4;
// Updates made by each child; the single-user session makes 8 times as many, 8,000, to match the
// total of 8 children.
constexpr int kUpdates = 1000;

using Clock = std::chrono::steady_clock;

// Set at the start of main, before any fork, because RunChildren executes this path to start the
// children.
std::string g_self;

// Ends the whole process with status 1. In a child, that status makes the parent's own check in
// RunChildren fail, so one failed step stops the benchmark.
void Must(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "network_bench: %s failed\n", what);
    std::exit(1);
  }
}

// Child installs this as the message box hook, so a box raised during a run is answered with Retry
// instead of waiting for a user.
int RetryAlways(const platform::MessageBoxCall&) { return platform::IDRETRY; }

// Runs once from the Dirs constructor, before any child starts. The definition has to be written
// to disk, then loaded and opened, before rows can be added; the later sessions load the same
// file.
void MakeCounters(const std::string& database) {
  const K8USER user = DB_INIT("MAKER", K8Init_SingleUser);
  const std::string file = database + "/COUNT.SC";
  const K8CAT catalog = DB_CREATECATALOG(user, "COUNT", file.c_str());
  const K8TDEF table = DB_DEFINETABLE(user, catalog, "Counters", "COUNTERS.DBF", "CNT",
                                      K8Format_dBase3 | K8Format_NDX, nullptr);
  DB_DEFINECOLUMN(user, table, "ID", K8Column_Character, 4, 0, "", 1);
  DB_DEFINECOLUMN(user, table, "COUNT", K8Column_Numeric, 8, 0, "0", 2);
  DB_DEFINEPK(user, table, "ID");
  Must(DB_WRITECATALOG(user, catalog) == 1, "writing the catalog");
  Must(DB_LOADCATALOG(user, "COUNT", file.c_str()) == 1 && DB_OPENCATALOG(user, "COUNT") == 1,
       "opening the catalog");
  const K8TABLE counters = DB_OPENTABLE(user, "Counters");
  for (int i = 1; i <= kCounterRows; ++i) {
    const std::string values = "ID = ^C" + std::to_string(i) + "^, COUNT = 0";
    Must(DB_ADDROW(user, counters, values.c_str()) == 1, "adding a counter");
  }
  DB_EXIT(user);
}

K8TABLE OpenCounters(K8USER user, const std::string& database) {
  const std::string file = database + "/COUNT.SC";
  Must(DB_LOADCATALOG(user, "COUNT", file.c_str()) == 1 && DB_OPENCATALOG(user, "COUNT") == 1,
       "opening the catalog");
  const K8TABLE table = DB_OPENTABLE(user, "Counters");
  Must(table != 0, "opening the table");
  return table;
}

// Walks the counters in turn: i = 0 gives C1, i = 3 gives C4, i = 4 gives C1 again. A child's
// 1,000 updates therefore put 250 on each row, and all children start at C1, so they compete for
// the same rows.
void Increments(K8USER user, K8TABLE table, int updates, bool network) {
  for (int i = 0; i < updates; ++i) {
    std::string reference = "C" + std::to_string(i % kCounterRows + 1);
    // The reference is padded to the 4 characters of the ID key column, so "C1" becomes "C1" and
    // two spaces.
    reference.resize(4, ' ');
    Must(DB_GETROWBYREF(user, table, reference.c_str()) == 1, "positioning");
    // The lock must come before the count is read. Otherwise two processes could both read 5 and
    // both write 6, losing an update.
    if (network) Must(DBNET_READROWLOCKED(user, table, K8Lock_RowUpdate) == 1, "the locked read");
    int32_t count = 0;
    DB_GETINT(user, table, "COUNT", &count);
    const std::string values = "COUNT = " + std::to_string(count + 1);
    Must(DB_UPDATEROW(user, table, values.c_str()) == 1, "the update");
  }
}

// The work of one child process.
int Child(const std::string& kind, const std::string& control, const std::string& database) {
  platform::SetMessageBoxHook(&RetryAlways);
  // The peer does only file work and returns before any engine session is opened.
  if (kind == "peer-locks") {
    const std::string path = control + "/Peer.dat";
    char bytes[10] = {};
    for (int i = 0; i < kLockPairs; ++i) {
      platform::DosHandle handle = 0;
      // Refused opens wait as the engine's holding of a control file does.
      platform::DosError error;
      // The wait starts at 20 microseconds and doubles after each refusal: 20, 40, 80 and so on,
      // held at 20 milliseconds from the tenth doubling. Only a sharing violation is retried;
      // another error leaves the loop and fails the check below.
      long pause = 20'000;
      while ((error = platform::DosOpen(path, 0x12, &handle)) == platform::dos::kSharingViolation) {
        timespec wait{0, pause};
        nanosleep(&wait, nullptr);
        pause = std::min(pause * 2, 20'000'000L);
      }
      Must(error == platform::dos::kOk, "opening the peer file");
      uint32_t done = 0;
      platform::DosRead(handle, bytes, sizeof bytes, &done);
      // The read leaves the position at byte 10. Without going back to the start, each write would
      // lengthen the file instead of replacing its 10 bytes.
      platform::DosSeek(handle, 0, platform::SeekFrom::kBegin, nullptr);
      platform::DosWrite(handle, bytes, sizeof bytes, &done);
      platform::DosClose(handle);
    }
    return 0;
  }
  const K8USER user = DBNET_INIT("B*", control.c_str(), 50);
  Must(user != 0, "DBNET_INIT");
  const K8TABLE table = OpenCounters(user, database);
  if (kind == "locks") {
    for (int i = 0; i < kLockPairs; ++i) {
      Must(DBNET_LOCKTABLE(user, table, 0x31) == 1, "acquiring");
      Must(DBNET_LOCKTABLE(user, table, K8Lock_Release) == 1, "releasing");
    }
  } else {
    Increments(user, table, kUpdates, true);
  }
  DB_EXIT(user);
  return 0;
}

// Seconds for `processes` children of that kind, started together.
double RunChildren(const std::string& kind, int processes, const std::string& control,
                   const std::string& database) {
  // The measured time includes starting the processes, opening their sessions and closing them,
  // and ends when the slowest child has been waited for.
  const auto start = Clock::now();
  std::vector<pid_t> children;
  for (int i = 0; i < processes; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      // Kind, control and database after the program name make argc 4, which is how main
      // recognises a child.
      execl(g_self.c_str(), g_self.c_str(), kind.c_str(), control.c_str(), database.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves without flushing the output buffers copied from
      // the parent, which could print its text twice, and 127 makes the parent's status check
      // fail.
      _exit(127);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    Must(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a child process");
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes a copy, so the caller's order is kept. Five values give index 2, the middle one; the list
// must not be empty.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Owns the temporary directory tree for the whole run and deletes it at the end. The directories
// must exist before MakeCounters and the peer file are written into them.
struct Dirs {
  Dirs() {
    char pattern[] = "/tmp/k8-network-bench-XXXXXX";
    root = mkdtemp(pattern);
    control = root + "/control";
    database = root + "/data";
    std::filesystem::create_directories(control);
    std::filesystem::create_directories(database);
    MakeCounters(database);
    std::FILE* peer = std::fopen((control + "/Peer.dat").c_str(), "wb");
    std::fwrite("0123456789", 1, 10, peer);
    std::fclose(peer);
  }
  ~Dirs() { std::filesystem::remove_all(root); }
  std::string root, control, database;
};

}  // namespace

int main(int argc, char** argv) {
  g_self = std::filesystem::absolute(argv[0]).string();
  // Must come before Dirs is constructed, so that a child uses the parent's directories instead of
  // making its own.
  if (argc == 4) return Child(argv[1], argv[2], argv[3]);
  Dirs dirs;
  std::printf("lock throughput: acquire + release pairs per second (median of %d runs)\n", kRuns);
  std::printf("%-10s %14s %14s %8s\n", "processes", "network", "file peer", "ratio");
  for (int processes : {1, 2, 4, 8}) {
    std::vector<double> network, peer;
    for (int run = 0; run < kRuns; ++run) {
      // Total over all processes: 4 processes make 8,000 pairs, so the rate is that of the group,
      // not of one process.
      const double pairs = static_cast<double>(processes) * kLockPairs;
      network.push_back(pairs / RunChildren("locks", processes, dirs.control, dirs.database));
      peer.push_back(pairs / RunChildren("peer-locks", processes, dirs.control, dirs.database));
    }
    std::printf("%-10d %14.0f %14.0f %8.3f\n", processes, Median(network), Median(peer),
                Median(network) / Median(peer));
  }

  std::vector<double> network, single;
  for (int run = 0; run < kRuns; ++run) {
    // The counters are not reset between runs. Each run adds 2,000 to each row from the children
    // and 2,000 from the single session, so five runs bring a row to 20,000, well within the
    // 8-digit column.
    network.push_back(8.0 * kUpdates / RunChildren("counters", 8, dirs.control, dirs.database));
    // Opening and closing the session are timed here too, as they are for the children.
    const auto start = Clock::now();
    const K8USER user = DB_INIT("SOLO", K8Init_SingleUser);
    const K8TABLE table = OpenCounters(user, dirs.database);
    Increments(user, table, 8 * kUpdates, false);
    DB_EXIT(user);
    single.push_back(8.0 * kUpdates /
                     std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::printf("\ncounter stress: 8 processes x %d locked updates, updates per second\n", kUpdates);
  std::printf("network %.0f, one single-user session %.0f, ratio %.3f\n", Median(network),
              Median(single), Median(network) / Median(single));
  return 0;
}
