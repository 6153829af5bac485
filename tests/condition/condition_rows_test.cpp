// Conditions over the six rows of PEOPLE: which rows each one selects.
//
//  #  NAME    CITY    AGE  PRICE   DUE       CODE  NOTES          ACTIVE
//  1  Smith   London   42   10.50  19940201     1  likes tea      T
//  2  SMALL   Paris    30    5.25  19931231     2                 F
//  3  ASMITH  london   42  100.00  (empty)      3  smith's notes  Y
//  4  Jones   Rome      7    0.00  19940315     4  tea            N
//  5  smith   Berlin   65   12.34  19940201     5                 y
//  6  Brown   (empty)  19   -2.50  19940102     6  Tea time       f
#include "condition_fixture.h"

namespace k8test {
namespace {

struct RowsCase {
  const char* condition;
  std::vector<int> rows;
};

class ConditionRowsTest : public ConditionTest {};

TEST_F(ConditionRowsTest, EachConditionSelectsItsRows) {
  const RowsCase cases[] = {
      // Texts compare without regard to case, after dropping trailing blanks.
      {"(NAME =^Smith^)", {1, 5}},
      {"(name = ^SMITH^)", {1, 5}},
      {"(NAME = ^smith   ^)", {1, 5}},
      {"(NAME <> ^Smith^)", {2, 3, 4, 6}},
      {"(NAME < ^J^)", {3, 6}},
      {"(NAME >= ^SMITH^)", {1, 5}},
      {"(CITY = ^^)", {6}},
      {"(NOTES = ^TEA^)", {4}},
      {"(NAME = CITY)", {}},
      // Qualified names.
      {"(PEOPLE.NAME = ^Jones^)", {4}},
      {"(people.name = ^jones^)", {4}},
      // Numbers.
      {"(AGE = 42)", {1, 3}},
      {"(AGE > 30)", {1, 3, 5}},
      {"(AGE <= 30)", {2, 4, 6}},
      {"(AGE >= 42)", {1, 3, 5}},
      {"(AGE < 19)", {4}},
      {"(PRICE = 10.5)", {1}},
      {"(PRICE < 0)", {6}},
      {"(PRICE = -2.5)", {6}},
      {"(PRICE=-2.50)", {6}},
      {"(CODE = 3)", {3}},
      {"(CODE > AGE)", {}},
      {"(AGE > PRICE)", {1, 2, 4, 5, 6}},
      // A number compared with a text: the text is converted.
      {"(CODE = ^3^)", {3}},
      {"(AGE > ^ 10 ^)", {1, 2, 3, 5, 6}},
      // Arithmetic: precedence, left to right, the 48-bit rounding.
      {"(PRICE * 2 = 21)", {1}},
      {"(PRICE + AGE = 52.5)", {1}},
      {"(AGE * 2 + 1 = 85)", {1, 3}},
      {"(AGE + 2 * 3 = 48)", {1, 3}},
      {"(AGE / 2 = 21)", {1, 3}},
      {"(AGE - 2 - 10 = 30)", {1, 3}},
      {"(AGE = 84 / 2)", {1, 3}},
      // 10^-13 is below half a unit of the format's last place for every price but 0.
      {"(PRICE + 0.0000000000001 = PRICE)", {1, 2, 3, 5, 6}},
      // Connectors: no precedence between AND and OR, groups as written.
      {"(AGE = 42 .AND. CITY = ^london^)", {1, 3}},
      {"(AGE = 42 .and. NAME = ^ASMITH^)", {3}},
      {"(AGE = 42 .OR. AGE = 7)", {1, 3, 4}},
      {"(AGE = 42 .Or. AGE = 7)", {1, 3, 4}},
      {"(AGE = 42 .OR. AGE = 7 .AND. CITY = ^Rome^)", {4}},
      {"(AGE = 42 .OR. AGE = 30 .AND. PRICE = 5.25)", {2}},
      {"(AGE = 7 .OR. (AGE = 42 .AND. CITY = ^London^))", {1, 3, 4}},
      {"((AGE = 42))", {1, 3}},
      {"( ( AGE = 42 ) .AND. ( NAME = ^Smith^ ) )", {1}},
      {"((AGE = 42 .OR. AGE = 65) .AND. (NAME = ^smith^ .OR. CITY = ^Paris^))", {1, 5}},
      {"(AGE = 42 .AND. (AGE = 65 .OR. NAME = ^ASMITH^))", {3}},
      // Parentheses and connectors inside literals.
      {"(NAME = ^)^ .OR. AGE = 7)", {4}},
      {"(NAME = ^(x)^ .OR. AGE = 19)", {6}},
      // Like.
      {"(NAME ~ ^SM*^)", {1, 2, 5}},
      {"(NAME ~ ^S?ITH^)", {1, 5}},
      {"(NAME ~ ^*SMITH^)", {1, 3, 5}},
      {"(NAME ~ ^*^)", {1, 2, 3, 4, 5, 6}},
      {"(NAME ~ ^?????^)", {1, 2, 4, 5, 6}},
      {"(NOTES ~ ^*tea*^)", {1, 4, 6}},
      {"(CITY ~ ^^)", {6}},
      {"(NAME ~ CITY)", {}},
      {"(ACTIVE ~ ^T^)", {1}},
      {"(PRICE ~ ^10.5*^)", {1}},
      {"(PRICE ~ ^-*^)", {6}},
      {"(AGE ~ ^42.0000^)", {1, 3}},
      // The mix rules judge each expression on its own: an operator on the left and a literal
      // on the right make a valid predicate.
      {"( AGE + 0 ~ ^30.0000^ )", {2}},
      {"(PRICE * 2 > ^10^)", {1, 2, 3, 5}},
      {"(^43^ = AGE + 1)", {1, 3}},
      {"(CODE ~ ^1.*^)", {1}},
      {"(DUE ~ ^1994*^)", {1, 4, 5, 6}},
      // Logicals: T, t, Y and y are true, any other character false.
      {"(ACTIVE = ^T^)", {1, 3, 5}},
      {"(ACTIVE = ^y^)", {1, 3, 5}},
      {"(ACTIVE = ^n^)", {2, 4, 6}},
      {"(ACTIVE = ^X^)", {2, 4, 6}},
      {"(ACTIVE <> ^Y^)", {2, 4, 6}},
      // Dates compare as day numbers; the empty date counts 0.
      {"(DUE = ^19940201^)", {1, 5}},
      {"(DUE > ^19940101^)", {1, 4, 5, 6}},
      {"(DUE < ^19940102^)", {2, 3}},
      {"(DUE = ^^)", {3}},
      {"(DUE = DUE)", {1, 2, 3, 4, 5, 6}},
      {"(DUE + 1 > DUE)", {1, 2, 3, 4, 5, 6}},
      {"(^19940201^ = DUE)", {1, 5}},
      {"(DUE > 0)", {1, 2, 4, 5, 6}},
      // Other combinations of comparison characters make the predicate false.
      {"(AGE => 42)", {}},
      {"(AGE =< 42)", {}},
      {"(NAME >< ^x^)", {}},
      {"(AGE ~= 42)", {}},
      // Binary columns compare with nothing.
      {"(PHOTO = ^^)", {}},
  };
  for (const RowsCase& c : cases) {
    EXPECT_EQ(RowsFound(c.condition), c.rows) << c.condition;
  }
}

TEST_F(ConditionRowsTest, DateLiteralsAreReadInTheSessionsDefaultFormat) {
  session_->defaultDateFormat = "DD/MM/YY";
  EXPECT_EQ(RowsFound("(DUE > ^01/02/94^)"), (std::vector<int>{4}));
  EXPECT_EQ(RowsFound("(DUE = ^02/01/94^)"), (std::vector<int>{6}));
  // A Like on a date writes the date in the default format.
  EXPECT_EQ(RowsFound("(DUE ~ ^01/02/*^)"), (std::vector<int>{1, 5}));
  EXPECT_EQ(RowsFound("(DUE ~ ^*/12/93^)"), (std::vector<int>{2}));
  // A two-digit year below the pivot belongs to the 2000s.
  EXPECT_EQ(RowsFound("(DUE < ^01/01/09^)"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(RowsFound("(DUE < ^01/01/10^)"), (std::vector<int>{3}));
}

TEST_F(ConditionRowsTest, SeveralCompiledConditionsInOneListAreJoinedByAnd) {
  k8::query::Condition condition = Compile("(AGE = 42 .OR. AGE = 7)");
  size_t position = 0;
  ASSERT_TRUE(k8::query::CompileCondition(*session_, *people_, "(CITY = ^Rome^ .OR. CITY = ^x^)",
                                          position, condition));
  std::vector<int> found;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (k8::query::EvaluateCondition(*session_, condition, *rows_[i]).value_or(false)) {
      found.push_back(static_cast<int>(i) + 1);
    }
  }
  EXPECT_EQ(found, (std::vector<int>{4}));
}

TEST_F(ConditionRowsTest, EmptyConditionIsSatisfied) {
  const std::optional<bool> satisfied = k8::query::EvaluateCondition(*session_, {}, *rows_[0]);
  ASSERT_TRUE(satisfied.has_value());
  EXPECT_TRUE(*satisfied);
}

TEST_F(ConditionRowsTest, EveryPredicateIsEvaluatedWithoutShortCut) {
  // The first predicate is false for row 1, yet the second one is still read and its error
  // ends the evaluation.
  const k8::query::Condition condition = Compile("(AGE = 0 .AND. NAME = 12)");
  EXPECT_FALSE(k8::query::EvaluateCondition(*session_, condition, *rows_[0]).has_value());
  EXPECT_EQ(TakeMessages(),
            (std::vector<std::string>{
                "Could not convert character value \"Smith\" to a numeric value."}));
}

TEST_F(ConditionRowsTest, ColumnValuesAreFetchedForEveryPredicate) {
  const k8::query::Condition condition = Compile("(AGE = 42 .AND. AGE > 1 .AND. NAME = ^x^)");
  ASSERT_TRUE(k8::query::EvaluateCondition(*session_, condition, *rows_[0]).has_value());
  EXPECT_EQ(rows_[0]->reads(), 3);
}

}  // namespace
}  // namespace k8test
