// Key expressions parsed into key definitions against a table, and the key value of the record
// in the table's buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ndx_fixture.h"

namespace {

using k8::KeyDefinition;

// One expression with the definition it must parse into and the key it must give. The key length
// can exceed the length of keyValue, because terms after an unknown one are counted but not used.
struct ExpressionCase {
  const char* expression;
  char keyType;
  uint8_t decimals;
  uint16_t keyLength;
  std::vector<uint16_t> fields;  // up to the terminating 0
  size_t unknownBoxes;
  const char* keyValue;  // of the record below
};

// Fields: 1 NAME C(20), 2 LASTNAME C(12), 3 FIRSTNAME C(8), 4 AMOUNT N(10,2), 5 BORN D, 6 OK L.
const std::vector<k8test::TableField> kFields = {{"NAME", 'C', 20, 0},     {"LASTNAME", 'C', 12, 0},
                                                 {"FIRSTNAME", 'C', 8, 0}, {"AMOUNT", 'N', 10, 2},
                                                 {"BORN", 'D', 8, 0},      {"OK", 'L', 1, 0}};
// In the order of kFields, because the test fills the fields by number. The table pads the values
// to field width: "12.50" becomes kAmount, right-aligned in ten characters.
const std::vector<std::string> kRecord = {"Ann Smith", "Smith", "Ann", "12.50", "19940315", "T"};
const char* const kName = "Ann Smith           ";
const char* const kAmount = "     12.50";

class KeyExpressionTest : public k8test::NdxTest,
                          public ::testing::WithParamInterface<ExpressionCase> {};

// Parsing needs only the table's fields, while KeyValue also reads the record buffer, so the
// record is filled in first. It is never appended, since the buffer alone is enough.
TEST_P(KeyExpressionTest, DefinitionAndKeyValue) {
  const ExpressionCase& c = GetParam();
  auto table = MakeTable("KEYS", kFields);
  ASSERT_TRUE(table);
  table->BlankRecord();
  for (size_t i = 0; i < kRecord.size(); ++i) {
    // Field numbers count from 1, which leaves 0 free to end the field list of a definition.
    table->FieldPut(static_cast<uint16_t>(i + 1), kRecord[i]);
  }
  // Drops whatever boxes came up while the table was made, so the count below covers the parsing
  // alone.
  boxes_.clear();
  KeyDefinition definition;
  table->ParseKeyExpression(c.expression, definition);
  EXPECT_EQ(definition.keyType, c.keyType);
  EXPECT_EQ(definition.decimals, c.decimals);
  EXPECT_EQ(definition.keyLength, c.keyLength);
  std::vector<uint16_t> fields;
  for (uint16_t f : definition.fields) {
    // Entries after the first 0 are not part of the key and are not compared.
    if (f == 0) break;
    fields.push_back(f);
  }
  EXPECT_EQ(fields, c.fields);
  ASSERT_EQ(boxes_.boxes().size(), c.unknownBoxes);
  for (const auto& box : boxes_.boxes()) {
    EXPECT_EQ(box.caption, "Database Error");
    EXPECT_NE(box.text.find("A fatal database error 1006 has occurred."), std::string::npos);
  }
  EXPECT_EQ(table->KeyValue(definition), c.keyValue);
}

// Lengths add up over the terms: NAME + AMOUNT is 20 + 10 = 30. STR turns a number into a
// character term, so other terms can follow it, which a bare AMOUNT in front does not allow. DTOS
// and DTOC both give the stored year, month, day text. NAME + + OK has an empty term, which ends
// the used fields as an unknown name does but shows no box; its length is still 20 + 1 = 21 while
// the value is the 20 characters of NAME.
INSTANTIATE_TEST_SUITE_P(
    Expressions, KeyExpressionTest,
    ::testing::Values(
        ExpressionCase{"name", 'C', 0, 20, {1}, 0, kName},
        ExpressionCase{"LASTNAME + FIRSTNAME", 'C', 0, 20, {2, 3}, 0, "Smith       Ann     "},
        ExpressionCase{"  lastname+firstname  ", 'C', 0, 20, {2, 3}, 0, "Smith       Ann     "},
        ExpressionCase{"AMOUNT", 'N', 2, 10, {4}, 0, kAmount},
        // A bare numeric first term is the whole key.
        ExpressionCase{"AMOUNT + NAME", 'N', 2, 10, {4}, 0, kAmount},
        ExpressionCase{"NAME + AMOUNT", 'C', 0, 30, {1, 4}, 0, "Ann Smith                12.50"},
        ExpressionCase{"STR(AMOUNT, 10, 2)", 'C', 0, 10, {4}, 0, kAmount},
        ExpressionCase{"STR(AMOUNT)+NAME", 'C', 0, 30, {4, 1}, 0, "     12.50Ann Smith           "},
        ExpressionCase{"DTOS(BORN)", 'C', 0, 8, {5}, 0, "19940315"},
        ExpressionCase{"DTOC(BORN)", 'C', 0, 8, {5}, 0, "19940315"},
        ExpressionCase{"BORN", 'D', 0, 8, {5}, 0, "19940315"},
        ExpressionCase{"OK", 'L', 0, 1, {6}, 0, "T"},
        ExpressionCase{"NAME + OK", 'C', 0, 21, {1, 6}, 0, "Ann Smith           T"},
        // An unknown term counts nothing and ends the fields KeyValue uses; later terms still
        // count in the length.
        ExpressionCase{"NAME + NOSUCH + OK", 'C', 0, 21, {1}, 1, kName},
        ExpressionCase{"NOSUCH", 'C', 0, 0, {}, 1, ""},
        ExpressionCase{"NAME + + OK", 'C', 0, 21, {1}, 0, kName},
        ExpressionCase{"", 'C', 0, 0, {}, 0, ""}));

using KeyValueTest = k8test::NdxTest;

// Only the value is cut, not the definition: keyLength stays at 200 + 100 = 300, and the key keeps
// all of A and the first 55 characters of B.
TEST_F(KeyValueTest, IsCutAt255Characters) {
  std::vector<k8test::TableField> wide = {{"A", 'C', 200, 0}, {"B", 'C', 100, 0}};
  auto table = MakeTable("WIDE", wide);
  ASSERT_TRUE(table);
  table->BlankRecord();
  table->FieldPut(uint16_t{1}, std::string(200, 'a'));
  table->FieldPut(uint16_t{2}, std::string(100, 'b'));
  KeyDefinition definition;
  table->ParseKeyExpression("A+B", definition);
  EXPECT_EQ(definition.keyLength, 300);
  EXPECT_EQ(table->KeyValue(definition), std::string(200, 'a') + std::string(55, 'b'));
}

}  // namespace
