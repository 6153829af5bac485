// Number texts read as the fields hold them: every text strtod reads gives strtod's double, bit
// for bit, however it is read (short decimals are read without strtod).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "storage/number_text.h"

namespace {

// Digits with a point somewhere (or none), a sign or not, blanks before.
std::string DecimalText(std::mt19937_64& random) {
  const int digits = 1 + static_cast<int>(random() % 18);
  std::string text;
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
  const auto point = random() % (digits + 2);
  if (point <= static_cast<unsigned>(digits)) text.insert(point, ".");
  switch (random() % 3) {
    case 0:
      text.insert(0, "-");
      break;
    case 1:
      text.insert(0, "+");
      break;
    default:
      break;
  }
  return std::string(random() % 4, ' ') + text;
}

TEST(NumberTextTest, EveryDecimalReadsAsStrtodReadsIt) {
  std::mt19937_64 random(18);
  for (int i = 0; i < 200000; ++i) {
    const std::string text = DecimalText(random);
    double value = 1.0;
    ASSERT_TRUE(k8::ReadNumberText(text, &value)) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text;
  }
}

TEST(NumberTextTest, EdgesOfTheShortForm) {
  for (const char* text : {"-0", "-0.00", "0.", ".5", "999999999999999", "9999999999999999",
                           "0.000000000000001", "0.0000000000000001", "123456789012345.",
                           "  -88201.83", "1e3", "4.35", "0.1", "9007199254740993"}) {
    double value = 1.0;
    ASSERT_TRUE(k8::ReadNumberText(text, &value)) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(std::strtod(text, nullptr)))
        << text;
  }
  double untouched = 7.0;
  for (const char* text : {"", "-", ".", "1.2.3", "12 ", "1e", "0x10"}) {
    EXPECT_FALSE(k8::ReadNumberText(text, &untouched)) << text;
  }
  EXPECT_EQ(untouched, 7.0);
}

}  // namespace
