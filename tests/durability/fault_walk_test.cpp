// Writes that fail: every operation that writes files is run with its n-th write failing, for
// every n until it runs through. After each run its files hold the state before the call or the
// state after it (byte for byte, never a mix), and a new process opens the catalog and finds
// the table consistent.
#include <functional>

#include "durability_fixture.h"

namespace k8test {
namespace {

struct Operation {
  const char* name;
  bool openTable;  // the table is open in the session before the operation
  // A failed call leaves exactly the old state (row changes and commits); otherwise a failure
  // late in the work may leave the new state (a restructure whose indexes are then built at
  // the next opening).
  bool oldStateOnFailure;
  // Runs in the session on the copy; answers the operation's success.
  std::function<bool(K8USER user, K8TABLE people, const std::string& dir)> run;
  // Runs first in a session of its own, without faults (none when empty): the old state is
  // the files after it.
  std::function<bool(K8USER user, K8TABLE people)> prepare = {};
  // The operation may rewrite its files with the bytes they had (a re-index of sound indexes).
  bool mayChangeNothing = false;
};

bool Position(K8USER user, K8TABLE people, int row) {
  uint8_t found = 0;
  const std::string condition = "(ID = ^" + RowId(row) + "^)";
  return DB_GETFIRSTROWWHERE(user, people, condition.c_str(), &found) == 1 && found;
}

const Operation kOperations[] = {
    {"Add", true, true,
     [](K8USER user, K8TABLE people, const std::string&) {
       return DB_ADDROW(user, people, RowValues(31, "NEW").c_str()) == 1;
     }},
    {"Update", true, true,
     [](K8USER user, K8TABLE people, const std::string&) {
       return Position(user, people, 5) &&
              DB_UPDATEROW(user, people,
                           "NAME = ^NEW^, CITY = ^Zurich^, NOTES = ^a longer memo text that "
                           "needs a block of its own^") == 1;
     }},
    {"Delete", true, true,
     [](K8USER user, K8TABLE people, const std::string&) {
       uint8_t next = 0;
       return Position(user, people, 7) && DB_DELETEROW(user, people, &next) == 1;
     }},
    {"Commit", true, true,
     [](K8USER user, K8TABLE people, const std::string&) {
       if (DB_BEGINWORK(user) != 1) return false;
       // Memo files are not journaled: the transaction changes no memo.
       const bool done =
           DB_UPDATEROWS(user, people, "(CITY = ^Rome^ .OR. CITY = ^Lima^)", "NAME = ^NEW^") == 1 &&
           DB_ADDROW(user, people, "ID = ^R0031^, NAME = ^NEW^, CITY = ^Oslo^") == 1 &&
           DB_COMMITWORK(user) == 1;
       if (!done) DB_ROLLBACKWORK(user);
       return done;
     }},
    {"IndexBuild", false, false,
     [](K8USER user, K8TABLE, const std::string&) {
       if (DB_CREATEINDEX(user, kCatalogName, "People", "BYNAME", "NAME") != 1) return false;
       const K8TABLE people = DB_OPENTABLE(user, "People");
       return people != 0 && DB_CLOSETABLE(user, people) == 1;
     }},
    {"Restructure", false, false,
     [](K8USER user, K8TABLE, const std::string& dir) {
       // The new catalog file is written before the faults begin (RunWithFault).
       return LoadAndOpen(user, dir);
     }},
    {"Pack", true, false,
     [](K8USER user, K8TABLE people, const std::string&) { return DB_PACK(user, people) == 1; },
     [](K8USER user, K8TABLE people) {
       // Rows with memos of their own go, from the start, the middle and the end.
       for (int row : {1, 12, 13, 30}) {
         uint8_t next = 0;
         if (!Position(user, people, row) || DB_DELETEROW(user, people, &next) != 1) return false;
       }
       return true;
     }},
    {"Reindex", true, false,
     [](K8USER user, K8TABLE people, const std::string&) {
       return DB_REINDEX(user, people) == 1;
     },
     {}, true},
};

class FaultWalkTest : public DurabilityTest, public ::testing::WithParamInterface<Operation> {
 protected:
  // Runs the operation on a fresh copy with the n-th write failing (n = -1: none) and answers
  // whether it succeeded; the session is ended afterwards.
  bool RunWithFault(const Operation& op, int n, std::string* dir, int failingWrites = 1,
                    DirectoryBytes* old = nullptr) {
    *dir = FreshCopy();
    if (op.prepare) {
      StartSession(*dir, true);
      EXPECT_TRUE(op.prepare(user_, people_)) << Warnings();
      EndSession();
    }
    if (old != nullptr) *old = ReadDirectory(*dir);
    StartSession(*dir, op.openTable);
    if (std::string(op.name) == "Restructure") {
      DB_UNLOADCATALOG(user_, kCatalogName);
      std::filesystem::remove(*dir + "/DATA.SC");
      EXPECT_TRUE(WriteDataCatalog(user_, *dir, true));
    }
    platform::SetWriteFaultAfter(n, platform::dos::kDiskFull, failingWrites);
    const bool ok = op.run(user_, people_, *dir);
    platform::SetWriteFaultAfter(-1);
    EndSession();
    return ok;
  }
};

TEST_P(FaultWalkTest, EveryFailedWriteLeavesTheOldOrTheNewState) {
  const Operation& op = GetParam();
  std::string dir;
  DirectoryBytes before;
  ASSERT_TRUE(RunWithFault(op, -1, &dir, 1, &before));
  ASSERT_EQ(RunHelper("probe " + dir).exitCode, 0);
  const DirectoryBytes after = ReadDirectory(dir);
  if (std::string(op.name) == "Restructure") {
    // The old state has the new catalog file already (it is written before the faults).
    before["DATA.SC"] = after.at("DATA.SC");
  }
  if (!op.mayChangeNothing) {
    ASSERT_NE(Differences(before, after), "") << "the operation changed nothing";
  }
  int failures = 0;
  for (int n = 0; n < 1000; ++n) {
    const bool ok = RunWithFault(op, n, &dir);
    // A new process opens the catalog (and builds what an opening builds).
    const HelperRun probe = RunHelper("probe " + dir);
    EXPECT_EQ(probe.exitCode, 0) << op.name << ", write " << n << ": "
                                 << probe.output.substr(0, 2000);
    const DirectoryBytes now = ReadDirectory(dir);
    if (ok) {
      EXPECT_EQ(Differences(after, now), "") << op.name << " with write " << n << " failing";
    } else {
      ++failures;
      const std::string fromOld = Differences(before, now);
      if (op.oldStateOnFailure || Differences(after, now) != "") {
        EXPECT_EQ(fromOld, "") << op.name << " failed at write " << n;
      }
    }
    if (ok && now == after) break;
  }
  EXPECT_GT(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultWalkTest, ::testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows added one by one while writes fail now and then: every row whose DB_ADDROW answered 1
// is there afterwards, no other, and the header's count and the index agree with them.
TEST_F(DurabilityTest, EveryAcknowledgedRowStays) {
  const std::string dir = FreshCopy();
  StartSession(dir);
  std::vector<std::string> acknowledged;
  for (int i = 1; i <= kRows; ++i) acknowledged.push_back(RowId(i));
  for (int i = 0; i < 60; ++i) {
    platform::SetWriteFaultAfter(i % 3 == 0 ? -1 : i % 11, platform::dos::kDiskFull, 1);
    const int row = 100 + i;
    if (DB_ADDROW(user_, people_, RowValues(row, "ADDED").c_str()) == 1) {
      acknowledged.push_back(RowId(row));
    }
  }
  platform::SetWriteFaultAfter(-1);
  EndSession();
  ASSERT_GT(acknowledged.size(), kRows + 20u);
  ASSERT_LT(acknowledged.size(), kRows + 60u);
  const HelperRun probe = RunHelper("probe " + dir);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  std::string expected;
  for (const std::string& id : acknowledged) {
    const int i = std::stoi(id.substr(1));
    expected += "\n" + id + "|" + (i <= kRows ? "OLD" : "ADDED") + "|" + kCities[i % 5] +
                "|note " + std::to_string(i) + "|?";
  }
  const std::string summary = probe.output;
  EXPECT_NE(summary.find("rows " + std::to_string(acknowledged.size()) + " "), std::string::npos)
      << summary;
  EXPECT_NE(summary.find(expected), std::string::npos) << summary;
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

// The rows a probe prints after its first line.
std::string RowsOf(const std::string& probeOutput) {
  const size_t end = probeOutput.find('\n');
  if (end == std::string::npos) return std::string();
  std::string rows = probeOutput.substr(end);
  while (!rows.empty() && rows.back() == '\n') rows.pop_back();
  return rows;
}

std::string ProbeRow(int i, const std::string& name) {
  return "\n" + RowId(i) + "|" + name + "|" + kCities[i % 5] + "|note " + std::to_string(i) + "|?";
}

// An import stops at the first row it cannot add and keeps the rows added before it: with the
// n-th write failing, a new process finds the old rows and the first k imported ones, for some
// k, and the table consistent.
TEST_F(DurabilityTest, AFailedImportKeepsTheRowsAddedBeforeIt) {
  constexpr int kImported = 4;
  std::string oldRows;
  for (int i = 1; i <= kRows; ++i) oldRows += ProbeRow(i, "OLD");
  std::vector<std::string> acceptable = {oldRows};
  std::string lines;
  for (int k = 1; k <= kImported; ++k) {
    const int i = kRows + k;
    acceptable.push_back(acceptable.back() + ProbeRow(i, "IMPORTED"));
    lines += RowId(i) + ",IMPORTED," + kCities[i % 5] + ",note " + std::to_string(i) + "\r\n";
  }
  int failures = 0;
  for (int n = 0; n < 1000; ++n) {
    const std::string dir = FreshCopy();
    const std::string file = dir + "/ROWS.TXT";
    std::ofstream(file, std::ios::binary) << lines;
    StartSession(dir);
    platform::SetWriteFaultAfter(n, platform::dos::kDiskFull, 1);
    const bool ok = DB_IMPORTASCIIDELIMITED(user_, people_, ',', file.c_str()) == 1;
    platform::SetWriteFaultAfter(-1);
    EndSession();
    const HelperRun probe = RunHelper("probe " + dir);
    ASSERT_EQ(probe.exitCode, 0) << "write " << n << ": " << probe.output.substr(0, 2000);
    const std::string rows = RowsOf(probe.output);
    const auto found = std::find(acceptable.begin(), acceptable.end(), rows);
    ASSERT_NE(found, acceptable.end()) << "write " << n << ": " << probe.output;
    if (ok) {
      EXPECT_EQ(rows, acceptable.back()) << "write " << n;
      break;
    }
    ++failures;
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

bool HasFileEndingIn(const std::string& dir, const std::string& ending) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      return true;
    }
  }
  return false;
}

// A pack whose packed copies could not all be written back: the session is told, a second pack
// is refused (it would replace the record naming the files still to be completed), and the next
// opening completes the first: the packed table, its record and copies gone.
TEST_F(DurabilityTest, APackThatCouldNotWriteBackIsCompletedAtTheNextOpening) {
  const auto deleteRows = [this] {
    for (int row : {2, 9, 21}) {
      uint8_t next = 0;
      const std::string condition = "(ID = ^" + RowId(row) + "^)";
      uint8_t found = 0;
      ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, people_, condition.c_str(), &found), 1);
      ASSERT_EQ(DB_DELETEROW(user_, people_, &next), 1);
    }
  };
  std::string packed;
  {
    const std::string dir = FreshCopy();
    StartSession(dir);
    deleteRows();
    ASSERT_EQ(DB_PACK(user_, people_), 1) << Warnings();
    EndSession();
    const HelperRun probe = RunHelper("probe " + dir);
    ASSERT_EQ(probe.exitCode, 0) << probe.output;
    packed = probe.output;
  }
  bool leftRecord = false;
  for (int n = 0; n < 300 && !leftRecord; ++n) {
    const std::string dir = FreshCopy();
    StartSession(dir);
    deleteRows();
    platform::SetWriteFaultAfter(n, platform::dos::kDiskFull, 1);
    const bool ok = DB_PACK(user_, people_) == 1;
    platform::SetWriteFaultAfter(-1);
    // Failures before the record leave nothing to complete; the walk goes on past them (and
    // past a write whose failure does not matter) to the writing back.
    leftRecord = !ok && HasFileEndingIn(dir, ".k8p");
    if (!leftRecord) continue;
    Warnings();
    EXPECT_EQ(DB_PACK(user_, people_), 0);
    EXPECT_NE(Warnings().find("it is completed when the catalog is opened next."),
              std::string::npos);
    EndSession();
    const HelperRun probe = RunHelper("probe " + dir);
    EXPECT_EQ(probe.exitCode, 0) << "write " << n << ": " << probe.output;
    EXPECT_EQ(probe.output, packed) << "write " << n;
    EXPECT_FALSE(HasFileEndingIn(dir, ".k8p"));
    EXPECT_FALSE(HasFileEndingIn(dir, "k8Pak001.DBF"));
  }
  EXPECT_TRUE(leftRecord) << "no failed write fell in the writing back";
}

}  // namespace
}  // namespace k8test
