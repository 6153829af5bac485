// A process killed inside a commit or a restructure: the helper program runs the work, the test
// kills it (SIGKILL) at a random moment after it announced the work, and a new process then
// opens the catalog and finds the table consistent, holding the old state or the new one.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "durability_fixture.h"

namespace k8test {
namespace {

class CrashTest : public DurabilityTest {
 protected:
  static constexpr int kCrashRows = 2000;

  static void SetUpTestSuite() {
    base_ = new TempDir;
    ASSERT_TRUE(MakeDataDatabase(base_->path(), kCrashRows));
  }

  // The work once to its end: how long it took after its announcement, and the new state.
  std::chrono::microseconds TimeWork(const std::vector<std::string>& arguments,
                                     const std::string& dir, std::string* newState) {
    Child child = StartHelper(arguments);
    EXPECT_TRUE(WaitForLine(child, "writing"));
    const auto start = std::chrono::steady_clock::now();
    const int status = Finish(child);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const HelperRun probe = RunHelper("probe " + dir);
    EXPECT_EQ(probe.exitCode, 0) << probe.output;
    *newState = probe.output;
    return took;
  }

  // Kills the work at random moments, `runs` times, each on a fresh copy. Without
  // `oldStateReachable` every run must end in the new state (the work's catalog is written
  // before it starts, and the next opening does what is left).
  // With `prepareMode` the helper first runs that mode to its end on the database, and every
  // run starts from the result.
  void KillAtRandom(const std::string& mode, const std::vector<std::string>& extra, int runs,
                    bool oldStateReachable = true, const std::string& prepareMode = "") {
    TempDir prepared;
    std::string source = base_->path();
    if (!prepareMode.empty()) {
      std::filesystem::copy(source, prepared.path(), std::filesystem::copy_options::recursive);
      const HelperRun run = RunHelper(prepareMode + " " + prepared.path());
      ASSERT_EQ(run.exitCode, 0) << run.output;
      source = prepared.path();
    }
    std::string oldState;
    {
      const std::string dir = CopyOf(source);
      const HelperRun probe = RunHelper("probe " + dir);
      ASSERT_EQ(probe.exitCode, 0) << probe.output;
      oldState = probe.output;
    }
    std::string newState;
    const std::string timed = CopyOf(source);
    std::vector<std::string> arguments = {mode, timed};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    const std::chrono::microseconds took = TimeWork(arguments, timed, &newState);
    ASSERT_NE(oldState, newState) << oldState.substr(0, 200);
    std::mt19937 random(20270101);
    // Moments over the whole work and a little past it, denser towards its start (the square
    // of a uniform draw): on a loaded machine the timed run can take much longer than the runs
    // that are killed, and the early part (before the journal is complete) is short.
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    const double span = static_cast<double>(took.count() + took.count() / 10);
    const auto moment = [&](std::mt19937& generator) {
      const double u = draw(generator);
      return static_cast<int64_t>(span * u * u);
    };
    int olds = 0;
    int news = 0;
    int placementsCutShort = 0;
    for (int run = 0; run < runs; ++run) {
      const std::string dir = CopyOf(source);
      arguments[1] = dir;
      Child child = StartHelper(arguments);
      ASSERT_TRUE(WaitForLine(child, "writing"));
      std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
      kill(child.pid, SIGKILL);
      Finish(child);
      if (LeftPlacementRecord(dir)) ++placementsCutShort;
      const HelperRun probe = RunHelper("probe " + dir);
      ASSERT_EQ(probe.exitCode, 0) << "run " << run << ": " << probe.output.substr(0, 2000);
      if (probe.output == oldState) {
        ++olds;
      } else {
        ASSERT_TRUE(probe.output == newState)
            << "run " << run << " left neither state: " << probe.output.substr(0, 2000);
        ++news;
      }
      copies_.clear();
    }
    // Both outcomes occur: the kills do fall inside the work.
    if (oldStateReachable) {
      EXPECT_GT(olds, 0);
    }
    EXPECT_GT(news, 0);
    std::cout << mode << ": " << olds << " old, " << news << " new, " << placementsCutShort
              << " killed while putting files in place" << std::endl;
  }

  // Whether a process killed in dir left a placement record (killed between its first rename
  // and the end of the placement).
  static bool LeftPlacementRecord(const std::string& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.path().extension() == ".k8p") return true;
    }
    return false;
  }
};

TEST_F(CrashTest, AKilledCommitLeavesTheOldOrTheNewRows) {
  KillAtRandom("commit", {"NEW"}, 100);
}

// Killed anywhere in the restructure, also after it set the old files aside (k8Old001.DBF ...)
// and before the catalog backup records the new state: the next opening finishes or undoes the
// placement from its record.
// Every third row deleted first; the pack is killed while it copies, packs, rebuilds the
// indexes or writes the packed files back.
TEST_F(CrashTest, AKilledPackLeavesTheOldOrThePackedTable) {
  KillAtRandom("pack", {}, 100, true, "delete-thirds");
}

TEST_F(CrashTest, AKilledRestructureLeavesTheOldOrTheNewTable) {
  KillAtRandom("restructure", {}, 100, false);
}

}  // namespace
}  // namespace k8test
