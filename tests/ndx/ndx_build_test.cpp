// Building an index from a table: answers of CreateIndex, the sort and its work file, the wait
// notifications, progress, region locking, deleted records, re-indexing, packing, and opening a
// table's index list.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/engine_state.h"
#include "frame/notify.h"
#include "ndx_fixture.h"
#include "platform/window.h"
#include "storage/index_files.h"
#include "storage/ndx_index.h"
#include "storage/storage_state.h"

namespace {

using k8::NdxIndex;
namespace move_code = k8::move_code;

// One wait message as the window received it. The defaulted equality lets a test compare a whole
// message, number and text together, in one EXPECT_EQ.
struct Notification {
  platform::UINT msg;
  std::string text;
  bool operator==(const Notification&) const = default;
};

// Global because a window procedure is a plain function that cannot carry the fixture; SetUp
// empties it so that no test sees another's messages.
std::vector<Notification> g_notifications;

// Keeps the messages from kNotifyBeginWait to kNotifyEndWait, a range the tests rely on to include
// keep-alive and progress, and leaves the rest to the default procedure. An lParam of 0 or -1 is
// recorded as empty text; any other value is read as a pointer to a C string and copied, so the
// record does not depend on the sender's buffer.
platform::LRESULT RecordingProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
  if (msg >= k8::kNotifyBeginWait && msg <= k8::kNotifyEndWait) {
    g_notifications.push_back({msg, lParam == -1 || lParam == 0
                                        ? std::string()
                                        : std::string(reinterpret_cast<const char*>(lParam))});
    return 0;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

// One progress call together with the engine state at that moment, which could not be read back
// once the build has returned.
struct ProgressEvent {
  k8::ProgressStage stage;
  int16_t code;
  int32_t value;
  bool regionLocking;
  // Filled for kStart events only; empty on other stages whatever the directory holds.
  std::vector<std::string> workFiles;
};

std::vector<ProgressEvent> g_progress;
std::string g_directory;

// Names in directory that end in ".CPx", in no particular order. A directory that cannot be opened
// gives an empty list, the same answer as one without work files.
std::vector<std::string> WorkFiles(const std::string& directory) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      // The length test must come first: for "." the size is 1, and 1 - 4 wraps to a huge unsigned
      // position at which substr would throw.
      if (name.size() > 4 && name.substr(name.size() - 4) == ".CPx") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// Matches the progress hook's signature, so it reaches the test only through globals. The
// directory is listed at kStart alone, which spares a directory scan for every record and entry.
void RecordProgress(k8::ProgressStage stage, int16_t code, int32_t value) {
  g_progress.push_back(
      {stage, code, value, k8::Engine().regionLocking,
       stage == k8::ProgressStage::kStart ? WorkFiles(g_directory) : std::vector<std::string>()});
}

class NdxBuildTest : public k8test::NdxTest {
 protected:
  void SetUp() override {
    NdxTest::SetUp();
    g_notifications.clear();
    g_progress.clear();
    g_directory = dir_.path();
  }
  // The progress hook lives in the shared storage state and would go on recording in later tests
  // if it were not reset here.
  void TearDown() override {
    k8::Storage().progress = nullptr;
    if (window_ != 0) platform::DestroyWindow(window_);
    NdxTest::TearDown();
  }
  // Call this before the build whose messages are wanted. A failed ASSERT leaves only this helper,
  // not the calling test.
  void RecordNotifications() {
    platform::WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "NdxNotifyRecorder";
    platform::RegisterClass(wc);
    window_ = platform::CreateWindow("NdxNotifyRecorder", "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    ASSERT_NE(window_, 0);
    ASSERT_EQ(DB_SETNOTIFYWINDOW(user_, window_), 1);
  }
  // Table PEOPLE: NAME C(12), AGE N(4,0).
  std::unique_ptr<k8::DbfTable> People(int count) {
    auto table = MakeTable("PEOPLE", {{"NAME", 'C', 12, 0}, {"AGE", 'N', 4, 0}});
    for (int i = 1; i <= count; ++i) {
      // Spreads keys out of record order: row 1 gets number 17, row 6 gets 102 % 97 = 5. Since 17
      // and 97 share no factor, names are distinct up to 96 rows and repeat beyond that. Ages run
      // from -40 to 49, so negative keys occur too: row 1 gives 31 - 40 = -9.
      Append(*table,
             {k8test::NumberedKey("P", (i * 17) % 97, 12), std::to_string((i * 31) % 90 - 40)});
    }
    return table;
  }
  // Record numbers in index order. Move answers 0 when there is no further record, so an empty
  // index gives an empty list.
  std::vector<int32_t> Walk(NdxIndex& index) {
    std::vector<int32_t> records;
    for (int32_t r = index.Move(move_code::kFirst); r != 0; r = index.Move(move_code::kNext)) {
      records.push_back(r);
    }
    return records;
  }

  platform::HWND window_ = 0;
};

// Refused attempts take no slot: after the -1 and the 0, the first valid index still gets slot 1.
// Each successful build also becomes the controlling index, hence order number 2 at the end.
TEST_F(NdxBuildTest, AnswersTheSlotZeroForNoValidTermAndMinusOneForNoExpression) {
  auto table = People(3);
  EXPECT_EQ(k8::CreateIndex(*table, Path("BYNAME"), ""), -1);
  EXPECT_EQ(k8::CreateIndex(*table, Path("NONE"), "NOSUCH"), 0);
  EXPECT_EQ(k8test::ReadBytes(Path("NONE.NDX")).size(), 0u);
  EXPECT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  EXPECT_EQ(k8::CreateIndex(*table, Path("BYAGE"), "AGE"), 2);
  EXPECT_EQ(table->orderNumber(), 2);
  EXPECT_EQ(table->controllingIndex(), table->IndexAt(2));
}

TEST_F(NdxBuildTest, KeyTooLongForANodeIsRefused) {
  auto table = MakeTable("WIDE", {{"A", 'C', 255, 0}, {"B", 'C', 255, 0}});
  Append(*table, {"a", "b"});
  // 510 key bytes: no entry fits a 512-byte node.
  EXPECT_EQ(k8::CreateIndex(*table, Path("WIDE"), "A+B"), 0);
  // A single 255-byte field is accepted, and gets slot 1 because the refused build before it left
  // nothing attached.
  EXPECT_EQ(k8::CreateIndex(*table, Path("WIDEA"), "A"), 1);
}

TEST_F(NdxBuildTest, SpacesLeaveTheFileNameOfTheIndex) {
  auto table = People(3);
  EXPECT_EQ(k8::CreateIndex(*table, Path(" BY NAME "), "NAME"), 1);
  // Two 512-byte blocks: the header and the one node that holds all three keys.
  EXPECT_EQ(k8test::ReadBytes(Path("BYNAME.NDX")).size(), 1024u);
  EXPECT_EQ(dynamic_cast<NdxIndex*>(table->IndexAt(1))->alias(), "BYNAME");
}

TEST_F(NdxBuildTest, DeletedRecordsAreIndexedToo) {
  auto table = People(5);
  table->GoTo(2);
  table->DeleteRecord();
  table->GoTo(4);
  table->DeleteRecord();
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  EXPECT_EQ(Walk(*dynamic_cast<NdxIndex*>(table->IndexAt(1))).size(), 5u);
  // The build has to reach deleted records without leaving this shared setting switched on for its
  // caller.
  EXPECT_FALSE(k8::Storage().showDeleted);
}

TEST_F(NdxBuildTest, NegativeNumbersAreOrderedByValue) {
  auto table = MakeTable("AMOUNTS", {{"AMOUNT", 'N', 7, 2}});
  for (const char* text : {"3.00", "-5.00", "-10.00", "0.00", "-0.50", "12.25", "-0.00"}) {
    Append(*table, {text});
  }
  ASSERT_EQ(k8::CreateIndex(*table, Path("AMOUNT"), "AMOUNT"), 1);
  // Reads as -10.00, -5.00, -0.50, -0.00, 0.00, 3.00, 12.25. Record 7 (-0.00) comes before record
  // 4 (0.00), so the two zeros are not treated as equal keys; a tie would have put the lower
  // record first.
  EXPECT_EQ(Walk(*dynamic_cast<NdxIndex*>(table->IndexAt(1))),
            (std::vector<int32_t>{3, 2, 5, 7, 4, 1, 6}));
  EXPECT_EQ(k8test::WalkImage(k8test::NdxImage::Read(Path("AMOUNT.NDX"))).problem, "");
}

TEST_F(NdxBuildTest, BuildOutsideAWaitBeginsAndEndsIt) {
  RecordNotifications();
  auto table = People(40);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  // Guards front() and back() below, which are undefined on an empty vector.
  ASSERT_GE(g_notifications.size(), 2u);
  EXPECT_EQ(g_notifications.front(), (Notification{k8::kNotifyBeginWait, "Building index..."}));
  EXPECT_EQ(g_notifications.back(), (Notification{k8::kNotifyEndWait, ""}));
  size_t keepAlives = 0;
  for (size_t i = 1; i + 1 < g_notifications.size(); ++i) {
    EXPECT_EQ(g_notifications[i].msg, k8::kNotifyKeepAlive);
    keepAlives += g_notifications[i].msg == k8::kNotifyKeepAlive;
  }
  // One per record read, one per node written (40 keys of 12 bytes, 25 per node: 2 leaves and
  // a root).
  EXPECT_EQ(keepAlives, 40u + 3u);
  EXPECT_FALSE(k8::FindSession(user_)->waitShown);
}

// The counterpart of the test above: a build that finds a wait already shown must neither begin a
// second one nor end the caller's.
TEST_F(NdxBuildTest, BuildInsideAWaitOnlyChangesItsText) {
  RecordNotifications();
  auto table = People(5);
  k8::Session* session = k8::FindSession(user_);
  k8::BeginWait(*session, "Opening Catalog...");
  // Drops the messages of BeginWait itself, so that the first one left comes from the build.
  g_notifications.clear();
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  ASSERT_FALSE(g_notifications.empty());
  EXPECT_EQ(g_notifications.front(), (Notification{k8::kNotifyProgress, "Building index..."}));
  for (size_t i = 1; i < g_notifications.size(); ++i) {
    EXPECT_EQ(g_notifications[i].msg, k8::kNotifyKeepAlive);
  }
  // Still shown after the build; ending it is left to whoever began it, here the next line.
  EXPECT_TRUE(session->waitShown);
  k8::EndWait(*session);
}

TEST_F(NdxBuildTest, ProgressReadsThenBuildsWithRegionLockingOff) {
  k8::Storage().progress = RecordProgress;
  auto table = People(30);
  ASSERT_TRUE(k8::Engine().regionLocking);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  EXPECT_TRUE(k8::Engine().regionLocking);
  ASSERT_FALSE(g_progress.empty());
  EXPECT_EQ(g_progress.front().stage, k8::ProgressStage::kStart);
  EXPECT_EQ(g_progress.front().code, 1);
  EXPECT_EQ(g_progress.front().value, 30);
  std::vector<int32_t> scanned;
  size_t buildStart = 0;
  for (size_t i = 0; i < g_progress.size(); ++i) {
    const ProgressEvent& e = g_progress[i];
    // Code 1 marks the reading of the records, code 2 the writing of the tree.
    if (e.stage == k8::ProgressStage::kStep && e.code == 1) scanned.push_back(e.value);
    if (e.stage == k8::ProgressStage::kStart && e.code == 2) buildStart = i;
    // The first and last events are left out, so the test does not fix the locking state at the
    // very edges of the build, only between them.
    if (i > 0 && i + 1 < g_progress.size()) {
      EXPECT_FALSE(e.regionLocking) << i;
    }
  }
  std::vector<int32_t> records;
  for (int32_t r = 1; r <= 30; ++r) records.push_back(r);
  EXPECT_EQ(scanned, records);
  // Zero would mean that no build phase was seen, and would make the index buildStart - 1 wrap
  // around.
  ASSERT_GT(buildStart, 0u);
  EXPECT_EQ(g_progress[buildStart - 1].stage, k8::ProgressStage::kEnd);
  // Every entry written reports its count: 30 leaf entries and 2 above.
  size_t built = 0;
  for (size_t i = buildStart + 1; i < g_progress.size(); ++i) {
    built += g_progress[i].stage == k8::ProgressStage::kStep && g_progress[i].code == 2;
  }
  // With 25 keys to a node, 30 keys need two leaves, and the root holds one entry for each: 30 +
  // 2.
  EXPECT_EQ(built, 32u);
  EXPECT_EQ(g_progress.back().stage, k8::ProgressStage::kEnd);
  EXPECT_EQ(g_progress.back().code, 2);
}

TEST_F(NdxBuildTest, SortSpillsRunsToAWorkFileAndMergesThemToTheSameFile) {
  k8::Storage().progress = RecordProgress;
  auto table = People(2000);
  ASSERT_EQ(k8::CreateIndex(*table, Path("INMEMORY"), "NAME"), 1);
  // Work files are listed only at kStart, so this covers the beginnings of both phases. None may
  // exist while the sort fits in memory.
  for (const ProgressEvent& e : g_progress) EXPECT_TRUE(e.workFiles.empty());
  g_progress.clear();
  k8::IndexBuildOptions small;
  small.sortMemory = 4096;  // about 200 entries a run
  ASSERT_EQ(k8::CreateIndex(*table, Path("SPILLED"), "NAME", small), 2);
  // While the tree was written the work file existed, named by the unique-name rule.
  bool seen = false;
  for (const ProgressEvent& e : g_progress) {
    if (e.stage == k8::ProgressStage::kStart && e.code == 2) {
      ASSERT_EQ(e.workFiles.size(), 1u);
      // Eight characters of name plus the four of ".CPx".
      EXPECT_EQ(e.workFiles[0].size(), 12u);
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
  // The work file must be gone once the build has returned.
  EXPECT_TRUE(WorkFiles(dir_.path()).empty());
  k8test::Bytes inMemory = k8test::ReadBytes(Path("INMEMORY.NDX"));
  k8test::Bytes spilled = k8test::ReadBytes(Path("SPILLED.NDX"));
  // The 2000 rows share 97 names, so equal bytes also require that the merge breaks ties between
  // equal keys exactly as the in-memory sort does.
  EXPECT_EQ(inMemory, spilled);
  EXPECT_EQ(k8test::WalkImage(k8test::NdxImage::Read(Path("SPILLED.NDX"))).problem, "");
}

TEST_F(NdxBuildTest, SortDeliversKeyThenRecordOrderInEveryMode) {
  // The large limit holds all seven entries in memory; 64 bytes forces runs out to the work file.
  for (size_t memory : {size_t{1} << 20, size_t{64}}) {
    k8::KeySort sort(3, k8::SortOrder::kAscending, k8::SortKeyKind::kText, dir_.path() + "/",
                     memory);
    const char* keys[] = {"BBB", "AAA", "BBB", "CCC", "AAA", "ABC", "BBB"};
    // Records are numbered downwards, 100 to 94, so that ties show: "AAA" is added as 99 and then
    // 96, and must come out as 96, 99. A sort that merely kept the order of adding would fail.
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(sort.Add(100 - i, keys[i]));
    ASSERT_TRUE(sort.Finish());
    EXPECT_EQ(sort.spilledRuns() > 0, memory < 1024);
    std::vector<std::pair<std::string, int32_t>> out;
    int32_t record = 0;
    std::string_view key;
    while (sort.Next(&record, &key)) out.push_back({std::string(key), record});
    std::vector<std::pair<std::string, int32_t>> expected = {
        {"AAA", 96}, {"AAA", 99}, {"ABC", 95}, {"BBB", 94}, {"BBB", 98}, {"BBB", 100}, {"CCC", 97}};
    EXPECT_EQ(out, expected);
    // Taken before Destroy; it is empty when nothing was spilled, and then there is no file to
    // check.
    std::string work = sort.workFileName();
    sort.Destroy();
    if (!work.empty()) {
      EXPECT_TRUE(k8test::ReadBytes(work).empty());
    }
  }
  // Keys run downwards from "ZZZ", so sorting by key would reverse them. Records 0 to 8 in
  // sequence show that kUnsorted keeps the order of adding even with little memory.
  k8::KeySort unsorted(3, k8::SortOrder::kUnsorted, k8::SortKeyKind::kText, dir_.path() + "/", 64);
  for (int i = 0; i < 9; ++i)
    ASSERT_TRUE(unsorted.Add(i, std::string(3, static_cast<char>('Z' - i))));
  ASSERT_TRUE(unsorted.Finish());
  int32_t record = 0;
  std::string_view key;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(unsorted.Next(&record, &key));
    EXPECT_EQ(record, i);
  }
  EXPECT_FALSE(unsorted.Next(&record, &key));
}

TEST_F(NdxBuildTest, ReindexRebuildsEveryIndexAndKeepsTheControllingOne) {
  auto table = People(60);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYAGE"), "AGE"), 2);
  k8test::Bytes byName = k8test::ReadBytes(Path("BYNAME.NDX"));
  k8test::Bytes byAge = k8test::ReadBytes(Path("BYAGE.NDX"));
  // The index created last would otherwise control; choosing slot 1 makes the check after Reindex
  // tell a kept choice from the default one.
  table->MakeControlling(1);
  // Appends make both files differ from a fresh build.
  for (int i = 0; i < 30; ++i) Append(*table, {k8test::NumberedKey("Q", i, 12), std::to_string(i)});
  ASSERT_NE(k8test::ReadBytes(Path("BYNAME.NDX")), byName);
  ASSERT_TRUE(k8::Reindex(*table));
  EXPECT_EQ(table->orderNumber(), 1);
  EXPECT_EQ(dynamic_cast<NdxIndex*>(table->IndexAt(1))->keyExpression(), "NAME");
  EXPECT_EQ(dynamic_cast<NdxIndex*>(table->IndexAt(2))->keyExpression(), "AGE");
  k8::CloseTableFile(table);
  // A fresh build over the same records.
  auto fresh = OpenTable("PEOPLE");
  // Reopening the table attached no index, so this one gets slot 1. It covers all 90 records, the
  // 60 first ones and the 30 appended.
  ASSERT_EQ(k8::CreateIndex(*fresh, Path("FRESH"), "NAME"), 1);
  k8test::Bytes rebuilt = k8test::ReadBytes(Path("BYNAME.NDX"));
  k8test::Bytes expected = k8test::ReadBytes(Path("FRESH.NDX"));
  EXPECT_EQ(rebuilt, expected);
}

TEST_F(NdxBuildTest, PackRebuildsTheOpenIndexes) {
  auto table = People(50);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  for (int r = 1; r <= 50; r += 3) {
    table->GoTo(r);
    table->DeleteRecord();
  }
  ASSERT_TRUE(k8::Pack(*table));
  auto* index = dynamic_cast<NdxIndex*>(table->IndexAt(1));
  ASSERT_NE(index, nullptr);
  std::vector<int32_t> walk = Walk(*index);
  // Records 1, 4, ... 49 are deleted, 17 of them, which leaves 50 - 17 = 33.
  ASSERT_EQ(walk.size(), 33u);
  std::string previous;
  // Following each record number back to its name shows that the index refers to the records as
  // they stand after packing.
  for (int32_t r : walk) {
    table->GoTo(r);
    std::string name = table->FieldGet(uint16_t{1});
    EXPECT_LE(previous, name);
    previous = name;
  }
  EXPECT_EQ(table->orderNumber(), 1);
}

TEST_F(NdxBuildTest, OpenIndexesAttachesTheListAndTheFirstControls) {
  auto table = People(20);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYNAME"), "NAME"), 1);
  ASSERT_EQ(k8::CreateIndex(*table, Path("BYAGE"), "AGE"), 2);
  k8::CloseTableFile(table);
  table = OpenTable("PEOPLE");
  // Slots follow the order of the list, not that of creation: BYAGE was slot 2 and now becomes
  // slot 1. Spaces after the comma are skipped.
  ASSERT_TRUE(k8::OpenIndexes(*table, Path("BYAGE") + ",   " + Path("BYNAME")));
  EXPECT_EQ(table->orderNumber(), 1);
  EXPECT_EQ(dynamic_cast<NdxIndex*>(table->IndexAt(1))->keyExpression(), "AGE");
  EXPECT_EQ(dynamic_cast<NdxIndex*>(table->IndexAt(2))->keyExpression(), "NAME");
  // Opening again replaces the objects.
  ASSERT_TRUE(k8::OpenIndexes(*table, Path("BYNAME")));
  EXPECT_EQ(dynamic_cast<NdxIndex*>(table->IndexAt(1))->keyExpression(), "NAME");
  EXPECT_EQ(table->IndexAt(2), nullptr);
  // Seeks through the table.
  table->GoTo(7);
  std::string name = table->FieldGet(uint16_t{1});
  bool found = false;
  // The answer says whether the seek could run; whether the key exists comes back in found. BYNAME
  // is the only index attached now, so a name is the right kind of key.
  ASSERT_TRUE(k8::SeekKey(*table, name, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(table->FieldGet(uint16_t{1}), name);
}

// A missing file does not make OpenIndexes fail: it still answers true and fills the slot, and the
// trouble shows in a message box and in later calls on the index.
TEST_F(NdxBuildTest, MissingIndexFileIsReportedAndAttachedUnopened) {
  auto table = People(3);
  boxes_.clear();
  ASSERT_TRUE(k8::OpenIndexes(*table, Path("NOFILE")));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Database Error");
  EXPECT_NE(boxes_.boxes()[0].text.find("A fatal database error 2 has occurred."),
            std::string::npos);
  k8::TableIndex* index = table->IndexAt(1);
  ASSERT_NE(index, nullptr);
  // Discards the warnings given so far, so that the text checked below can only come from Find.
  TakeWarnings();
  EXPECT_EQ(index->Find("P"), 0);
  EXPECT_NE(TakeWarnings().find("File not open"), std::string::npos);
  EXPECT_EQ(index->Move(move_code::kFirst), 0);
}

}  // namespace
