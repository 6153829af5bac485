// The relational operator table: its 13 entries in order, keyword lookup without regard to case,
// and its place in the engine state.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "frame/engine_state.h"
#include "query/relational_analyzer.h"
#include "query/relational_operator_table.h"

namespace k8test {
namespace {

using k8::query::RelationalOperator;
using k8::query::RelationalOperators;

// One expected row of the table. Position carries meaning: the row at index i describes operator
// number i + 1, so reordering the rows changes what the tests expect.
struct Entry {
  const char* keyword;
  const char* displayName;
  int16_t operands;
  const char* displayForm;
};

// The table as callers know it, in operator-number order.
const Entry kEntries[] = {
    {"RESTRICT", "Restrict ( )", 1, "RESTRICT (  )"},
    {"PROJECT", "Project", 1, "PROJECT"},
    {"PRODUCT", "Product", 2, "PRODUCT"},
    {"UNION", "Union", 2, "UNION"},
    {"DIFFERENCE", "Difference", 2, "DIFFERENCE"},
    {"INTERSECT", "Intersect", 2, "INTERSECT"},
    {"DIVIDE", "Divide", 2, "DIVIDE"},
    {"NJOIN", "Natural Join", 2, "NJOIN"},
    {"INNERJOIN", "Inner Join", 2, "INNERJOIN"},
    {"LOJOIN", "Left Outer Join", 2, "LOJOIN"},
    {"ROJOIN", "Right Outer Join", 2, "ROJOIN"},
    {"FULLOUTERJOIN", "Full Outer Join", 2, "FULLOUTERJOIN"},
    {"ORDER", "Set Order ( )", 1, "SET ORDER (  )"},
};

// Changes its own copy of the text. The cast to unsigned char is needed because std::tolower is
// undefined for negative values other than EOF, which a plain char can hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(OperatorTableTest, HoldsThirteenEntriesInOrder) {
  const auto& entries = RelationalOperators().entries();
  // The loop indexes kEntries by the size of the table under test, so a mismatch must end the test
  // here; a longer table would make it read past the array.
  ASSERT_EQ(entries.size(), std::size(kEntries));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(kEntries[i].keyword);
    EXPECT_EQ(entries[i].keyword, kEntries[i].keyword);
    EXPECT_EQ(entries[i].displayName, kEntries[i].displayName);
    EXPECT_EQ(entries[i].displayForm, kEntries[i].displayForm);
    EXPECT_EQ(entries[i].operandCount, kEntries[i].operands);
    EXPECT_EQ(entries[i].reserved[0], 0);
    EXPECT_EQ(entries[i].reserved[1], 0);
    EXPECT_LE(entries[i].keyword.size(), 40u);
    EXPECT_LE(entries[i].displayName.size(), 40u);
  }
}

// Looks rows up by enumerator instead of by index, which catches an enumerator whose value no
// longer matches its row. Seven operators are sampled, the first and the last among them.
TEST(OperatorTableTest, NumbersAreThePositions) {
  const auto& table = RelationalOperators();
  EXPECT_EQ(table.Entry(RelationalOperator::kRestrict).keyword, "RESTRICT");
  EXPECT_EQ(table.Entry(RelationalOperator::kProduct).keyword, "PRODUCT");
  EXPECT_EQ(table.Entry(RelationalOperator::kDifference).keyword, "DIFFERENCE");
  EXPECT_EQ(table.Entry(RelationalOperator::kIntersect).keyword, "INTERSECT");
  EXPECT_EQ(table.Entry(RelationalOperator::kNaturalJoin).keyword, "NJOIN");
  EXPECT_EQ(table.Entry(RelationalOperator::kLeftOuterJoin).keyword, "LOJOIN");
  EXPECT_EQ(table.Entry(RelationalOperator::kOrder).keyword, "ORDER");
}

TEST(OperatorTableTest, FindsKeywordsWithoutRegardToCase) {
  const auto& table = RelationalOperators();
  for (size_t i = 0; i < std::size(kEntries); ++i) {
    // Numbers count from 1 and indexes from 0: RESTRICT at index 0 is operator 1, ORDER at index
    // 12 is operator 13.
    const auto number = static_cast<RelationalOperator>(i + 1);
    std::string mixed = Lower(kEntries[i].keyword);
    mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
    EXPECT_EQ(table.Find(kEntries[i].keyword), number);
    EXPECT_EQ(table.Find(Lower(kEntries[i].keyword)), number);
    EXPECT_EQ(table.Find(mixed), number);
  }
  // A match needs the whole keyword: JOIN is only the tail of NJOIN, RESTRICTS runs one letter
  // past RESTRICT, and the empty string must not match as a prefix.
  EXPECT_EQ(table.Find("JOIN"), std::nullopt);
  EXPECT_EQ(table.Find("RESTRICTS"), std::nullopt);
  EXPECT_EQ(table.Find(""), std::nullopt);
}

TEST(OperatorTableTest, IsKeptInTheEngineStateOnce) {
  k8::query::InstallRelationalExpressions();
  // A borrowed pointer; the engine state keeps ownership. Its address is compared after the second
  // install, which would differ if that call had put a new table in place.
  const k8::EnginePart* part = k8::Engine().operatorTable.get();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part, &RelationalOperators());
  k8::query::InstallRelationalExpressions();
  EXPECT_EQ(k8::Engine().operatorTable.get(), part);
}

}  // namespace
}  // namespace k8test
