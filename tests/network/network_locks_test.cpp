// The lock manager's conflict rules, the control files read back byte for byte, and what
// DBNET_INIT and the other exports answer to bad input: sessions of this process, which the
// control files keep apart as they keep processes apart.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "message_box_recorder.h"
#include "network/lock_manager.h"
#include "network_fixture.h"

namespace k8test {
namespace {

using Bytes = std::vector<uint8_t>;

// One row of the conflict table. A `row` of 0 makes it a pair of table locks, whose types pack two
// values into the high and low hex digit; another `row` makes it a pair of locks on that same row,
// with plain small types.
struct ConflictCase {
  uint8_t asked;
  uint8_t held;
  uint32_t row;
  bool conflict;
};

class ConflictRuleTest : public ::testing::TestWithParam<ConflictCase> {};

// The held record and the request get the same row number, so the cases decide by the types alone;
// two locks on different rows are not covered here.
TEST_P(ConflictRuleTest, FollowsTheTable) {
  const ConflictCase& c = GetParam();
  k8::network::LockRecord held;
  held.type = c.held;
  held.row = c.row;
  EXPECT_EQ(k8::network::LocksConflict(c.asked, held, c.row), c.conflict)
      << "asked " << int(c.asked) << " held " << int(c.held) << " row " << c.row;
}

// Both directions count for table locks. Asked 0x12 against held 0x11 conflicts although
// asked-high 1 and held-low 1 agree, because held-high 1 meets asked-low 2. Asked 0x21 against
// held 0x12 passes: the pairs are (2,2) and (1,1). For row locks 1 + 2 = 3 still passes, while 2 +
// 2 = 4 conflicts.
INSTANTIATE_TEST_SUITE_P(
    Locks, ConflictRuleTest,
    ::testing::Values(
        // Table locks: (high of one, low of the other) in (1,2), (1,4), (2,4) conflict.
        ConflictCase{0x11, 0x11, 0, false}, ConflictCase{0x11, 0x12, 0, true},
        ConflictCase{0x12, 0x11, 0, true}, ConflictCase{0x11, 0x14, 0, true},
        ConflictCase{0x21, 0x14, 0, true}, ConflictCase{0x21, 0x12, 0, false},
        ConflictCase{0x22, 0x22, 0, false}, ConflictCase{0x44, 0x44, 0, false},
        // Row locks: the sum of the types above 3 conflicts.
        ConflictCase{1, 1, 7, false}, ConflictCase{1, 2, 7, false}, ConflictCase{2, 1, 7, false},
        ConflictCase{2, 2, 7, true}, ConflictCase{3, 1, 7, true}, ConflictCase{1, 3, 7, true}));

std::string Joined(const std::vector<platform::MessageBoxCall>& boxes) {
  std::string all;
  for (const auto& box : boxes) all += "[" + box.caption + "] " + box.text + "\n";
  return all;
}

// Matches a part of the text, since a refused start can join several messages into one box with a
// dashed line between them.
bool SawText(const std::vector<platform::MessageBoxCall>& boxes, const std::string& text) {
  for (const auto& box : boxes) {
    if (box.text.find(text) != std::string::npos) return true;
  }
  return false;
}

// An empty and a null directory get the same text. The third path is passed with a trailing
// backslash but quoted without it, so the separator is stripped before the message is built.
TEST_F(NetworkTest, StartRefusesAMissingOrInvalidDirectoryInABox) {
  MessageBoxRecorder boxes;
  EXPECT_EQ(DBNET_INIT("ANN", "", 10), 0);
  EXPECT_EQ(DBNET_INIT("ANN", nullptr, 10), 0);
  const std::string missing = control_.file("nowhere");
  EXPECT_EQ(DBNET_INIT("ANN", (missing + "\\").c_str(), 10), 0);
  ASSERT_EQ(boxes.boxes().size(), 3u) << Joined(boxes.boxes());
  EXPECT_EQ(boxes.boxes()[0].text,
            "Error in DBNet_Init: Network Control Directory must be specified.");
  EXPECT_EQ(boxes.boxes()[0].caption, "RDBMS");
  EXPECT_EQ(boxes.boxes()[1].text, boxes.boxes()[0].text);
  EXPECT_EQ(boxes.boxes()[2].text, "\"" + missing + "\" is not a valid directory.");
  EXPECT_TRUE(std::filesystem::is_empty(control_.path()));
}

// The three ids cover a blank inside, nine characters (one more than the eight that are accepted
// elsewhere in these tests) and the empty name. The boxes are cleared on each round so that an
// earlier refusal cannot satisfy a later check.
TEST_F(NetworkTest, BadUserIdsAreRefusedBeforeAnyFileIsTouched) {
  MessageBoxRecorder boxes;
  for (const char* id : {"ANN BOB", "ABCDEFGHI", ""}) {
    boxes.clear();
    EXPECT_EQ(DBNET_INIT(id, control_.path().c_str(), 10), 0) << id;
    EXPECT_TRUE(SawText(boxes.boxes(), "Attempt to add a User with an invalid User ID"))
        << id << ": " << Joined(boxes.boxes());
  }
  EXPECT_TRUE(std::filesystem::is_empty(control_.path()));
}

// The texts of the boxes a refused DBNET_INIT in the directory shows. Root writes into
// read-only directories, so as root the start runs in a child process as the user nobody.
std::vector<std::string> BoxesOfRefusedStart(const std::string& directory) {
  // The recorder lives only inside this lambda, so the texts are copied out of it. A start that
  // unexpectedly succeeds adds the word "started", which the caller checks for.
  auto start = [&] {
    MessageBoxRecorder boxes;
    std::vector<std::string> texts;
    if (DBNET_INIT("ANN", directory.c_str(), 10) != 0) texts.push_back("started");
    for (const platform::MessageBoxCall& box : boxes.boxes()) texts.push_back(box.text);
    return texts;
  };
  if (geteuid() != 0) return start();
  // The child records the boxes in its own copy of the memory, so their texts can reach the parent
  // only through this pipe.
  int channel[2];
  if (pipe(channel) != 0) return {"no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    constexpr uid_t kNobody = 65534;
    // The group ids must go first: once the user ids are dropped, the process no longer has the
    // right to change its group. Setting the real, effective and saved ids together leaves no way
    // back to root.
    if (setresgid(kNobody, kNobody, kNobody) != 0 || setresuid(kNobody, kNobody, kNobody) != 0) {
      _exit(2);
    }
    std::string all;
    // Each text ends with a NUL instead of a newline, because the messages themselves contain line
    // breaks.
    for (const std::string& text : start()) all += text + '\0';
    const bool written = write(channel[1], all.data(), all.size()) ==
                         static_cast<ssize_t>(all.size());
    // Leaving through _exit keeps the child from returning into the test runner and from flushing
    // output buffers it inherited from the parent.
    _exit(written ? 0 : 3);
  }
  // The parent has to close its own write end, otherwise the read loop below would never see the
  // end of the data.
  close(channel[1]);
  std::string all;
  char chunk[4096];
  // The pipe is drained before waitpid; a child blocked on a full pipe would otherwise never exit,
  // and both processes would wait for each other.
  for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;) all.append(chunk, n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"the child failed"};
  std::vector<std::string> texts;
  // Cuts at each terminator: "a", NUL, "b", NUL gives "a" from position 0 and "b" from position 2,
  // then the search finds nothing more and the loop ends.
  for (size_t at = 0, end; (end = all.find('\0', at)) != std::string::npos; at = end + 1) {
    texts.push_back(all.substr(at, end - at));
  }
  return texts;
}

TEST_F(NetworkTest, ReadOnlyControlDirectoryFailsWithTheIoErrorAndLeavesNothingHeld) {
  // The directory is nobody's own, so that only its mode keeps that user from writing there.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(control_.path().c_str(), 65534, 65534), 0);
  }
  chmod(control_.path().c_str(), 0555);
  const std::vector<std::string> texts = BoxesOfRefusedStart(control_.path());
  // Write permission comes back before the checks, because the second start below has to create
  // its control files in this directory.
  chmod(control_.path().c_str(), 0755);
  std::string all;
  for (const std::string& text : texts) all += text + "\n";
  const auto saw = [&](const std::string& part) { return all.find(part) != std::string::npos; };
  // The check stops at the dash, leaving open which reason the system gives for the failed write.
  EXPECT_TRUE(saw("I/O error in \"" + control_.path() + "\\Users.dat\" - ")) << all;
  EXPECT_TRUE(saw("Could not initialize network files.")) << all;
  EXPECT_FALSE(saw("started")) << all;
  // Nothing is left held: a session starts now.
  MessageBoxRecorder boxes;
  const K8USER user = DBNET_INIT("ANN", control_.path().c_str(), 10);
  EXPECT_NE(user, 0) << Joined(boxes.boxes());
  DB_EXIT(user);
}

TEST_F(NetworkTest, ControlFileThatCannotBeOpenedFailsTheStartWithItsIoError) {
  MessageBoxRecorder boxes;
  // A directory with the control file's name makes opening it as a file fail, whoever runs the
  // test.
  std::filesystem::create_directory(ControlFile("Users.dat"));
  EXPECT_EQ(DBNET_INIT("ANN", control_.path().c_str(), 10), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "I/O error in \"" + control_.path() +
                "\\Users.dat\" - sharing violation; another user is using this file.\r\n"
                "-----------------------------------------------\r\n"
                "Could not initialize network files.");
  // No tag file is left behind, and the session is gone.
  EXPECT_FALSE(std::filesystem::exists(ControlFile("ANN.K8N")));
  // With the obstacle gone the same name must start at once, which shows that the failed attempt
  // did not keep "ANN" in use.
  std::filesystem::remove(ControlFile("Users.dat"));
  const K8USER user = DBNET_INIT("ANN", control_.path().c_str(), 10);
  EXPECT_NE(user, 0) << Joined(boxes.boxes());
  DB_EXIT(user);
}

// The star is replaced by a number. Seven characters leave room for one digit within the eight
// allowed, so ABCDEFG1 to ABCDEFG9 fit and a tenth name would need nine characters. The limit of
// 50 users is far off and cannot be the cause of the refusal.
TEST_F(NetworkTest, SevenCharacterBaseGivesNineNamesThenRefuses) {
  MessageBoxRecorder boxes;
  std::vector<K8USER> users;
  for (int i = 1; i <= 9; ++i) {
    const K8USER user = DBNET_INIT("ABCDEFG*", control_.path().c_str(), 50);
    ASSERT_NE(user, 0) << Joined(boxes.boxes());
    char name[16] = {};
    EXPECT_EQ(DBNET_GETUSERNAME(user, name), 1);
    EXPECT_EQ(std::string(name), "ABCDEFG" + std::to_string(i));
    EXPECT_EQ(DB_ISNETWORK(user), 1);
    users.push_back(user);
  }
  // Taken while nine users are registered, to show that the refused tenth start leaves the file
  // unchanged.
  const Bytes before = FileBytes("Users.dat");
  EXPECT_EQ(DBNET_INIT("ABCDEFG*", control_.path().c_str(), 50), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "Cannot create a unique user name - too many users.\r\n"
            "-----------------------------------------------\r\n"
            "Could not initialize network files.");
  EXPECT_EQ(FileBytes("Users.dat"), before);
  for (K8USER user : users) DB_EXIT(user);
  EXPECT_TRUE(FileBytes("Users.dat").empty());
}

// Names are compared without regard to case, while the message quotes the name as it was given.
// BOB still gets the second of two places afterwards, so the refused "ann" used none up; only CY
// goes over the limit.
TEST_F(NetworkTest, SameNameTwiceAndTooManyUsers) {
  MessageBoxRecorder boxes;
  const K8USER ann = DBNET_INIT("ANN", control_.path().c_str(), 2);
  ASSERT_NE(ann, 0);
  EXPECT_EQ(DBNET_INIT("ann", control_.path().c_str(), 2), 0);
  EXPECT_TRUE(SawText(boxes.boxes(), "Another network user with the same user name \"ann\" "
                                     "already has a session."))
      << Joined(boxes.boxes());
  const K8USER bob = DBNET_INIT("BOB", control_.path().c_str(), 2);
  ASSERT_NE(bob, 0);
  boxes.clear();
  EXPECT_EQ(DBNET_INIT("CY", control_.path().c_str(), 2), 0);
  EXPECT_TRUE(SawText(boxes.boxes(),
                      "Maximum number of concurrent users currently using the database."))
      << Joined(boxes.boxes());
  EXPECT_FALSE(std::filesystem::exists(ControlFile("CY.K8N")));
  DB_EXIT(ann);
  DB_EXIT(bob);
}

// A user record takes 11 bytes, 9 for the name and 2 for the number. The file starts with 11 + 11
// + 4 = 26 bytes; the four bytes of the cut record are dropped and NEW is written at offset 22.
// The garbage record reads as number 5 and OLD has 1, so NEW gets 2, the lowest number not in use.
TEST_F(NetworkTest, DamagedUsersFileKeepsEveryWholeRecord) {
  MessageBoxRecorder boxes;
  // A cut record at the end, and a record of garbage bytes.
  Bytes garbage = {0xFF, 0x01, 0x80, 0x7F, 0x00, 0x41, 0xC3, 0x28, 0x99, 0x05, 0x00};
  Bytes file = UserRecord("OLD", 1);
  file.insert(file.end(), garbage.begin(), garbage.end());
  file.insert(file.end(), {'C', 'U', 'T', 0});
  WriteBytes("Users.dat", file);
  const K8USER user = DBNET_INIT("NEW", control_.path().c_str(), 50);
  ASSERT_NE(user, 0) << Joined(boxes.boxes());
  Bytes expected = UserRecord("OLD", 1);
  expected.insert(expected.end(), garbage.begin(), garbage.end());
  const Bytes added = UserRecord("NEW", 2);
  expected.insert(expected.end(), added.begin(), added.end());
  EXPECT_EQ(FileBytes("Users.dat"), expected);
  DB_EXIT(user);
  // When NEW leaves, its record goes and the two whole records stay; the cut tail does not come
  // back.
  file.resize(22);
  EXPECT_EQ(FileBytes("Users.dat"), file);
}

// The file is written directly instead of starting a thousand sessions. Asking for 2000 users puts
// the caller's limit out of reach, so the fixed limit answers; with 50 the caller's own limit
// does, with its different text. Neither attempt changes the file.
TEST_F(NetworkTest, ThousandUsersAreTooMany) {
  MessageBoxRecorder boxes;
  Bytes file;
  for (int i = 1; i <= 1000; ++i) {
    const Bytes record = UserRecord("U" + std::to_string(i), static_cast<uint16_t>(i));
    file.insert(file.end(), record.begin(), record.end());
  }
  WriteBytes("Users.dat", file);
  EXPECT_EQ(DBNET_INIT("NEW*", control_.path().c_str(), 2000), 0);
  EXPECT_TRUE(SawText(boxes.boxes(),
                      "The maximum number of users is currently logged onto the system."))
      << Joined(boxes.boxes());
  EXPECT_EQ(DBNET_INIT("NEW", control_.path().c_str(), 50), 0);
  EXPECT_TRUE(SawText(boxes.boxes(),
                      "Maximum number of concurrent users currently using the database."));
  EXPECT_EQ(FileBytes("Users.dat"), file);
}

TEST_F(NetworkTest, SingleUserSessionsAreRefusedTheNetworkRoutines) {
  const K8USER user = DB_INIT("SOLO", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  DB_SETWARNINGPROC(user, &RecordWarnings);
  char buffer[64] = {};
  int16_t copied = 7;
  EXPECT_EQ(DBNET_STARTTIMING(user), 0);
  EXPECT_EQ(DBNET_READUSERS(user, buffer, sizeof buffer, &copied), 0);
  EXPECT_EQ(DBNET_USERCANCELLED(user), 0);
  EXPECT_EQ(DB_ISNETWORK(user), 0);
  // Four calls answer 0 but only two report: asking whether the user cancelled or whether the
  // session is a network one is allowed in a single-user session, and 0 is simply the answer.
  ASSERT_EQ(ReportedMessages().size(), 2u);
  EXPECT_EQ(ReportedMessages()[0],
            "Cannot use \"DBNet_StartTiming\" network routines in a single-user session. Use the "
            "\"DB_...\" equivalents or call \"DBNet_Init\" to initialize a network session.");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the message.
  EXPECT_EQ(ReportedMessages()[1].rfind("Cannot use \"DBNet_ReadUsers\"", 0), 0u);
  EXPECT_EQ(DB_K8GETUSERID(user, buffer), 1);
  EXPECT_STREQ(buffer, "SOLO");
  DB_EXIT(user);
}

// The timing record is an ordinary 10-byte entry of Locks.dat with type 0 and user 0xFFFF; its
// last four bytes, the row number in other records, hold the milliseconds.
TEST_F(NetworkTest, TimingRecordAccumulatesAndGetTimeResetsIt) {
  const K8USER user = DBNET_INIT("ANN", control_.path().c_str(), 10);
  ASSERT_NE(user, 0);
  DB_SETWARNINGPROC(user, &RecordWarnings);
  EXPECT_EQ(DBNET_GETTIME(user), 0);  // no timing record yet
  ASSERT_EQ(DBNET_STARTTIMING(user), 1);
  Bytes locks = FileBytes("Locks.dat");
  ASSERT_EQ(locks.size(), 10u);
  EXPECT_EQ(Bytes(locks.begin(), locks.begin() + 6), Bytes({0, 0, 0xFF, 0xFF, 0, 0}));
  // Another session's hold times count too: put 5000 ms in the record.
  WriteBytes("Locks.dat", LockRecord(0, 0, 0xFFFF, 0, 5000));
  // The result is the 5000 put in the file plus what this session's own lock use added, hence a
  // range and not an exact value.
  const int32_t first = DBNET_GETTIME(user);
  EXPECT_GE(first, 5000);
  EXPECT_LT(first, 6000);
  // Far below 5000, so the first call must have set the stored time back to zero.
  const int32_t second = DBNET_GETTIME(user);
  EXPECT_GE(second, 0);
  EXPECT_LT(second, 1000);
  ASSERT_EQ(DBNET_STOPTIMING(user), 1);
  EXPECT_TRUE(FileBytes("Locks.dat").empty());
  EXPECT_TRUE(ReportedMessages().empty());
  DB_EXIT(user);
}

// Two users make an image of 2 x 11 = 22 bytes. A buffer of exactly 22 is enough; at 21 nothing is
// copied, not even the first whole record.
TEST_F(NetworkTest, MonitorReadsCopyTheImageOrSayTheBufferIsTooSmall) {
  const K8USER ann = DBNET_INIT("ANN", control_.path().c_str(), 10);
  const K8USER bob = DBNET_INIT("BOB", control_.path().c_str(), 10);
  ASSERT_NE(ann, 0);
  ASSERT_NE(bob, 0);
  DB_SETWARNINGPROC(ann, &RecordWarnings);
  char buffer[64] = {};
  int16_t copied = 0;
  EXPECT_EQ(DBNET_READUSERS(ann, buffer, 22, &copied), 1);
  EXPECT_EQ(copied, 22);
  EXPECT_EQ(Bytes(buffer, buffer + 22), FileBytes("Users.dat"));
  // A value other than zero, so that the 0 expected below must have been written by the failing
  // call.
  copied = 5;
  EXPECT_EQ(DBNET_READUSERS(ann, buffer, 21, &copied), 0);
  EXPECT_EQ(copied, 0);
  ASSERT_EQ(ReportedMessages().size(), 2u);
  EXPECT_EQ(ReportedMessages()[0], "Monitor buffer is too small.");
  EXPECT_EQ(ReportedMessages()[1], "Error in \"DBNet_ReadUsers\".");
  // No locks are held, so the image is empty and even a buffer of length 0 is large enough.
  EXPECT_EQ(DBNET_READLOCKS(ann, buffer, 0, &copied), 1);
  EXPECT_EQ(copied, 0);
  DB_EXIT(bob);
  DB_EXIT(ann);
}

}  // namespace
}  // namespace k8test

namespace k8test {
namespace {

// Kinds (KIND C 4, primary key) and Items (ID C 4, primary key; KIND C 4 -> Kinds), both with
// rows, in the database directory; two network sessions of this process open both tables.
class IntegrityLocksTest : public NetworkTest {
 protected:
  // A single-user session builds the catalog and leaves before the network sessions load it. Kinds
  // gets the row A here and Items stays empty, so the item added in the test becomes row 1, as the
  // expected lock record says.
  void SetUp() override {
    NetworkTest::SetUp();
    const K8USER user = DB_INIT("MAKER", K8Init_SingleUser);
    ASSERT_NE(user, 0);
    const std::string file = database_.file("SHOP.SC");
    const K8CAT catalog = DB_CREATECATALOG(user, "SHOP", file.c_str());
    const K8TDEF kinds =
        DB_DEFINETABLE(user, catalog, "Kinds", "KINDS.DBF", "KIND", kNdxDbase3, nullptr);
    ASSERT_EQ(DB_DEFINECOLUMN(user, kinds, "KIND", K8Column_Character, 4, 0, "", 1), 1);
    ASSERT_EQ(DB_DEFINEPK(user, kinds, "KIND"), 1);
    const K8TDEF items =
        DB_DEFINETABLE(user, catalog, "Items", "ITEMS.DBF", "ITEM", kNdxDbase3, nullptr);
    ASSERT_EQ(DB_DEFINECOLUMN(user, items, "ID", K8Column_Character, 4, 0, "", 2), 1);
    ASSERT_EQ(DB_DEFINECOLUMN(user, items, "KIND", K8Column_Character, 4, 0, "", 3), 1);
    ASSERT_EQ(DB_DEFINEPK(user, items, "ID"), 1);
    ASSERT_EQ(DB_DEFINEFK(user, items, "KIND", "Kinds", 0x04 | 0x20), 1);
    ASSERT_EQ(DB_WRITECATALOG(user, catalog), 1);
    ASSERT_EQ(DB_LOADCATALOG(user, "SHOP", file.c_str()), 1);
    ASSERT_EQ(DB_OPENCATALOG(user, "SHOP"), 1);
    const K8TABLE table = DB_OPENTABLE(user, "Kinds");
    ASSERT_EQ(DB_ADDROW(user, table, "KIND = ^A^"), 1);
    DB_EXIT(user);
    // The order matters: ANN registers first and BOB second, which gives BOB the user number 2
    // expected in Locks.dat.
    for (K8USER* session : {&ann_, &bob_}) {
      *session = DBNET_INIT(session == &ann_ ? "ANN" : "BOB", control_.path().c_str(), 10);
      ASSERT_NE(*session, 0);
      DB_SETWARNINGPROC(*session, &RecordWarnings);
      ASSERT_EQ(DB_LOADCATALOG(*session, "SHOP", file.c_str()), 1);
      ASSERT_EQ(DB_OPENCATALOG(*session, "SHOP"), 1);
    }
  }
  // Runs before the fixture's members are destroyed, so both sessions end while their directories
  // still exist.
  void TearDown() override {
    DB_EXIT(bob_);
    DB_EXIT(ann_);
  }

  K8USER ann_ = 0;
  K8USER bob_ = 0;
};

TEST_F(IntegrityLocksTest, ParentCheckMeetsAnotherUsersUpdateLockOnTheParentRow) {
  // The boxes must be answered with cancel: ANN's lock is held by this same thread, so no number
  // of retries could see it released.
  MessageBoxRecorder boxes(platform::IDCANCEL);
  const K8TABLE kinds = DB_OPENTABLE(ann_, "Kinds");
  ASSERT_NE(kinds, 0);
  // The reference is padded with blanks to the four characters of the key column.
  ASSERT_EQ(DB_GETROWBYREF(ann_, kinds, "A   "), 1);
  ASSERT_EQ(DBNET_READROWLOCKED(ann_, kinds, K8Lock_RowUpdate), 1);

  const K8TABLE items = DB_OPENTABLE(bob_, "Items");
  ASSERT_NE(items, 0);
  ReportedMessages().clear();
  EXPECT_EQ(DB_ADDROW(bob_, items, "ID = ^I1^, KIND = ^A^"), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("User \"ANN\" is holding a conflicting lock."),
            std::string::npos);
  EXPECT_EQ(DBNET_USERCANCELLED(bob_), 1);
  // A cancelled lock question makes the call fail and sets the user's cancelled state, but is not
  // reported as a warning as well.
  EXPECT_TRUE(ReportedMessages().empty()) << ReportedMessages().front();

  // Once ANN lets the row go, the check passes; the parent table's temporary lock is gone
  // again, and BOB's instance stands on the new row under its read lock.
  ASSERT_EQ(DB_CLOSETABLE(ann_, kinds), 1);
  boxes.clear();
  EXPECT_EQ(DB_ADDROW(bob_, items, "ID = ^I1^, KIND = ^A^"), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  // Two records of 10 bytes, both of user 2 on table 2: the table lock 0x11 with row 0, then the
  // lock of type 2 on row 1. Any leftover of the parent check or of ANN would add bytes and fail
  // the comparison.
  EXPECT_EQ(FileBytes("Locks.dat"),
            [] {
              Bytes all = LockRecord(0x11, 0, 2, 2, 0);
              const Bytes row = LockRecord(2, 0, 2, 2, 1);
              all.insert(all.end(), row.begin(), row.end());
              return all;
            }());
}

}  // namespace
}  // namespace k8test
