// Navigation with a condition: the rows each condition selects, in the order the condition's
// index or the instance's order gives, forward and backward, over the model table with its
// deleted rows; the stored condition; compile and evaluation errors.
#include <cctype>
#include <functional>
#include <map>

#include "navigation_model.h"

namespace k8test {
namespace {

class WhereTest : public NavigationModelTest {
 protected:
  // Walks with DB_GETFIRSTROWWHERE and DB_GETNEXTROWWHERE (or the last and previous forms).
  std::vector<std::string> WalkWhere(const std::string& condition, bool backward) {
    std::vector<std::string> seen;
    uint8_t found = 0;
    int16_t result = backward ? DB_GETLASTROWWHERE(user_, table_, condition.c_str(), &found)
                              : DB_GETFIRSTROWWHERE(user_, table_, condition.c_str(), &found);
    while (result == 1 && found == 1 && seen.size() <= rows_.size()) {
      seen.push_back(Text(table_, "ID"));
      result = backward ? DB_GETPREVROWWHERE(user_, table_, &found)
                        : DB_GETNEXTROWWHERE(user_, table_, &found);
    }
    EXPECT_EQ(result, 1) << Joined(TakeMessages());
    if (backward) std::reverse(seen.begin(), seen.end());
    return seen;
  }

  std::vector<std::string> Select(const std::vector<ModelRow>& ordered,
                                  const std::function<bool(const ModelRow&)>& keep) {
    std::vector<ModelRow> rows;
    for (const ModelRow& row : ordered) {
      if (keep(row)) rows.push_back(row);
    }
    return Ids(rows);
  }

  static double AgeOf(const ModelRow& row) { return std::stod(row.age); }
};

TEST_F(WhereTest, EachConditionSelectsItsRowsInBothDirections) {
  // An age that several live rows share, so that the seek on the AGE index meets equal keys.
  std::map<std::string, int> ageCounts;
  for (const ModelRow& row : Live()) ++ageCounts[row.age];
  std::string sharedAge = Live().front().age;
  for (const auto& [age, count] : ageCounts) {
    if (count > ageCounts[sharedAge]) sharedAge = age;
  }

  struct Case {
    std::string condition;
    const char* order;
    std::vector<ModelRow> ordered;
    std::function<bool(const ModelRow&)> keep;
  };
  const std::vector<Case> cases = {
      // The NAME + CITY index leads with the compared column: the rows come in its order.
      {"NAME = ^Bea^", "", Ordered(ByNameCity),
       [](const ModelRow& r) { return r.name == "Bea"; }},
      {"name = ^bea^ .AND. CITY = ^Rome^", "NAME + CITY", Ordered(ByNameCity),
       [](const ModelRow& r) { return r.name == "Bea" && r.city == "Rome"; }},
      // Seeks with the AGE index: the rows come in its order.
      {"AGE = " + sharedAge, "", Ordered(ByAge),
       [&](const ModelRow& r) { return r.age == sharedAge; }},
      {"AGE > 50 .OR. NAME = ^Al^", "AGE", Ordered(ByAge),
       [](const ModelRow& r) { return AgeOf(r) > 50 || r.name == "Al"; }},
      {"NAME ~ ^?e*^", "", Ordered(ByNameCity),
       [](const ModelRow& r) { return r.name == "Bea"; }},
      // An OR uses no index: the instance's order.
      {"NAME = ^Cy^ .OR. NAME = ^Bea^", "", Ordered(ByKey),
       [](const ModelRow& r) { return r.name == "Cy" || r.name == "Bea"; }},
      {"AGE < 0", "", Ordered(ByAge), [](const ModelRow&) { return false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    ASSERT_EQ(DB_SETORDER(user_, table_, c.order), 1) << Joined(TakeMessages());
    // An empty order keeps the data file's order: put it on the primary key.
    if (std::string(c.order).empty()) {
      ASSERT_EQ(DB_SETORDER(user_, table_, "ID"), 1);
    }
    ASSERT_EQ(DB_SETORDER(user_, table_, c.order), 1);
    const std::vector<std::string> want = Select(c.ordered, c.keep);
    EXPECT_EQ(WalkWhere(c.condition, false), want);
    EXPECT_EQ(WalkWhere(c.condition, true), want);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

// Names that differ only in case: an equality or a pattern on a text column seeks each case
// variant of the literal in the NAME + CITY index and meets the rows in that index's order, the
// same rows a walk over every row would keep.
TEST_F(WhereTest, TextConditionsFindEveryCaseVariantInIndexOrder) {
  const char* const variants[] = {"bea", "BEA", "bEa", "Beatrix", "BEATRIX", "be", "Ben",
                                  "bEN", "BEB", "b@a", "Bea ", "ALBEA"};
  int serial = 900;
  for (const char* name : variants) {
    for (const char* city : {"Oslo", "ROME"}) {
      ModelRow row;
      row.id = "K" + std::to_string(serial++);
      row.name = name;
      row.city = city;
      row.age = "1.0";
      row.record = static_cast<int32_t>(rows_.size()) + 1;
      Add(row);
    }
  }
  auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  struct Case {
    std::string condition;
    std::function<bool(const ModelRow&)> keep;
  };
  const std::vector<Case> cases = {
      {"NAME = ^bEA^", [&](const ModelRow& r) { return upper(r.name) == "BEA"; }},
      {"NAME = ^beatrix^", [&](const ModelRow& r) { return upper(r.name) == "BEATRIX"; }},
      {"NAME ~ ^be*^", [&](const ModelRow& r) { return upper(r.name).rfind("BE", 0) == 0; }},
      {"NAME ~ ^B?a*^",
       [&](const ModelRow& r) {
         const std::string n = upper(r.name);
         return n.size() >= 3 && n[0] == 'B' && n[2] == 'A';
       }},
      {"NAME = ^Bea^ .AND. CITY = ^rome^",
       [&](const ModelRow& r) { return upper(r.name) == "BEA" && upper(r.city) == "ROME"; }},
      {"NAME = ^Zed^", [](const ModelRow&) { return false; }},
  };
  ASSERT_EQ(DB_SETORDER(user_, table_, "NAME + CITY"), 1) << Joined(TakeMessages());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    const std::vector<std::string> want = Select(Ordered(ByNameCity), c.keep);
    EXPECT_EQ(WalkWhere(c.condition, false), want);
    EXPECT_EQ(WalkWhere(c.condition, true), want);
  }
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(WhereTest, ABlankConditionIsPlainNavigationAndIsStoredEmpty) {
  const std::vector<std::string> all = Ids(Ordered(ByKey));
  for (const char* blank : {static_cast<const char*>(nullptr), "", "  \t "}) {
    EXPECT_EQ(WalkWhere(blank ? blank : "", false), all);
    uint8_t found = 0;
    ASSERT_EQ(DB_GETFIRSTROWWHERE(user_, table_, blank, &found), 1);
    ASSERT_EQ(found, 1);
    ASSERT_EQ(DB_GETNEXTROWWHERE(user_, table_, &found), 1);
    EXPECT_EQ(Text(table_, "ID"), all[1]);
  }
}

TEST_F(WhereTest, NextWhereContinuesWithTheStoredConditionAfterPlainMoves) {
  const std::vector<ModelRow> byKey = Ordered(ByKey);
  uint8_t found = 0;
  // With an OR no index seeks: the stored condition walks in the instance's order.
  ASSERT_EQ(DB_GETLASTROWWHERE(user_, table_, "NAME = ^Cy^ .OR. AGE < 0", &found), 1);
  ASSERT_EQ(DB_GETFIRSTROW(user_, table_, &found), 1);
  ASSERT_EQ(DB_GETNEXTROW(user_, table_, &found), 1);
  // The next Cy after the second row of the key order.
  std::string want;
  for (size_t i = 2; i < byKey.size() && want.empty(); ++i) {
    if (byKey[i].name == "Cy") want = byKey[i].id;
  }
  ASSERT_FALSE(want.empty());
  ASSERT_EQ(DB_GETNEXTROWWHERE(user_, table_, &found), 1);
  ASSERT_EQ(found, 1);
  EXPECT_EQ(Text(table_, "ID"), want);
}

TEST_F(WhereTest, ACompileErrorFailsTheCallAndLeavesNoCondition) {
  uint8_t found = 1;
  EXPECT_EQ(DB_GETFIRSTROWWHERE(user_, table_, "NAME = ", &found), 0);
  EXPECT_EQ(found, 0);
  const Messages messages = TakeMessages();
  ASSERT_EQ(messages.size(), 3u) << Joined(messages);
  EXPECT_EQ(messages[0].rfind("Syntax error in expression", 0), 0u) << messages[0];
  EXPECT_EQ(messages[1], "Syntax error in RESTRICT expression.");
  EXPECT_EQ(messages[2], "Error in \"DB_GetFirstRowWhere\".");
  // The stored condition is empty: next-where is plain next.
  ASSERT_EQ(DB_GETFIRSTROW(user_, table_, &found), 1);
  ASSERT_EQ(DB_GETNEXTROWWHERE(user_, table_, &found), 1);
  EXPECT_EQ(Text(table_, "ID"), Ids(Ordered(ByKey))[1]);
}

TEST_F(WhereTest, AnEvaluationErrorFailsTheCall) {
  int16_t found = 5;
  EXPECT_EQ(DB_GETFIRSTROWWHERE_C(user_, table_, "BORN > ^31/31/99^", &found), 0);
  EXPECT_EQ(found, 0);
  const Messages messages = TakeMessages();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "Error evaluating condition.");
  EXPECT_EQ(messages.back(), "Error in \"DB_GetFirstRowWhere\".");
}

TEST_F(WhereTest, TheWideFormsStoreSixteenBits) {
  int16_t found = -1;
  ASSERT_EQ(DB_GETFIRSTROWWHERE_C(user_, table_, "NAME = ^Di^", &found), 1);
  EXPECT_EQ(found, 1);
  ASSERT_EQ(DB_GETLASTROWWHERE_C(user_, table_, "AGE < 0", &found), 1);
  EXPECT_EQ(found, 0);
  found = -1;
  ASSERT_EQ(DB_GETPREVROWWHERE_C(user_, table_, &found), 1);
  EXPECT_EQ(found, 0);
  found = -1;
  ASSERT_EQ(DB_GETFIRSTROW_C(user_, table_, &found), 1);
  EXPECT_EQ(found, 1);
  found = -1;
  ASSERT_EQ(DB_GETLASTROW_C(user_, table_, &found), 1);
  ASSERT_EQ(DB_GETNEXTROW_C(user_, table_, &found), 1);
  EXPECT_EQ(found, 0);
  found = -1;
  ASSERT_EQ(DB_GETPREVROW_C(user_, table_, &found), 1);
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace k8test
