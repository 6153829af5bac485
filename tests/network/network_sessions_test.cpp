// Network sessions in processes of their own sharing one control directory: registration under
// generated names, row and table locks conflicting and released, the lock-conflict question
// answered Retry and Cancel, and the recovery after a process killed while holding locks.
#include <filesystem>

#include "platform/dosfile.h"

#include "network_fixture.h"

namespace k8test {
namespace {

using Bytes = std::vector<uint8_t>;

// Appends the records back to back in the order given, with no separator, so a comparison with a
// whole control file checks record order and the absence of stray bytes as well as the contents.
Bytes Joined(const std::vector<Bytes>& records) {
  Bytes all;
  for (const Bytes& record : records) all.insert(all.end(), record.begin(), record.end());
  return all;
}

// The line a worker reports when the question names ANN as the holder. Tests using it must start
// the holder as ANN; the one blocked by SAM spells out its own text.
const char* kConflictWithAnn =
    "box [RDBMS] Request for access to the database has been denied. User \"ANN\" is holding a "
    "conflicting lock.||Do you wish to retry?";

TEST_F(NetworkTest, ProcessesRegisterUnderGeneratedNamesAndNumbersAreReused) {
  WorkerProcess* first = Start("CLERK*", {"init", "wait", "exit"});
  ASSERT_EQ(first->ReadUntil("name"), "name CLERK1") << first->Transcript();
  // The worker now stands at its wait step and stays registered, so the second session finds
  // CLERK1 taken and the files can be read without racing an exit.
  first->ReadUntil("waiting");
  WorkerProcess* second = Start("CLERK*", {"init", "wait", "exit"});
  ASSERT_EQ(second->ReadUntil("name"), "name CLERK2") << second->Transcript();
  second->ReadUntil("waiting");
  // Records stand in the order of registration, which here is also the order of the numbers.
  EXPECT_EQ(FileBytes("Users.dat"), Joined({UserRecord("CLERK1", 1), UserRecord("CLERK2", 2)}));
  EXPECT_TRUE(std::filesystem::exists(ControlFile("CLERK1.K8N")));
  EXPECT_TRUE(std::filesystem::exists(ControlFile("CLERK2.K8N")));

  first->Continue();
  EXPECT_EQ(first->Finish(), 0);
  // The ended session's record is cut out, not blanked: CLERK2 moves to the front of the file and
  // keeps its number 2.
  EXPECT_EQ(FileBytes("Users.dat"), UserRecord("CLERK2", 2));
  EXPECT_FALSE(std::filesystem::exists(ControlFile("CLERK1.K8N")));

  // The name and the number of the session that ended are free again.
  WorkerProcess* third = Start("CLERK*", {"init", "wait", "exit"});
  ASSERT_EQ(third->ReadUntil("name"), "name CLERK1") << third->Transcript();
  third->ReadUntil("waiting");
  // The reused number 1 does not bring back the old position. The new CLERK1 record goes behind
  // CLERK2's, so the file reads 2, 1, and a user's place in it says nothing about the number.
  EXPECT_EQ(FileBytes("Users.dat"), Joined({UserRecord("CLERK2", 2), UserRecord("CLERK1", 1)}));
  second->Continue();
  third->Continue();
  EXPECT_EQ(second->Finish(), 0);
  EXPECT_EQ(third->Finish(), 0);
  EXPECT_TRUE(FileBytes("Users.dat").empty());
  EXPECT_TRUE(FileBytes("Locks.dat").empty());
}

TEST_F(NetworkTest, RowLockHeldByAnotherProcessAsksAndCancelDeclines) {
  MakeCounters(3);
  // The row is picked by its key, but locks are recorded by row number: C1 is row 1 of the
  // counters, which is the last value in the lock record expected below.
  WorkerProcess* ann = Start("ANN", {"init", "open", "row:C1", "readlocked:3", "wait", "exit"});
  ASSERT_EQ(ann->ReadUntil("waiting"), "waiting") << ann->Transcript();
  // The table is registered under its data file's full path as table 1 ...
  Bytes table(80, 0);
  const std::string key = database_.file("COUNTERS.DBF");
  // Strictly less than 80, so the copy stays inside the zero-filled path field and at least one
  // zero byte follows the path.
  ASSERT_LT(key.size(), 80u);
  std::copy(key.begin(), key.end(), table.begin());
  // The table number follows the path as two bytes, low byte first: 1, 0 is table 1. One record is
  // therefore 82 bytes.
  table.insert(table.end(), {1, 0});
  EXPECT_EQ(FileBytes("Tables.dat"), table);
  // ... under the open lock 0x11, and row 1 under the update lock, both of user 1.
  EXPECT_EQ(FileBytes("Locks.dat"), Joined({LockRecord(0x11, 0, 1, 1, 0), LockRecord(3, 0, 1, 1, 1)}));

  // The answer has to be set before the row step, because the question comes up inside that step.
  // For the same reason the box line is read ahead of the step's result.
  WorkerProcess* bob =
      Start("BOB", {"init", "open", "answer:cancel", "row:C1", "cancelled", "row:C2", "exit"});
  EXPECT_EQ(bob->ReadUntil("box"), kConflictWithAnn) << bob->Transcript();
  EXPECT_EQ(bob->ReadUntil("row:C1"), "row:C1 0");
  EXPECT_EQ(bob->ReadUntil("cancelled"), "cancelled 1");
  // Another row is free.
  EXPECT_EQ(bob->ReadUntil("row:C2"), "row:C2 1");
  EXPECT_EQ(bob->Finish(), 0);
  // A declined retry reports nothing more.
  for (const std::string& line : bob->lines()) EXPECT_EQ(line.rfind("warning", 0), std::string::npos) << line;

  ann->Continue();
  EXPECT_EQ(ann->Finish(), 0);
  // ANN never closed the table herself, so her exit has to drop both the open lock and the row
  // lock.
  EXPECT_TRUE(FileBytes("Locks.dat").empty());
}

TEST_F(NetworkTest, RetryWaitsUntilTheHolderLetsTheRowGo) {
  MakeCounters(3);
  WorkerProcess* ann = Start("ANN", {"init", "open", "row:C1", "readlocked:3", "wait", "close",
                                     "wait", "exit"});
  ASSERT_EQ(ann->ReadUntil("waiting"), "waiting") << ann->Transcript();
  WorkerProcess* cy = Start("CY", {"init", "open", "answer:retry", "row:C1", "readlocked:3",
                                   "cancelled", "exit"});
  EXPECT_EQ(cy->ReadUntil("box"), kConflictWithAnn) << cy->Transcript();
  // ANN goes on only after CY's question was seen. Were she released earlier, CY could find the
  // row free and never ask, and the retry would go untested.
  ann->Continue();  // closes the table: its locks go
  EXPECT_EQ(ann->ReadUntil("close"), "close 1");
  EXPECT_EQ(cy->ReadUntil("row:C1"), "row:C1 1") << cy->Transcript();
  EXPECT_EQ(cy->ReadUntil("readlocked"), "readlocked:3 1");
  // Zero here against 1 in the Cancel test: a conflict that a retry got past does not count as
  // cancelled.
  EXPECT_EQ(cy->ReadUntil("cancelled"), "cancelled 0");
  EXPECT_EQ(cy->Finish(), 0);
  ann->Continue();
  EXPECT_EQ(ann->Finish(), 0);
}

TEST_F(NetworkTest, TableLockWithLowHalfTwoBlocksTheOpenLock) {
  MakeCounters(1);
  // The step takes the lock in decimal: 18 is 0x12, whose low half is the 2 of the test's name.
  WorkerProcess* ann = Start("ANN", {"init", "open", "locktable:18", "wait", "locktable:0",
                                     "wait", "exit"});
  ASSERT_EQ(ann->ReadUntil("waiting"), "waiting") << ann->Transcript();
  // A single record: the table lock takes the place of the 0x11 that opening put there, rather
  // than standing beside it.
  EXPECT_EQ(FileBytes("Locks.dat"), LockRecord(0x12, 0, 1, 1, 0));

  // Here the opening itself meets the conflict, so the answer comes before the open step.
  WorkerProcess* bob = Start("BOB", {"init", "answer:cancel", "open", "exit"});
  EXPECT_EQ(bob->ReadUntil("box"), kConflictWithAnn) << bob->Transcript();
  EXPECT_EQ(bob->ReadUntil("open"), "open 0");
  EXPECT_EQ(bob->Finish(), 0);

  // Without the table lock, and two users under 0x11 share the table.
  ann->Continue();
  // Waiting for this result makes sure the 0x12 lock is gone before CY starts. CY sets no answer,
  // since no question is expected.
  EXPECT_EQ(ann->ReadUntil("locktable:0"), "locktable:0 1");
  WorkerProcess* cy = Start("CY", {"init", "open", "exit"});
  EXPECT_EQ(cy->ReadUntil("open"), "open 1") << cy->Transcript();
  EXPECT_EQ(cy->Finish(), 0);
  ann->Continue();
  EXPECT_EQ(ann->Finish(), 0);
}

TEST_F(NetworkTest, KilledSessionIsClearedWhenItsNameStartsAgain) {
  MakeCounters(3);
  // No exit step follows the wait: the process is killed there and gets no chance to clean up.
  WorkerProcess* sam = Start("SAM", {"init", "open", "row:C2", "readlocked:3", "wait"});
  ASSERT_EQ(sam->ReadUntil("waiting"), "waiting") << sam->Transcript();
  sam->Kill();
  // The killed session left its registration, its locks and its tag file, which nobody holds.
  EXPECT_EQ(FileBytes("Users.dat"), UserRecord("SAM", 1));
  EXPECT_EQ(FileBytes("Locks.dat"), Joined({LockRecord(0x11, 0, 1, 1, 0), LockRecord(3, 0, 1, 1, 2)}));
  EXPECT_TRUE(std::filesystem::exists(ControlFile("SAM.K8N")));

  // Its lock still stands in the way ...
  WorkerProcess* bob = Start("BOB", {"init", "open", "answer:cancel", "row:C2", "wait", "exit"});
  EXPECT_EQ(bob->ReadUntil("box"),
            "box [RDBMS] Request for access to the database has been denied. User \"SAM\" is "
            "holding a conflicting lock.||Do you wish to retry?")
      << bob->Transcript();
  EXPECT_EQ(bob->ReadUntil("row:C2"), "row:C2 0");
  bob->ReadUntil("waiting");

  // ... until a session under its name starts: that clears the old locks and registration.
  WorkerProcess* again = Start("SAM", {"init", "open", "row:C2", "readlocked:3", "exit"});
  EXPECT_EQ(again->ReadUntil("readlocked"), "readlocked:3 1") << again->Transcript();
  EXPECT_EQ(again->Finish(), 0);
  EXPECT_FALSE(std::filesystem::exists(ControlFile("SAM.K8N")));
  bob->Continue();
  EXPECT_EQ(bob->Finish(), 0);
  EXPECT_TRUE(FileBytes("Users.dat").empty());
  EXPECT_TRUE(FileBytes("Locks.dat").empty());
}

TEST_F(NetworkTest, DeleteUserRemovesAKilledSessionButNotALiveOne) {
  MakeCounters(1);
  WorkerProcess* sam = Start("SAM", {"init", "open", "row:C1", "wait"});
  ASSERT_EQ(sam->ReadUntil("waiting"), "waiting") << sam->Transcript();
  // Started once SAM is registered, so ANN gets number 2, which the final check of the user file
  // relies on. She opens no table and holds no locks.
  WorkerProcess* ann = Start("ANN", {"init", "wait", "exit"});
  ASSERT_EQ(ann->ReadUntil("waiting"), "waiting");
  sam->Kill();

  // The live user comes first and the killed one second, which also shows that a refused deletion
  // does not spoil the next one.
  WorkerProcess* bob = Start("BOB", {"init", "deleteuser:ANN", "deleteuser:SAM", "exit"});
  EXPECT_EQ(bob->ReadUntil("warning"),
            "warning Error in \"DBNet_DeleteUser\" - attempt to delete a user currently on the "
            "network.")
      << bob->Transcript();
  EXPECT_EQ(bob->ReadUntil("deleteuser:ANN"), "deleteuser:ANN 0");
  EXPECT_EQ(bob->ReadUntil("deleteuser:SAM"), "deleteuser:SAM 1");
  EXPECT_EQ(bob->Finish(), 0);
  EXPECT_FALSE(std::filesystem::exists(ControlFile("SAM.K8N")));
  // ANN's record and locks are untouched; SAM's are gone.
  EXPECT_EQ(FileBytes("Users.dat"), UserRecord("ANN", 2));
  // SAM was the only one to open the table, so an empty file means his locks went with his
  // registration.
  EXPECT_TRUE(FileBytes("Locks.dat").empty());
  ann->Continue();
  EXPECT_EQ(ann->Finish(), 0);
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

TEST_F(NetworkTest, CatalogHeldExclusivelyAsksAndNoEndsTheLoad) {
  MakeCounters(1);
  platform::DosHandle exclusive = 0;
  // The test process itself holds the catalog, so the conflict comes from the file's sharing mode
  // and not from a lock record of another session.
  ASSERT_EQ(platform::DosOpen(database_.file("COUNT.SC"), 0x10, &exclusive), 0);
  WorkerProcess* bob = Start("BOB", {"init", "answer:cancel", "open", "answer:retry", "wait",
                                     "open", "exit"});
  EXPECT_EQ(bob->ReadUntil("box"),
            "box [Database Sharing Conflict] Database is being used by another user who has "
            "exclusive access to the database.||Do you wish to retry?")
      << bob->Transcript();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // line begins with this text; whatever follows it is left open.
  EXPECT_EQ(bob->ReadUntil("warning").rfind(
                "warning Database is being used by another user who has exclusive access to the "
                "database.",
                0),
            0u);
  EXPECT_EQ(bob->ReadUntil("open"), "open 0");
  bob->ReadUntil("waiting");
  // Retried until the holder lets go.
  bob->Continue();
  // The handle may be closed only after this second question. Closed sooner, the opening could
  // succeed at once without a retry.
  EXPECT_EQ(bob->ReadUntil("box").rfind("box [Database Sharing Conflict]", 0), 0u);
  platform::DosClose(exclusive);
  EXPECT_EQ(bob->ReadUntil("open"), "open 1") << bob->Transcript();
  EXPECT_EQ(bob->Finish(), 0);
}

TEST_F(NetworkTest, PendingRestructureWaitsForTheOtherUsers) {
  MakeCounters(1);
  // ANN opens while the backup still exists, so her own opening is an ordinary one and she is
  // simply the other user in BOB's way.
  WorkerProcess* ann = Start("ANN", {"init", "open", "wait", "exit"});
  ASSERT_EQ(ann->ReadUntil("waiting"), "waiting") << ann->Transcript();
  // Without the backup the catalog counts as changed: the next opening restructures.
  std::filesystem::remove(database_.file("COUNT.sco"));
  WorkerProcess* bob = Start("BOB", {"init", "answer:cancel", "open", "exit"});
  EXPECT_EQ(bob->ReadUntil("box"),
            "box [Database Sharing Conflict] Database is about to be restructured and is "
            "already in use by another user. A restructure can only take place when a single "
            "user opens the database.||Do you wish to retry?")
      << bob->Transcript();
  EXPECT_EQ(bob->ReadUntil("warning").rfind(
                "warning Database is in use by another user and therefore cannot be restructured.",
                0),
            0u);
  EXPECT_EQ(bob->ReadUntil("open"), "open 0");
  EXPECT_EQ(bob->Finish(), 0);
  ann->Continue();
  EXPECT_EQ(ann->Finish(), 0);
  // Alone, a session may restructure.
  WorkerProcess* cy = Start("CY", {"init", "open", "exit"});
  EXPECT_EQ(cy->ReadUntil("open"), "open 1") << cy->Transcript();
  EXPECT_EQ(cy->Finish(), 0);
  // CY's opening wrote the backup anew, which shows that the restructure ran and the catalog no
  // longer counts as changed.
  EXPECT_TRUE(std::filesystem::exists(database_.file("COUNT.sco")));
}

}  // namespace
}  // namespace k8test
