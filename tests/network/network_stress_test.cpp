// Eight processes update shared counter rows, each update a locked read-increment-write; every
// counter ends with exactly its count, and the table walked by either index agrees. Two
// processes adding rows at once lose none.
#include <cstdlib>
#include <set>

#include "network_fixture.h"
#include "python_dbf.h"

namespace k8test {
namespace {

constexpr int kProcesses = 8;
constexpr int kRows = 4;

// Updates per process: 100, or NET_STRESS_UPDATES.
int UpdatesPerProcess() {
  const char* text = std::getenv("NET_STRESS_UPDATES");
  return text ? std::atoi(text) : 100;
}

TEST_F(NetworkTest, EightProcessesIncrementSharedCountersWithoutLosingAnUpdate) {
  MakeCounters(kRows);
  const int updates = UpdatesPerProcess();
  const std::string step = "increment:" + std::to_string(updates) + ":" + std::to_string(kRows);
  std::vector<WorkerProcess*> workers;
  for (int i = 0; i < kProcesses; ++i) {
    workers.push_back(Start("W*", {"init", "open", "answer:retry", step, "exit"}));
  }
  for (WorkerProcess* worker : workers) {
    EXPECT_EQ(worker->ReadUntil(step), step + " " + std::to_string(updates))
        << worker->Transcript();
    EXPECT_EQ(worker->Finish(), 0);
  }
  const int32_t each = kProcesses * updates / kRows;
  int32_t rows = 0;
  const std::map<std::string, int32_t> byKey = Counts("ID", &rows);
  EXPECT_EQ(rows, kRows);
  ASSERT_EQ(byKey.size(), static_cast<size_t>(kRows));
  for (const auto& [id, count] : byKey) EXPECT_EQ(count, each) << id;
  EXPECT_EQ(Counts("NAME"), byKey);
  EXPECT_TRUE(FileBytes("Users.dat").empty());
  EXPECT_TRUE(FileBytes("Locks.dat").empty());

  if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed";
  const std::string script = database_.file("read.py");
  std::ofstream(script) << "import dbf\n"
                           "t = dbf.Table(r'" << database_.file("COUNTERS.DBF") << "')\n"
                           "t.open()\n"
                           "print(sorted((r.id.strip(), int(r.count)) for r in t))\n";
  std::string output;
  ASSERT_TRUE(RunPython(script, &output)) << output;
  std::string expected = "[";
  for (int i = 1; i <= kRows; ++i) {
    expected += (i > 1 ? ", " : "") + std::string("('C") + std::to_string(i) + "', " +
                std::to_string(each) + ")";
  }
  EXPECT_EQ(output, expected + "]\n");
}

// Two processes append at once: each append waits for the record number the other is adding
// and takes the grown file, its indexes and the AutoKey counter again, so no row or index entry
// is lost and no AutoKey value is given out twice.
TEST_F(NetworkTest, TwoProcessesAddingAtOnceLoseNoRowAndNoIndexEntry) {
  MakeCounters(1, true);
  WorkerProcess* a = Start("A", {"init", "open", "answer:retry", "add:A:40", "exit"});
  WorkerProcess* b = Start("B", {"init", "open", "answer:retry", "add:B:40", "exit"});
  EXPECT_EQ(a->ReadUntil("add"), "add:A:40 40") << a->Transcript();
  EXPECT_EQ(b->ReadUntil("add"), "add:B:40 40") << b->Transcript();
  EXPECT_EQ(a->Finish(), 0);
  EXPECT_EQ(b->Finish(), 0);
  int32_t rows = 0;
  const std::map<std::string, int32_t> byKey = Counts("ID", &rows);
  EXPECT_EQ(rows, 81);
  EXPECT_EQ(byKey.size(), 81u);
  EXPECT_EQ(Counts("NAME"), byKey);
  for (const char* id : {"C1", "A1", "A40", "B1", "B40"}) EXPECT_EQ(byKey.count(id), 1u) << id;
  std::set<int32_t> serials;
  for (const auto& [id, serial] : Counts("ID", nullptr, "SERIAL")) serials.insert(serial);
  EXPECT_EQ(serials.size(), 81u);
  EXPECT_EQ(*serials.begin(), 1);
  EXPECT_EQ(*serials.rbegin(), 81);
}

}  // namespace
}  // namespace k8test
