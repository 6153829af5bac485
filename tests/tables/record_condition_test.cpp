// Conditions decided from the record bytes give the evaluator's answers: every predicate form
// over every column type, on rows with the values where a quicker reading could go wrong
// (case, trailing blanks, empty fields, the 48-bit real's rounding, high characters), and the
// rows DB_GETFIRSTROWWHERE and DB_GETNEXTROWWHERE find are the rows the evaluator accepts.
#include <map>
#include <optional>

#include "query/condition_compiler.h"
#include "query/condition_evaluator.h"
#include "query/table_condition.h"
#include "tables_fixture.h"

namespace k8test {
namespace {

class RecordConditionTest : public TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    if (HasFatalFailure()) return;
    DB_SETDEFAULTDATEFORMAT(user_, "DD/MM/YYYY");
    MakeCatalog([&](K8CAT catalog) {
      const K8TDEF t = Table(catalog, "Kinds", "KINDS.DBF", "KIND");
      Column(t, "ID", K8Column_Character, 4);
      Column(t, "NAME", K8Column_Character, 12);
      Column(t, "AMOUNT", K8Column_Numeric, 9, 2);
      Column(t, "BIG", K8Column_Numeric, 15, 3);
      Column(t, "SERIAL", K8Column_AutoKey, 8);
      Column(t, "BORN", K8Column_Date);
      Column(t, "ACTIVE", K8Column_Logical);
      Column(t, "NOTES", K8Column_Memo);
      ASSERT_EQ(DB_DEFINEPK(user_, t, "ID"), 1);
    });
    table_ = Open("Kinds");
    ASSERT_NE(table_, 0);
    const std::vector<RowValues> rows = {
        {{"ID", "r1"}, {"NAME", "Smith"}, {"AMOUNT", "12.5"}, {"BIG", "1234567890.001"},
         {"BORN", "02/01/1994"}, {"ACTIVE", "T"}, {"NOTES", "smith"}},
        {{"ID", "r2"}, {"NAME", "SMITH"}, {"AMOUNT", "-12.5"}, {"BIG", "0"},
         {"ACTIVE", "F"}},
        {{"ID", "r3"}, {"NAME", "smith  "}, {"AMOUNT", "0"}, {"BIG", "-0.001"},
         {"BORN", "31/12/1999"}},
        {{"ID", "r4"}, {"NAME", ""}, {"BIG", "99999999999.999"}, {"NOTES", "x"}},
        {{"ID", "r5"}, {"NAME", "Smi"}, {"AMOUNT", "999999.99"}, {"BIG", "0.1"}},
        {{"ID", "r6"}, {"NAME", "Smithson"}, {"AMOUNT", "0.01"}, {"BIG", "1234567890.002"}},
        {{"ID", "r7"}, {"NAME", "\xC9lan"}, {"AMOUNT", "-0.01"}, {"BIG", "1234567890"}},
        {{"ID", "r8"}, {"NAME", "a b"}, {"AMOUNT", "1"}, {"BIG", "-1234567890.001"}},
        {{"ID", "r9"}, {"NAME", "Zed"}, {"AMOUNT", "12.50"}, {"BIG", "7"}},
    };
    for (const RowValues& row : rows) {
      AddRow(table_, row);
      if (HasFatalFailure()) return;
    }
    TakeMessages();
  }

  struct Answer {
    std::vector<std::string> ids;  // the rows the condition holds for, in record order
    Messages messages;             // what an evaluation error reported
    bool operator==(const Answer&) const = default;
    friend void PrintTo(const Answer& answer, std::ostream* out) {
      *out << "rows {" << testing::PrintToString(answer.ids) << "} messages "
           << testing::PrintToString(answer.messages);
    }
  };

  // Every row in record order through the evaluator alone, and through the condition
  // navigation uses (the record bytes where it can).
  std::pair<Answer, Answer> BothWays(const std::string& text) {
    k8::query::TableInstance& instance = Instance(table_);
    size_t position = 0;
    k8::query::Condition items;
    EXPECT_TRUE(k8::query::CompileCondition(session(), *instance.definition, "(" + text + ")",
                                            position, items))
        << text << ": " << Joined(TakeMessages());
    k8::query::Condition copy = items;
    const std::unique_ptr<k8::query::RowCondition> quick =
        k8::query::MakeRowCondition(std::move(copy));
    const std::unique_ptr<k8::query::ConditionRow> row =
        k8::query::MakeInstanceRow(session(), instance);
    Answer plain, fast;
    EXPECT_TRUE(k8::SetOrder(DataFile(table_), 0));
    uint8_t found = 0;
    for (DB_GETFIRSTROW(user_, table_, &found); found; DB_GETNEXTROW(user_, table_, &found)) {
      const std::string id = Text(table_, "ID");
      const std::optional<bool> truth = k8::query::EvaluateCondition(session(), items, *row);
      k8::AddMessage(session(), "end of row " + id);
      k8::Report(session());
      if (truth.value_or(false)) plain.ids.push_back(id);
      for (const std::string& m : TakeMessages()) plain.messages.push_back(m);
      bool satisfied = false;
      const bool evaluated = quick->Evaluate(session(), instance, &satisfied);
      k8::AddMessage(session(), "end of row " + id);
      k8::Report(session());
      if (evaluated && satisfied) fast.ids.push_back(id);
      for (const std::string& m : TakeMessages()) fast.messages.push_back(m);
    }
    return {plain, fast};
  }

  std::vector<std::string> Navigated(const std::string& text) {
    EXPECT_TRUE(k8::SetOrder(DataFile(table_), 0));
    std::vector<std::string> ids;
    uint8_t found = 0;
    int16_t ok = DB_GETFIRSTROWWHERE(user_, table_, text.c_str(), &found);
    while (ok == 1 && found) {
      ids.push_back(Text(table_, "ID"));
      ok = DB_GETNEXTROWWHERE(user_, table_, &found);
    }
    TakeMessages();
    return ids;
  }

  K8TABLE table_ = 0;
};

TEST_F(RecordConditionTest, EveryPredicateFormGivesTheEvaluatorsRows) {
  const std::vector<std::string> conditions = {
      // Character columns with literals: case, trailing blanks, prefixes, the empty text, a
      // character above 0x7F, every operator.
      "NAME = ^smith^", "NAME = ^SMITH   ^", "NAME <> ^Smith^", "NAME < ^Smith^",
      "NAME > ^smith^", "NAME <= ^SMI^", "NAME >= ^smi^", "NAME = ^^", "NAME > ^^",
      "NAME = ^\xC9LAN^", "NAME > ^Z^", "NAME = ^a b^", "ID = ^R5^", "NAME => ^Smith^",
      "NAME ~ ^SM*^",
      // Numeric and AutoKey columns with numbers: signs, zero, the empty field, rounding to
      // the 48-bit real (BIG's last digit lies below its 40 bits at this size).
      "AMOUNT = 12.5", "AMOUNT = -12.5", "AMOUNT > 0", "AMOUNT < 0", "AMOUNT = 0",
      "AMOUNT >= 999999.99", "AMOUNT <= -0.01", "AMOUNT <> 12.50", "AMOUNT = 0.010",
      "BIG = 1234567890.0015", "BIG = 1234567890.001", "BIG > 1234567890", "BIG < -1234567890",
      "BIG = 99999999999.999", "BIG >= 0.1", "SERIAL = 3", "SERIAL > 7", "SERIAL <= 1",
      // Forms the record bytes do not decide: other comparisons, other types, expressions.
      "AMOUNT = ^12.5^", "NAME = 5", "AMOUNT * 2 = 25", "AMOUNT = BIG", "NAME = ID",
      "BORN > ^01/01/1995^", "BORN = 0", "ACTIVE = ^Y^", "ACTIVE <> ^T^", "NOTES = ^SMITH^",
      "AMOUNT ~ ^12*^", "SERIAL = ^01/01/1994^",
      // Connectors and groups mixing both kinds.
      "NAME = ^smith^ .AND. AMOUNT > 0", "NAME = ^zed^ .OR. AMOUNT < 0 .AND. BIG > 0",
      "(AMOUNT = 0 .OR. (NAME > ^S^ .AND. ACTIVE = ^F^)) .OR. SERIAL = 9",
      // Evaluation errors after a decided predicate: the same messages, the same rows.
      "AMOUNT > 0 .AND. NAME > 1", "NAME = ^Smith^ .AND. ACTIVE = ^TRUE^",
  };
  for (const std::string& condition : conditions) {
    const auto [plain, fast] = BothWays(condition);
    EXPECT_EQ(fast, plain) << condition;
    const bool clean =
        std::all_of(plain.messages.begin(), plain.messages.end(),
                    [](const std::string& m) { return m.starts_with("end of row"); });
    if (clean) {  // no evaluation error
      EXPECT_EQ(Navigated("(" + condition + ")"), plain.ids) << condition;
    }
  }
}

// A compiled condition follows the row and the instance it is evaluated on: the same condition
// on a later instance of the table reads that instance's rows.
TEST_F(RecordConditionTest, TheRecordTestsFollowTheInstanceAndItsRow) {
  k8::query::TableInstance& first = Instance(table_);
  size_t position = 0;
  k8::query::Condition items;
  ASSERT_TRUE(k8::query::CompileCondition(session(), *first.definition, "(NAME = ^zed^)",
                                          position, items));
  const std::unique_ptr<k8::query::RowCondition> condition =
      k8::query::MakeRowCondition(std::move(items));
  uint8_t found = 0;
  ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, table_, "(ID = ^r9^)", &found), 1);
  ASSERT_TRUE(found);
  bool satisfied = false;
  ASSERT_TRUE(condition->Evaluate(session(), first, &satisfied));
  EXPECT_TRUE(satisfied);
  ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, table_, "(ID = ^r1^)", &found), 1);
  ASSERT_TRUE(condition->Evaluate(session(), first, &satisfied));
  EXPECT_FALSE(satisfied);

  DB_CLOSETABLE(user_, table_);
  table_ = Open("Kinds");
  ASSERT_NE(table_, 0);
  ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, table_, "(ID = ^r9^)", &found), 1);
  ASSERT_TRUE(found);
  ASSERT_TRUE(condition->Evaluate(session(), Instance(table_), &satisfied));
  EXPECT_TRUE(satisfied);
}

}  // namespace
}  // namespace k8test
