// The choice of an index and of the key text to seek, and the soundness of every key: each row
// that satisfies the condition has a key value that starts with the key text.
//
// Indexes of PEOPLE: 1 CODE (width 6), 2 NAME (20), 3 CITY (15) + AGE (3), 4 DUE (8),
// 5 AGE, 6 AGE + NAME, 7 PRICE (8, 2 decimals).
#include "condition_fixture.h"
#include "frame/dates.h"
#include "query/condition_index.h"
#include "query/folded_key.h"

namespace k8test {
namespace {

class IndexChoiceTest : public ConditionTest {
 protected:
  const Index* IndexNumber(int number) const {
    return number == 0 ? nullptr : people_->indexes[static_cast<size_t>(number - 1)];
  }

  // lettersFold as for an operator cursor (false) or a table cursor (true).
  std::optional<k8::query::IndexChoice> Choose(const std::string& text, int orderIndex = 0,
                                               bool lettersFold = false) {
    const k8::query::Condition condition = Compile(text);
    return k8::query::ChooseIndex(*session_, condition, people_->indexes, IndexNumber(orderIndex),
                                  *people_, lettersFold);
  }

  // The key value of a row for an index: each key column's field text padded to its width.
  std::string KeyValue(const MemoryRow& row, const Index& index) {
    std::string key;
    for (const Column* column : index.columns) {
      std::string part = *const_cast<MemoryRow&>(row).ValueText(*column);
      part.resize(static_cast<size_t>(k8::query::KeyWidth(*column)), ' ');
      key += part;
    }
    return key;
  }
};

struct ChoiceCase {
  std::string condition;
  int orderIndex;  // 0: none
  int index;       // 0: no index is used
  std::string key;
};

TEST_F(IndexChoiceTest, EachConditionChoosesItsIndexAndKey) {
  const std::string due = std::to_string(k8::DayNumber("19940201"));
  const ChoiceCase cases[] = {
      {"(CODE = 3)", 0, 1, "     3"},
      {"(CODE = ^ 3^)", 0, 1, "     3"},
      {"(CODE = ^x^)", 0, 1, ""},
      // Texts compare without regard to case: for an operator cursor a key part stops before the
      // first letter.
      {"(NAME = ^Smith^)", 0, 2, ""},
      {"(NAME = ^12 Main^)", 0, 2, "12 "},
      {"(NAME = ^1234^)", 0, 2, "1234"},
      {"(NAME = ^1234  ^)", 0, 2, "1234"},
      {"(NAME = ^^)", 0, 2, ""},
      {"(NAME ~ ^12*^)", 0, 2, "12"},
      {"(NAME ~ ^1?3^)", 0, 2, "1"},
      {"(NAME ~ ^*x^)", 0, 2, ""},
      {"(NAME = 12)", 0, 2, ""},
      // Parts at the running offset of their key column.
      {"(CITY = ^123^ .AND. AGE = 42)", 0, 3, "123" + std::string(12, ' ') + " 42"},
      {"(CITY = ^^ .AND. AGE = 7)", 0, 3, std::string(15, ' ') + "  7"},
      {"(CITY = ^London^ .AND. AGE = 42)", 0, 3, ""},
      {"(CITY ~ ^12*^ .AND. AGE = 42)", 0, 3, "12"},
      // The most matching key columns win, the first index on a tie.
      {"(AGE = 42)", 0, 5, " 42"},
      {"(AGE = 42 .AND. NAME = ^007^)", 0, 6, " 42007"},
      {"(AGE = 42 .AND. NAME = ^Bond^)", 0, 6, " 42"},
      {"(AGE = 42 .AND. CITY = ^x^)", 0, 5, " 42"},
      // The first candidate must be on the first key column.
      {"(NAME = ^x^ .AND. AGE = 42)", 0, 2, ""},
      {"(CODE = 1 .AND. (AGE = 42))", 0, 1, "     1"},
      {"(DUE = ^19940201^)", 0, 4, "19940201"},
      {"(DUE = " + due + ")", 0, 4, "19940201"},
      {"(DUE = 0)", 0, 4, ""},
      {"(DUE = ^^)", 0, 4, ""},
      {"(PRICE = 10.5)", 0, 7, "   10.50"},
      {"(PRICE = ^ 10.5 ^)", 0, 7, "   10.50"},
      {"(PRICE = -2.5)", 0, 7, "   -2.50"},
      {"(PRICE ~ ^1*^)", 0, 7, ""},
      // A "~" pattern that starts with "*" is a candidate only as the last predicate.
      {"(NAME ~ ^*x^ .AND. CODE = 1)", 0, 1, "     1"},
      {"(CODE = 1 .AND. NAME ~ ^*x^)", 0, 1, "     1"},
      // No index.
      {"(AGE = 42 .OR. CODE = 1)", 0, 0, ""},
      {"(AGE > 42)", 0, 0, ""},
      {"(AGE <> 42)", 0, 0, ""},
      {"(AGE + 0 = 42)", 0, 0, ""},
      {"(NAME = CITY)", 0, 0, ""},
      {"(^x^ = NAME)", 0, 0, ""},
      {"(NOTES = ^x^)", 0, 0, ""},
      {"(ACTIVE = ^T^)", 0, 0, ""},
      {"(NAME = ^" + std::string(300, '1') + "^)", 0, 0, ""},
      {"(NAME = ^" + std::string(255, '1') + "^)", 0, 2, std::string(255, '1')},
      // With an order index only that index is considered.
      {"(CODE = 1)", 2, 0, ""},
      {"(AGE = 42 .AND. NAME = ^007^)", 6, 6, " 42007"},
      {"(AGE = 42 .AND. NAME = ^007^)", 5, 5, " 42"},
      {"(AGE = 42)", 6, 6, " 42"},
  };
  for (const ChoiceCase& c : cases) {
    const std::optional<k8::query::IndexChoice> choice = Choose(c.condition, c.orderIndex);
    const std::string what = c.condition + " order " + std::to_string(c.orderIndex);
    ASSERT_EQ(choice.has_value(), c.index != 0) << what;
    if (choice) {
      EXPECT_EQ(choice->index, IndexNumber(c.index)) << what;
      EXPECT_EQ(choice->key, c.key) << what;
      EXPECT_FALSE(choice->keyFoldsCase) << what;
    }
    EXPECT_TRUE(TakeMessages().empty()) << what;
  }
}

// For a table cursor, which can search every case variant of a key, the letters stay in it.
TEST_F(IndexChoiceTest, ForATableCursorTheKeyKeepsItsLettersAndSaysTheyFold) {
  struct FoldCase {
    std::string condition;
    int index;
    std::string key;
    bool folds;
  };
  const FoldCase cases[] = {
      {"(NAME = ^Smith^)", 2, "Smith", true},
      {"(NAME = ^12 Main  ^)", 2, "12 Main", true},
      {"(NAME ~ ^Sm*th^)", 2, "Sm", true},
      {"(NAME ~ ^S?ith^)", 2, "S", true},
      {"(NAME = ^1234^)", 2, "1234", false},
      {"(CITY = ^London^ .AND. AGE = 42)", 3, "London" + std::string(9, ' ') + " 42", true},
      {"(AGE = 42 .AND. NAME = ^Bond^)", 6, " 42Bond", true},
      {"(CODE = ^x^)", 1, "", false},
      {"(CODE = 3)", 1, "     3", false},
      {"(NAME = 12)", 2, "", false},
  };
  for (const FoldCase& c : cases) {
    const std::optional<k8::query::IndexChoice> choice = Choose(c.condition, 0, true);
    ASSERT_TRUE(choice.has_value()) << c.condition;
    EXPECT_EQ(choice->index, IndexNumber(c.index)) << c.condition;
    EXPECT_EQ(choice->key, c.key) << c.condition;
    EXPECT_EQ(choice->keyFoldsCase, c.folds) << c.condition;
  }
}

TEST_F(IndexChoiceTest, ADateThatCannotBeReadAddsItsMessageAndUsesNoIndex) {
  EXPECT_FALSE(Choose("(DUE = ^bad^)").has_value());
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Error formatting the date \"bad\" - must be a valid date in the format "
                "\"YYYYMMDD\". " +
                k8::ReadAndCheckDate("bad", "YYYYMMDD", 10).reason}));
  session_->defaultDateFormat = "DD/MM/YYYY";
  const std::optional<k8::query::IndexChoice> choice = Choose("(DUE = ^01/02/1994^)");
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->key, "19940201");
}

TEST_F(IndexChoiceTest, CandidatesMustNameColumnsOfTheBaseTable) {
  for (const auto& [text, chosen] : {std::pair<const char*, bool>{"(ORDERS.NAME = ^1^)", false},
                                     {"(PEOPLE.NAME = ^1^)", true},
                                     {"(ITEM = ^1^)", false}}) {
    const k8::query::Condition condition = Compile(text, joined_.get());
    const auto choice =
        k8::query::ChooseIndex(*session_, condition, people_->indexes, nullptr, *people_, false);
    EXPECT_EQ(choice.has_value(), chosen) << text;
  }
}

TEST_F(IndexChoiceTest, EverySatisfyingRowsKeyStartsWithTheKey) {
  // Conditions whose literal differs from the stored text only in case, in trailing blanks,
  // in its form as a number, or by wildcards: a key taken from the literal as written would
  // pass by the rows that satisfy them.
  const char* const conditions[] = {
      "(NAME = ^SMITH^)",
      "(name = ^smith^)",
      "(NAME = ^Smith   ^)",
      "(NAME ~ ^sm*^)",
      "(NAME ~ ^S?ITH^)",
      "(NAME ~ ^*h^)",
      "(CITY = ^LONDON^ .AND. AGE = 42)",
      "(AGE = 42)",
      "(AGE = 42.0)",
      "(AGE = ^42^)",
      "(AGE = ^ 042 ^)",
      "(CODE = 1)",
      "(CODE = ^1^)",
      "(PRICE = 10.5)",
      "(PRICE = ^10.50^)",
      "(PRICE = -2.5)",
      "(DUE = ^19940201^)",
      "(DUE = ^^)",
      "(CITY = ^^ .AND. AGE = 19)",
      "(AGE = 42 .AND. NAME = ^smith^)",
      "(AGE = 65 .AND. NAME ~ ^SM*^)",
  };
  for (const char* text : conditions) {
    for (const bool lettersFold : {false, true}) {
      const k8::query::Condition condition = Compile(text);
      const std::optional<k8::query::IndexChoice> choice = k8::query::ChooseIndex(
          *session_, condition, people_->indexes, nullptr, *people_, lettersFold);
      ASSERT_TRUE(choice.has_value()) << text;
      int satisfying = 0;
      for (const auto& row : rows_) {
        if (!k8::query::EvaluateCondition(*session_, condition, *row).value_or(false)) continue;
        ++satisfying;
        const std::string key = KeyValue(*row, *choice->index);
        const bool begins = choice->keyFoldsCase
                                ? k8::query::FoldedKeyBegins(key, choice->key)
                                : key.compare(0, choice->key.size(), choice->key) == 0;
        EXPECT_TRUE(begins) << text << (lettersFold ? " folding" : "") << ": key \""
                            << choice->key << "\", row key \"" << key << "\"";
      }
      EXPECT_GT(satisfying, 0) << text;
    }
  }
}

TEST_F(IndexChoiceTest, AppendedConditionsAreChosenFromTogether) {
  k8::query::Condition condition = Compile("(CODE = 1)");
  size_t position = 0;
  ASSERT_TRUE(
      k8::query::CompileCondition(*session_, *people_, "(NAME = ^x^)", position, condition));
  const auto choice =
      k8::query::ChooseIndex(*session_, condition, people_->indexes, nullptr, *people_, false);
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->index, IndexNumber(1));
  EXPECT_EQ(choice->key, "     1");
}

TEST_F(IndexChoiceTest, AnEmptyConditionUsesNoIndex) {
  EXPECT_FALSE(
      k8::query::ChooseIndex(*session_, {}, people_->indexes, nullptr, *people_, false)
                   .has_value());
}

}  // namespace
}  // namespace k8test
