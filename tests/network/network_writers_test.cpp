// Several processes change index keys and add rows of one table at once, with and without
// transactions, while another walks an index: no acknowledged change is lost, every index holds
// exactly the table's rows, and the walker never meets a half-written index. A reader waits for
// a writer's commit. NET_NO_WRITER_LOCK=1 in the environment runs the workers without the
// tables' writer locks, to see these tests fail.
#include <algorithm>
#include <set>

#include "message_box_recorder.h"
#include "network_fixture.h"
#include "python_dbf.h"
#include "worker_notes.h"

namespace k8test {
namespace {

using RowList = std::vector<std::pair<std::string, std::string>>;

constexpr int kRounds = 15;
constexpr int kAdded = 30;

struct Writer {
  const char* user;
  std::string step;
  int acknowledged;  // the count the step must answer
};

std::string AllCounters(int count) {
  std::string ids;
  for (int i = 1; i <= count; ++i) ids += (i > 1 ? "+C" : "C") + std::to_string(i);
  return ids;
}

RowList Sorted(RowList rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

TEST_F(NetworkTest, ProcessesChangingIndexKeysAndAddingRowsAtOnceLoseNothing) {
  MakeCounters(10);
  const std::string rounds = std::to_string(kRounds);
  const std::string added = std::to_string(kAdded);
  const std::vector<Writer> writers = {
      {"R1", "rename:C1+C2:" + rounds, 2 * kRounds},
      {"R2", "rename:C3+C4:" + rounds, 2 * kRounds},
      {"T1", "txrename:C5+C6:" + rounds + ":3", 2 * kRounds},
      {"T2", "txrename:C7+C8:" + rounds + ":4", 2 * kRounds},
      {"A1", "add:A:" + added, kAdded},
      {"B1", "txadd:B:" + added + ":5", kAdded},
  };
  const int total = 10 + 2 * kAdded;
  // C9 and C10 keep their names: a walk of either index must meet them exactly once.
  const std::vector<std::string> walks = {
      "walk:ID:20:" + std::to_string(total) + ":" + AllCounters(10),
      "walk:NAME:20:" + std::to_string(total) + ":C9+C10"};
  std::vector<WorkerProcess*> started;
  for (const Writer& writer : writers) {
    started.push_back(Start(writer.user, {"init", "open", "answer:retry", writer.step, "exit"}));
  }
  std::vector<WorkerProcess*> readers;
  for (const std::string& walk : walks) {
    readers.push_back(Start("READ*", {"init", "open", "answer:retry", walk, "exit"}));
  }
  for (size_t i = 0; i < writers.size(); ++i) {
    EXPECT_EQ(started[i]->ReadUntil(writers[i].step),
              writers[i].step + " " + std::to_string(writers[i].acknowledged))
        << started[i]->Transcript();
  }
  for (size_t i = 0; i < walks.size(); ++i) {
    const std::string walked = readers[i]->ReadUntil("walks ");
    EXPECT_EQ(readers[i]->ReadUntil(walks[i]), walks[i] + " 0") << walked;
  }
  for (const auto& worker : workers_) EXPECT_EQ(worker->Finish(), 0);

  // Every acknowledged change, nothing else: the last name of each renamed row, every added row.
  RowList expected;
  for (int i = 1; i <= 10; ++i) {
    const std::string id = "C" + std::to_string(i);
    expected.emplace_back(id, i <= 8 ? id + "-" + rounds : "N" + std::to_string(i));
  }
  for (const char* prefix : {"A", "B"}) {
    for (int i = 1; i <= kAdded; ++i) {
      const std::string id = prefix + std::to_string(i);
      expected.emplace_back(id, id);
    }
  }
  std::sort(expected.begin(), expected.end());
  const RowList scan = RowsWalked(nullptr);
  EXPECT_EQ(Sorted(scan), expected);
  for (const char* order : {"ID", "NAME"}) {
    const RowList walkedRows = RowsWalked(order);
    EXPECT_EQ(Sorted(walkedRows), expected) << order;
    const bool byName = std::string(order) == "NAME";
    EXPECT_TRUE(std::is_sorted(walkedRows.begin(), walkedRows.end(),
                               [byName](const auto& a, const auto& b) {
                                 return byName ? a.second < b.second : a.first < b.first;
                               }))
        << order;
  }
  EXPECT_TRUE(FileBytes("Locks.dat").empty());

  if (!PythonDbfAvailable()) GTEST_SKIP() << "python3-dbf is not installed";
  const std::string script = database_.file("read.py");
  std::ofstream(script) << "import dbf\n"
                           "t = dbf.Table(r'" << database_.file("COUNTERS.DBF") << "')\n"
                           "t.open()\n"
                           "print(len(t))\n"
                           "for r in sorted((r.id.strip(), r.name.strip()) for r in t):\n"
                           "    print(r[0], r[1])\n";
  std::string output;
  ASSERT_TRUE(RunPython(script, &output)) << output;
  std::string lines = std::to_string(total) + "\n";
  for (const auto& [id, name] : expected) lines += id + " " + name + "\n";
  EXPECT_EQ(output, lines);
}

// A writer holds the table from its first change until its transaction ends: a reader's step
// meets the lock-conflict question meanwhile (Cancel fails the walk, nothing reported), and
// after the commit it walks the committed rows.
TEST_F(NetworkTest, ReaderMeetsTheQuestionWhileAWriterHoldsTheTableAndReadsTheCommitAfter) {
  MakeCounters(3);
  WorkerProcess* writer = Start("W", {"init", "open", "answer:retry", "wait", "begin",
                                      "rename:C2:1", "wait", "commit", "exit"});
  WorkerProcess* reader =
      Start("R", {"init", "open", "answer:cancel", "wait", "walk:NAME:1:3:C1+C2+C3", "cancelled",
                  "wait", "answer:retry", "walk:NAME:1:3:C1+C2+C3", "exit"});
  ASSERT_EQ(writer->ReadUntil("waiting"), "waiting") << writer->Transcript();
  ASSERT_EQ(reader->ReadUntil("waiting"), "waiting") << reader->Transcript();
  writer->Continue();
  ASSERT_EQ(writer->ReadUntil("rename"), "rename:C2:1 1") << writer->Transcript();
  ASSERT_EQ(writer->ReadUntil("waiting"), "waiting") << writer->Transcript();
  reader->Continue();
  // Setting the order positions the index: the first read step of the walk.
  EXPECT_EQ(reader->ReadUntil("walks"), "walks 0 bad 1 setting the order failed")
      << reader->Transcript();
  const std::vector<std::string>& lines = reader->lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "box [RDBMS] Request for access to the database has been denied. Another "
                      "user is holding a conflicting lock.||Do you wish to retry?"),
            lines.end())
      << reader->Transcript();
  EXPECT_EQ(reader->ReadUntil("cancelled"), "cancelled 1") << reader->Transcript();
  ASSERT_EQ(reader->ReadUntil("waiting"), "waiting") << reader->Transcript();
  writer->Continue();
  EXPECT_EQ(writer->ReadUntil("commit"), "commit 1") << writer->Transcript();
  reader->Continue();
  EXPECT_EQ(reader->ReadUntil("walks"), "walks 1 bad 0 ") << reader->Transcript();
  EXPECT_EQ(writer->Finish(), 0);
  EXPECT_EQ(reader->Finish(), 0);
  EXPECT_EQ(Sorted(RowsWalked("NAME")), (RowList{{"C1", "N1"}, {"C2", "C2-1"}, {"C3", "N3"}}));
}

// Two processes give two rows the same new primary key at once: the second one's key check waits
// for the first one's commit and then refuses, so the table never holds the key twice.
TEST_F(NetworkTest, TwoProcessesGivingRowsTheSameNewKeyLeaveItUnique) {
  MakeCounters(3);
  WorkerProcess* first =
      Start("A", {"init", "open", "begin", "setid:C1:X1", "wait", "commit", "exit"});
  ASSERT_EQ(first->ReadUntil("waiting"), "waiting") << first->Transcript();
  WorkerProcess* second = Start("B", {"init", "open", "answer:retry", "setid:C2:X1", "exit"});
  // The second one has met the first one's lock on the table: its change is under way.
  ASSERT_EQ(second->ReadUntil("box ").rfind("box [RDBMS] Request for access", 0), 0u)
      << second->Transcript();
  first->Continue();
  EXPECT_EQ(first->ReadUntil("commit"), "commit 1") << first->Transcript();
  EXPECT_EQ(second->ReadUntil("setid"), "setid:C2:X1 0") << second->Transcript();
  EXPECT_EQ(first->Finish(), 0);
  EXPECT_EQ(second->Finish(), 0);
  const RowList expected = {{"C2", "N2"}, {"C3", "N3"}, {"X1", "N1"}};
  EXPECT_EQ(Sorted(RowsWalked("ID")), expected);
  EXPECT_EQ(Sorted(RowsWalked("NAME")), expected);
}

// Two processes add rows with memo texts at once, by DB_ADDROW and through the row buffer: each
// memo takes blocks no other row has, so every row reads back its own text.
TEST_F(NetworkTest, TwoProcessesAddingMemoTextsAtOnceKeepEveryText) {
  constexpr int kEach = 150;
  MakeCounters(0, false, true);
  const std::string count = std::to_string(kEach);
  WorkerProcess* first =
      Start("A", {"init", "open", "answer:retry", "wait", "notes:A:" + count, "exit"});
  WorkerProcess* second =
      Start("B", {"init", "open", "answer:retry", "wait", "notes:B:" + count, "exit"});
  // Both start adding at the same moment.
  ASSERT_EQ(first->ReadUntil("waiting"), "waiting") << first->Transcript();
  ASSERT_EQ(second->ReadUntil("waiting"), "waiting") << second->Transcript();
  first->Continue();
  second->Continue();
  EXPECT_EQ(first->ReadUntil("notes"), "notes:A:" + count + " " + count) << first->Transcript();
  EXPECT_EQ(second->ReadUntil("notes"), "notes:B:" + count + " " + count) << second->Transcript();
  EXPECT_EQ(first->Finish(), 0);
  EXPECT_EQ(second->Finish(), 0);

  const K8USER user = DB_INIT("READER", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  const std::string file = database_.file("COUNT.SC");
  ASSERT_EQ(DB_LOADCATALOG(user, "COUNT", file.c_str()), 1);
  ASSERT_EQ(DB_OPENCATALOG(user, "COUNT"), 1);
  const K8TABLE table = DB_OPENTABLE(user, "Counters");
  ASSERT_NE(table, 0);
  int rows = 0;
  uint8_t found = 0;
  DB_GETFIRSTROW(user, table, &found);
  for (; found; DB_GETNEXTROW(user, table, &found)) {
    ++rows;
    char id[8] = {};
    ASSERT_EQ(DB_GETTEXT(user, table, "ID", id), 1);
    uint16_t length = 0;
    ASSERT_EQ(DB_GETTEXTLENGTH(user, table, "NOTES", &length), 1);
    std::string notes(length + 1u, '\0');
    ASSERT_EQ(DB_GETTEXT(user, table, "NOTES", notes.data()), 1);
    notes.resize(length);
    EXPECT_EQ(notes, NotesOf(Trimmed(id))) << Trimmed(id);
  }
  DB_EXIT(user);
  EXPECT_EQ(rows, 2 * kEach);
}

}  // namespace
}  // namespace k8test
