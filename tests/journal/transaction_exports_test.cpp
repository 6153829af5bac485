// DB_BEGINWORK, DB_COMMITWORK, DB_ROLLBACKWORK and DB_TRANSACTIONINPROGRESS through the C API:
// the answers and the in-progress flag over sequences of calls, the messages of misuse (kept in
// the warnings, never shown by these calls), and the invalid user handle.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "K8DBN200.h"
#include "journal_fixture.h"

namespace {

enum class Call { kBegin, kCommit, kRollback };

// One call with the answer it must give and the value DB_TRANSACTIONINPROGRESS must return right
// after it. {B, 0, 1} is a begin that is refused while the running transaction goes on.
struct Step {
  Call call;
  int16_t answer;
  int16_t inProgressAfter;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  // The warnings of the whole sequence in the order they arise, with repeats kept; empty when no
  // step is a misuse.
  std::vector<std::string> messages;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SequenceCase; failures then show the case name instead of a dump of the object.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

const std::string kAlready = "A transaction is already in progress.";
const std::string kNotRunning = "A transaction is not currently in progress.";

class TransactionSequenceTest : public k8test::JournalTest,
                                public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TransactionSequenceTest, AnswersFlagAndMessages) {
  DB_ENABLEERRORHANDLING(user_, 1);  // even so, these calls show nothing
  int number = 0;
  for (const Step& step : GetParam().steps) {
    // Counted from 1, so "step 2" in a failure is the second entry of the case.
    ++number;
    int16_t answer = step.call == Call::kBegin    ? DB_BEGINWORK(user_)
                     : step.call == Call::kCommit ? DB_COMMITWORK(user_)
                                                  : DB_ROLLBACKWORK(user_);
    EXPECT_EQ(answer, step.answer) << "step " << number;
    EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), step.inProgressAfter) << "step " << number;
  }
  // Warnings are taken once, after the last step, so they must have piled up across the calls.
  // MisuseCollects expects kNotRunning twice and then kAlready, joined by kNextMessage; a
  // successful call in between must neither add to them nor clear them.
  std::string expected;
  for (const std::string& message : GetParam().messages) {
    expected += (expected.empty() ? "" : k8test::kNextMessage) + message;
  }
  EXPECT_EQ(TakeWarnings(), expected);
  EXPECT_TRUE(boxes_.boxes().empty());
}

// Short names keep each sequence below readable on one line.
constexpr Call B = Call::kBegin;
constexpr Call C = Call::kCommit;
constexpr Call R = Call::kRollback;

INSTANTIATE_TEST_SUITE_P(
    Sequences, TransactionSequenceTest,
    ::testing::Values(
        SequenceCase{"BeginCommit", {{B, 1, 1}, {C, 1, 0}}, {}},
        SequenceCase{"BeginRollback", {{B, 1, 1}, {R, 1, 0}}, {}},
        SequenceCase{"BeginTwice", {{B, 1, 1}, {B, 0, 1}, {R, 1, 0}}, {kAlready}},
        SequenceCase{"CommitWithoutBegin", {{C, 0, 0}}, {kNotRunning}},
        SequenceCase{"RollbackWithoutBegin", {{R, 0, 0}}, {kNotRunning}},
        SequenceCase{"CommitTwice", {{B, 1, 1}, {C, 1, 0}, {C, 0, 0}}, {kNotRunning}},
        SequenceCase{"RollbackAfterCommit", {{B, 1, 1}, {C, 1, 0}, {R, 0, 0}}, {kNotRunning}},
        SequenceCase{"AgainAfterTheEnd", {{B, 1, 1}, {R, 1, 0}, {B, 1, 1}, {C, 1, 0}}, {}},
        SequenceCase{"MisuseCollects",
                     {{C, 0, 0}, {R, 0, 0}, {B, 1, 1}, {B, 0, 1}, {C, 1, 0}},
                     {kNotRunning, kNotRunning, kAlready}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExportCase {
  // Serves as the end of the expected box caption and as the test name, so it needs the mixed-case
  // spelling of the caption, not that of the exported function.
  const char* routine;
  int16_t (*call)(K8USER);
};

void PrintTo(const ExportCase& c, std::ostream* out) { *out << c.routine; }

class InvalidUserTest : public k8test::JournalTest,
                        public ::testing::WithParamInterface<ExportCase> {};

// Tries two kinds of bad handle: 0, and one that was valid until DB_EXIT released it. Unlike the
// misuse messages above, this error must appear in a box at once.
TEST_P(InvalidUserTest, ShowsTheBoxAtOnceAndAnswersZero) {
  const K8USER released = DB_INIT("GONE", K8Init_SingleUser);
  ASSERT_NE(released, 0);
  ASSERT_EQ(DB_EXIT(released), 1);
  for (K8USER user : {K8USER{0}, released}) {
    // Without clearing, the box from handle 0 would still be there for the released handle and the
    // count of 1 would fail.
    boxes_.clear();
    EXPECT_EQ(GetParam().call(user), 0);
    // Must be an ASSERT, since the next lines index the first box.
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "Invalid User handle.");
    EXPECT_EQ(boxes_.boxes()[0].caption, std::string("K8DBN200 : ") + GetParam().routine);
  }
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(user_), 0);  // the live session is untouched
}

INSTANTIATE_TEST_SUITE_P(Exports, InvalidUserTest,
                         ::testing::Values(ExportCase{"DB_BeginWork", DB_BEGINWORK},
                                           ExportCase{"DB_CommitWork", DB_COMMITWORK},
                                           ExportCase{"DB_RollbackWork", DB_ROLLBACKWORK},
                                           ExportCase{"DB_TransactionInProgress",
                                                      DB_TRANSACTIONINPROGRESS}),
                         [](const auto& info) { return std::string(info.param.routine); });

using TransactionSessionTest = k8test::JournalTest;

// Interleaves two sessions: the second begin answers 1 because it belongs to another session,
// where a repeated begin in the same one answers 0. Committing the first must leave the second
// running until its own rollback.
TEST_F(TransactionSessionTest, EachSessionHasItsOwnTransaction) {
  const K8USER other = DB_INIT("OTHER", K8Init_SingleUser);
  ASSERT_NE(other, 0);
  EXPECT_EQ(DB_BEGINWORK(user_), 1);
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(other), 0);
  EXPECT_EQ(DB_BEGINWORK(other), 1);
  EXPECT_EQ(DB_COMMITWORK(user_), 1);
  EXPECT_EQ(DB_TRANSACTIONINPROGRESS(other), 1);
  EXPECT_EQ(DB_ROLLBACKWORK(other), 1);
  // The extra session is released here, after its transaction has ended; user_ belongs to the
  // fixture.
  EXPECT_EQ(DB_EXIT(other), 1);
}

}  // namespace
