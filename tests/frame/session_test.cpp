// Sessions, warnings and the reporting path, through the exports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8DBN200.h"
#include "message_box_recorder.h"
#include "temp_dir.h"

namespace {

using k8test::MessageBoxRecorder;

// Drives sessions through the exported calls and checks what a user would see. A recorder captures
// message boxes, and the tests compare their number, text and caption. A failing call shows its
// message at once while error handling is on; when it is off, messages collect in the session
// until DB_WARNING shows them in one text, joined by this separator. In single-user mode an id
// stays taken until DB_EXIT, so tests end the sessions they open.
const std::string kSeparator = "\r\n-----------------------------------------------\r\n";

struct SessionCase {
  const char* id;
  int16_t mode;
  bool accepted;
  const char* box;  // the text of the refusal box
};

class SessionInitTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionInitTest, AcceptsOrRefusesWithItsBox) {
  const SessionCase& c = GetParam();
  // The recorder must exist before DB_INIT, since a refusal shows its box during that call.
  MessageBoxRecorder boxes;
  K8USER user = DB_INIT(c.id, c.mode);
  if (c.accepted) {
    EXPECT_NE(user, 0);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(DB_EXIT(user), 1);
  } else {
    EXPECT_EQ(user, 0);
    // A fatal check, because the lines below index the first box and would read past the end of an
    // empty list.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
    EXPECT_EQ(boxes.boxes()[0].caption, "RDBMS");
    EXPECT_EQ(boxes.boxes()[0].style, platform::MB_TASKMODAL | platform::MB_ICONSTOP);
  }
}

constexpr const char* kBadId =
    "Attempt to add a User with an invalid User ID - ID must be no more than 8 alphanumeric "
    "characters.";

// The ids sit on the edges of the rule: eight characters pass and nine fail, "*", "@" and "_"
// pass, while a blank, "-" and "[" fail. Modes 0 and 1 are accepted; 2 and -1 are refused with a
// text of their own.
INSTANTIATE_TEST_SUITE_P(
    Ids, SessionInitTest,
    ::testing::Values(SessionCase{"ALICE", 0, true, ""}, SessionCase{"A*B@_9", 0, true, ""},
                      SessionCase{"abcdefgh", 1, true, ""},
                      SessionCase{"ALICE", 2, false, "Invalid Session Code."},
                      SessionCase{"ALICE", -1, false, "Invalid Session Code."},
                      SessionCase{"ABCDEFGHI", 0, false, kBadId},
                      SessionCase{"", 0, false, kBadId}, SessionCase{nullptr, 0, false, kBadId},
                      SessionCase{"A B", 0, false, kBadId}, SessionCase{"A-B", 0, false, kBadId},
                      SessionCase{"A[B", 0, false, kBadId}));

TEST(Session, DuplicateIdRefusedInSingleModeOnly) {
  MessageBoxRecorder boxes;
  K8USER first = DB_INIT("ABC", K8Init_SingleUser);
  ASSERT_NE(first, 0);
  // Ids are compared without regard to case, so "abc" clashes with the open "ABC". The message
  // quotes the id as this call spelled it.
  EXPECT_EQ(DB_INIT("abc", K8Init_SingleUser), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "User \"abc\" already has a session.");
  // The first session is still open here, so this shows that network mode admits an id already in
  // use.
  K8USER second = DB_INIT("abc", K8Init_Network);
  EXPECT_NE(second, 0);
  EXPECT_NE(second, first);
  DB_EXIT(second);
  DB_EXIT(first);
  // Once ended, the id is free again.
  K8USER again = DB_INIT("ABC", K8Init_SingleUser);
  EXPECT_NE(again, 0);
  DB_EXIT(again);
}

TEST(Session, ExitOfReleasedOrForeignHandleIsSilent) {
  MessageBoxRecorder boxes;
  K8USER user = DB_INIT("GONE", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  EXPECT_EQ(DB_EXIT(user), 1);
  EXPECT_EQ(DB_EXIT(user), 0);
  EXPECT_EQ(DB_EXIT(0), 0);
  EXPECT_TRUE(boxes.boxes().empty());
  // A released handle is refused by every other call too.
  EXPECT_EQ(DB_ISNETWORK(user), 0);
  // The return value alone would not reveal the refusal: DB_ISNETWORK also gives 0 for a valid
  // single-user session. Only the box tells the two apart.
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid User handle.");
  EXPECT_EQ(boxes.boxes()[0].caption, "K8DBN200 : DB_IsNetwork");
}

TEST(Session, UserIdIsCopiedOut) {
  K8USER user = DB_INIT("Zed_1", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  // The filler makes the terminating zero visible: without one after the five characters of the
  // id, the comparison would run on into the remaining x's and fail.
  char buffer[16] = "xxxxxxxxxxxxxxx";
  EXPECT_EQ(DB_K8GETUSERID(user, buffer), 1);
  EXPECT_STREQ(buffer, "Zed_1");
  EXPECT_EQ(DB_ISNETWORK(user), 0);
  DB_EXIT(user);
}

class WarningsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = DB_INIT("WARN", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
  }
  void TearDown() override { DB_EXIT(user_); }
  K8USER user_ = 0;
  // As a member it is built before SetUp and destroyed after TearDown, so boxes shown while the
  // session opens or closes are recorded too.
  MessageBoxRecorder boxes_;
};

TEST_F(WarningsTest, CollectedWhileDisabledAndShownTogether) {
  DB_ENABLEERRORHANDLING(user_, 0);
  // 7 is a marker: the check below shows that the failing calls leave the caller's variable
  // untouched.
  int32_t count = 7;
  // Three failing calls: a table handle that is not open, twice, and an unsupported call.
  EXPECT_EQ(DB_GETNUMROWS(user_, 0, &count), 0);
  EXPECT_EQ(DB_CLOSETABLE(user_, 999), 0);
  EXPECT_EQ(DB_GETNUMDELETIONS(user_, 0, &count), 0);
  EXPECT_EQ(count, 7);
  EXPECT_TRUE(boxes_.boxes().empty());
  DB_WARNING(user_);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "RDBMS");
  // Messages appear in call order, with a separator between them but none after the last.
  EXPECT_EQ(boxes_.boxes()[0].text,
            "Error in \"DB_GetNumRows\" - invalid table handle or table is not open." +
                kSeparator +
                "Error in \"DB_CloseTable\" - invalid table handle or table is not open." +
                kSeparator +
                "Error in \"DB_GetNumDeletions\" - invalid table handle or table is not open.");
  // Showing cleared them.
  DB_WARNING(user_);
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text, "Call to DB_Warning but no errors have occurred.");
}

TEST_F(WarningsTest, ClearDiscardsAndSwitchingOffKeepsMessages) {
  DB_ENABLEERRORHANDLING(user_, 0);
  DB_ADDWARNING(user_, "first");
  DB_CLEARWARNINGS(user_);
  DB_ADDWARNING(user_, "second");
  // Neither switch may show or drop what was collected. Had switching on shown "second", the
  // DB_WARNING below would make a further box and the count of one would fail.
  DB_ENABLEERRORHANDLING(user_, 1);
  DB_ENABLEERRORHANDLING(user_, 0);
  DB_WARNING(user_);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "second");
}

TEST_F(WarningsTest, EnabledHandlingShowsEachFailureAtOnce) {
  int32_t count = 0;
  // No call has switched error handling on, so this also shows that a new session starts with it
  // enabled.
  EXPECT_EQ(DB_GETNUMROWS(user_, 0, &count), 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text,
            "Error in \"DB_GetNumRows\" - invalid table handle or table is not open.");
  EXPECT_EQ(DB_GETNUMROWS(user_, 0, &count), 0);
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  // Equal texts prove that showing the first message also cleared it; otherwise the second box
  // would hold both, joined by the separator.
  EXPECT_EQ(boxes_.boxes()[1].text, boxes_.boxes()[0].text);
}

// Global because the warning procedure is a plain function taking only the text, with no way to
// pass it a test object. Tests that use it must clear it first.
std::vector<std::string> g_procTexts;
void RecordWarning(const char* text) { g_procTexts.emplace_back(text); }

TEST_F(WarningsTest, WarningProcedureReceivesTheTextInsteadOfABox) {
  g_procTexts.clear();
  EXPECT_EQ(DB_SETWARNINGPROC(user_, RecordWarning), 1);
  DB_ENABLEERRORHANDLING(user_, 0);
  DB_ADDWARNING(user_, "one");
  DB_ADDWARNING(user_, "two");
  DB_WARNING(user_);
  EXPECT_TRUE(boxes_.boxes().empty());
  ASSERT_EQ(g_procTexts.size(), 1u);
  EXPECT_EQ(g_procTexts[0], "one" + kSeparator + "two");
}

TEST_F(WarningsTest, LongTextsGrowTheWarningsText) {
  DB_ENABLEERRORHANDLING(user_, 0);
  std::string longText(5000, 'x');
  for (int i = 0; i < 5; ++i) DB_ADDWARNING(user_, longText.c_str());
  DB_WARNING(user_);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  // Five texts of 5000 characters make 25000, plus the four separators between them, so nothing
  // may be cut.
  EXPECT_EQ(boxes_.boxes()[0].text.size(), 5 * longText.size() + 4 * kSeparator.size());
}

TEST_F(WarningsTest, WorkDirectoryIsProbed) {
  k8test::TempDir dir;
  EXPECT_EQ(DB_SETWORKDIRECTORY(user_, dir.path().c_str()), 1);
  EXPECT_TRUE(boxes_.boxes().empty());
  // The probe file is gone again.
  EXPECT_FALSE(std::filesystem::exists(dir.file("@@@K8@@@.001")));
  std::string missing = dir.path() + "/no/such/dir";
  EXPECT_EQ(DB_SETWORKDIRECTORY(user_, missing.c_str()), 0);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  // One failure adds two messages, the reason and then the name of the call, and both arrive in a
  // single box although handling is enabled.
  EXPECT_EQ(boxes_.boxes()[0].text, "Directory \"" + missing + "\" is invalid." + kSeparator +
                                        "Error in \"DB_SetWorkDirectory\".");
}

struct DefaultFormatCase {
  const char* format;
  int16_t result;
  const char* message;     // the warnings shown, empty when none
  const char* sampleDate;  // a date valid in the format that is then the default
};

class DefaultDateFormatTest : public ::testing::TestWithParam<DefaultFormatCase> {};

TEST_P(DefaultDateFormatTest, StoresValidFormatsAndRefusesOthers) {
  const DefaultFormatCase& c = GetParam();
  MessageBoxRecorder boxes;
  K8USER user = DB_INIT("FMT", K8Init_SingleUser);
  ASSERT_NE(user, 0);
  EXPECT_EQ(DB_SETDEFAULTDATEFORMAT(user, c.format), c.result);
  if (*c.message) {
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, std::string(c.message) + kSeparator +
                                         "Error in \"DB_SetDefaultDateFormat\".");
  } else {
    EXPECT_TRUE(boxes.boxes().empty());
  }
  char reason[K8Size_Message];
  // Reading a date is how the test learns which format is in force. After the refused "ABC",
  // "19930327" must still be valid, so a refused format leaves the earlier default in place; an
  // empty or null format gives that same default.
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user, c.sampleDate, reason), 1) << reason;
  DB_EXIT(user);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DefaultDateFormatTest,
    ::testing::Values(
        DefaultFormatCase{"", 1, "", "19930327"}, DefaultFormatCase{nullptr, 1, "", "19930327"},
        DefaultFormatCase{"DD/MM/YY", 1, "", "27/03/93"},
        DefaultFormatCase{"ABC", 0,
                          "INvalid date format - Date format string \"ABC\" does not contain "
                          "any date format symbols.",
                          "19930327"}));

}  // namespace
