// DB_VALIDDATEFORMAT, DB_VALIDDATE and DB_VALIDDEFAULTDATE through the C API, and the reading
// with the session's default format that reports into the session.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "frame/companion.h"
#include "frame/dates.h"
#include "frame/session.h"
#include "message_box_recorder.h"

namespace {

// Checks the date calls as a caller sees them: the result 1 or 0, the reason written to the
// buffer, and what reaches the session. A bad date or format is reported through the buffer alone,
// an invalid user handle also shows a box, and ReadDefaultDate adds its message to the session's
// warnings. The fixture routes shown warnings into gWarnings, so a final DB_WARNING can reveal
// whether anything was collected.
constexpr const char* kFormatEmpty = "Date format string is empty.";
constexpr const char* kDateEmpty = "Date is empty.";
// Spelled with a small "u", unlike the box text "Invalid User handle.", so the two cannot share a
// constant.
constexpr const char* kInvalidUserHandle = "Invalid user handle.";

std::vector<std::string> gWarnings;  // texts handed to the warning procedure
void RecordWarning(const char* text) { gWarnings.emplace_back(text); }

class DateExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = DB_INIT("DATES", K8Init_SingleUser);
    ASSERT_NE(user_, 0);
    gWarnings.clear();
    DB_SETWARNINGPROC(user_, &RecordWarning);
    FillBuffer();
  }
  void TearDown() override {
    // TearDown also runs when the fatal check in SetUp fails, and then there is no session to end.
    if (user_) DB_EXIT(user_);
  }

  void SetDefaultFormat(const char* format) {
    k8::Session* session = k8::FindSession(user_);
    ASSERT_NE(session, nullptr);
    // Sets the field directly, bypassing the format check and reporting of
    // DB_SETDEFAULTDATEFORMAT. The fatal check above leaves only this helper, not the calling
    // test.
    session->defaultDateFormat = format;
  }

  // Junk in the buffer shows whether a call wrote its text (and its terminating zero).
  void FillBuffer() { std::memset(buffer_, 0x7F, sizeof buffer_); }
  // The length is bounded by the buffer, so if no zero was written the result is all 400 junk
  // characters, which cannot pass for an empty reason.
  std::string Buffer() const { return std::string(buffer_, strnlen(buffer_, sizeof buffer_)); }

  // Nothing reached the caller through the session: no box, no warning procedure call, and
  // nothing left collected.
  void ExpectNothingReported() {
    EXPECT_TRUE(boxes_.boxes().empty());
    EXPECT_TRUE(gWarnings.empty());
    // With nothing collected, DB_WARNING hands over its "no errors" text; a leftover message would
    // appear in its place. That text stays in gWarnings, so this helper works only once per test,
    // as the last step.
    DB_WARNING(user_);
    ASSERT_EQ(gWarnings.size(), 1u);
    EXPECT_EQ(gWarnings[0], "Call to DB_Warning but no errors have occurred.");
  }

  K8USER user_ = 0;
  char buffer_[400];
  k8test::MessageBoxRecorder boxes_;
};

struct FormatExportCase {
  const char* format;
  int16_t result;
  std::string text;
};

TEST_F(DateExportsTest, ValidDateFormat) {
  const FormatExportCase cases[] = {
      {"DD/MM/YYYY", 1, ""},
      {"XYZ", 1, ""},
      {"dm", 1, ""},
      {nullptr, 0, kFormatEmpty},
      {"", 0, kFormatEmpty},
      {"^abc", 0, "Unbalanced quote symbols (^) in date format string \"^abc\"."},
      {"ABC", 0, "Date format string \"ABC\" does not contain any date format symbols."},
      {"DD/MM/DD", 0, "Date format string \"DD/MM/DD\" must have contiguous \"D\", \"d\" symbols."},
      {"MD", 0,
       "Date format string \"MD\" may produce ambiguous dates (e.g. does 111 = 1 11 or 11 1). Use "
       "multiple \"D\" or \"M\" symbols or some delimiting text between the symbols."},
  };
  for (const FormatExportCase& c : cases) {
    SCOPED_TRACE(c.format ? c.format : "(nil)");
    // Refilled for each case so that text from the previous one cannot satisfy the check, and so
    // that success has to write an empty string.
    FillBuffer();
    EXPECT_EQ(DB_VALIDDATEFORMAT(c.format, buffer_), c.result);
    EXPECT_EQ(Buffer(), c.text);
    // The reason is optional: a null buffer must give the same result.
    EXPECT_EQ(DB_VALIDDATEFORMAT(c.format, nullptr), c.result);
  }
  ExpectNothingReported();
}

TEST_F(DateExportsTest, ReasonsAreCutTo255Characters) {
  // The message quotes the format, so a long format makes it longer than a buffer text may be.
  std::string format = "^" + std::string(300, 'x');
  EXPECT_EQ(DB_VALIDDATEFORMAT(format.c_str(), buffer_), 0);
  std::string message = "Unbalanced quote symbols (^) in date format string \"" + format + "\".";
  EXPECT_EQ(Buffer(), message.substr(0, 255));
  EXPECT_EQ(buffer_[255], '\0');
  // The kept text fills indexes 0 to 254 and the zero sits at 255. Junk still at 256 shows that
  // the call wrote nothing just past a 256-byte buffer.
  EXPECT_EQ(buffer_[256], 0x7F);
}

struct DateExportCase {
  const char* date;
  const char* format;
  int16_t result;
  std::string text;
};

TEST_F(DateExportsTest, ValidDate) {
  // When date and format are both empty, the date's message is expected, so the date is looked at
  // first. A faulty format is reported with "Invalid date format - " in front of the text that
  // DB_VALIDDATEFORMAT gives.
  const DateExportCase cases[] = {
      {"27/03/93", "DD/MM/YY", 1, ""},
      {"27.03.1993", "DD/MM/YYYY", 1, ""},
      {"05/01/09", "DD/MM/YY", 1, ""},  // the session's pivot, 10
      {"27-MAR-1993", "DD-MMM-YYYY", 1, ""},
      {"27/03/1993", "DD/MM/YY", 0, k8::CompanionText(18)},
      {"29/02/93", "DD/MM/YY", 0, k8::CompanionText(9)},
      {"27/03/9A", "DD/MM/YY", 0, "Invalid year."},
      {"", "DD/MM/YY", 0, kDateEmpty},
      {nullptr, "DD/MM/YY", 0, kDateEmpty},
      {"", "", 0, kDateEmpty},
      {"27/03/93", "", 0, kFormatEmpty},
      {"27/03/93", nullptr, 0, kFormatEmpty},
      {"11193", "DMYY", 0,
       "Invalid date format - Date format string \"DMYY\" may produce ambiguous dates (e.g. does "
       "111 = 1 11 or 11 1). Use multiple \"D\" or \"M\" symbols or some delimiting text "
       "between the symbols."},
      {"27", "ABC", 0,
       "Invalid date format - Date format string \"ABC\" does not contain any date format "
       "symbols."},
  };
  // If this text were missing, the case expecting it would be satisfied by an empty reason and
  // prove nothing.
  ASSERT_FALSE(k8::CompanionText(18).empty());
  for (const DateExportCase& c : cases) {
    SCOPED_TRACE(std::string(c.date ? c.date : "(nil)") + " / " + (c.format ? c.format : "(nil)"));
    FillBuffer();
    EXPECT_EQ(DB_VALIDDATE(user_, c.date, c.format, buffer_), c.result);
    EXPECT_EQ(Buffer(), c.text);
    EXPECT_EQ(DB_VALIDDATE(user_, c.date, c.format, nullptr), c.result);
  }
  ExpectNothingReported();
}

TEST_F(DateExportsTest, ValidDefaultDateUsesTheSessionFormat) {
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, "19930327", buffer_), 1);  // initially YYYYMMDD
  EXPECT_EQ(Buffer(), "");
  // Ten characters against the eight of YYYYMMDD give text 18. The next date has eight characters,
  // so it gets further and fails on its year instead.
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, "27/03/1993", buffer_), 0);
  EXPECT_EQ(Buffer(), k8::CompanionText(18));
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, "27/03/93", buffer_), 0);  // read as year "27/0"
  EXPECT_EQ(Buffer(), k8::CompanionText(2));
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, "19930229", buffer_), 0);
  EXPECT_EQ(Buffer(), k8::CompanionText(9));

  SetDefaultFormat("DD/MM/YY");
  FillBuffer();
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, "27/03/93", buffer_), 1);
  EXPECT_EQ(Buffer(), "");
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, "", buffer_), 0);
  EXPECT_EQ(Buffer(), kDateEmpty);
  EXPECT_EQ(DB_VALIDDEFAULTDATE(user_, nullptr, nullptr), 0);
  ExpectNothingReported();
}

TEST_F(DateExportsTest, InvalidUserHandleShowsTheBoxAndFillsTheBuffer) {
  // Opening and ending a session yields a handle that was once valid, a different case from the
  // plain 0 also tried below.
  K8USER released = DB_INIT("GONE", K8Init_SingleUser);
  ASSERT_NE(released, 0);
  ASSERT_NE(DB_EXIT(released), 0);
  for (K8USER user : {K8USER{0}, released}) {
    // Cleared on each round so that the count of two below covers one handle: a box from each of
    // the two calls, in call order.
    boxes_.clear();
    FillBuffer();
    EXPECT_EQ(DB_VALIDDATE(user, "27/03/93", "DD/MM/YY", buffer_), 0);
    EXPECT_EQ(Buffer(), kInvalidUserHandle);
    FillBuffer();
    EXPECT_EQ(DB_VALIDDEFAULTDATE(user, "19930327", buffer_), 0);
    EXPECT_EQ(Buffer(), kInvalidUserHandle);
    ASSERT_EQ(boxes_.boxes().size(), 2u);
    EXPECT_EQ(boxes_.boxes()[0].caption, "K8DBN200 : DB_ValidDate");
    EXPECT_EQ(boxes_.boxes()[0].text, "Invalid User handle.");
    EXPECT_EQ(boxes_.boxes()[1].caption, "K8DBN200 : DB_ValidDefaultDate");
    EXPECT_EQ(boxes_.boxes()[1].text, "Invalid User handle.");
  }
}

TEST_F(DateExportsTest, ReadDefaultDateAddsItsMessageToTheSession) {
  SetDefaultFormat("DD/MM/YY");
  k8::Session* session = k8::FindSession(user_);
  ASSERT_NE(session, nullptr);

  k8::DateResult read = k8::ReadDefaultDate(*session, "27/03/93");
  EXPECT_TRUE(read.ok);
  EXPECT_EQ(read.value, "19930327");
  EXPECT_EQ(session->warningCount, 0);

  read = k8::ReadDefaultDate(*session, "27/03/1993");
  EXPECT_FALSE(read.ok);
  // The result carries the bare reason, while the message added to the session puts the date and
  // the format in front of it.
  EXPECT_EQ(read.reason, k8::CompanionText(18));
  EXPECT_EQ(session->warningCount, 1);
  EXPECT_TRUE(gWarnings.empty());  // added, not reported
  // Needed to bring out the collected message: until this call it exists only in the session.
  DB_WARNING(user_);
  ASSERT_EQ(gWarnings.size(), 1u);
  EXPECT_EQ(gWarnings[0],
            "Error formatting the date \"27/03/1993\" - must be a valid date in the format "
            "\"DD/MM/YY\". " +
                k8::CompanionText(18));
}

}  // namespace
