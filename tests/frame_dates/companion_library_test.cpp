// K8LIB200's text function, reached as callers reach it: the platform loader, ordinal 197.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "frame/companion.h"
#include "platform/module.h"

namespace {

using TextForNumberProc = void (*)(uint16_t number, unsigned char* result);

// Each test loads the library afresh, looks up ordinal 197 and calls it through Text, so an error
// in the export or its number fails here even when the engine's own binding works.
class CompanionLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = platform::LoadLibrary("K8LIB200");
    ASSERT_NE(module_, 0) << platform::LastLoadError();
    textForNumber_ = platform::GetProcByOrdinal<TextForNumberProc>(module_, 197);
    ASSERT_NE(textForNumber_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no module to free.
    if (module_) platform::FreeLibrary(module_);
  }

  // The text for a number, with the length byte checked against the area's bounds.
  std::string Text(uint16_t number) {
    unsigned char area[256];
    // The filler makes a call that writes nothing show up as 170 junk characters (0xAA) instead of
    // an empty text. A length byte of at most 255 keeps the read inside the 256 bytes.
    std::fill(std::begin(area), std::end(area), 0xAA);
    textForNumber_(number, area);
    return std::string(reinterpret_cast<const char*>(area + 1), area[0]);
  }

  platform::HMODULE module_ = 0;
  TextForNumberProc textForNumber_ = nullptr;
};

TEST_F(CompanionLibraryTest, NamesThroughOrdinal197) {
  EXPECT_EQ(Text(21), "January");
  EXPECT_EQ(Text(33), "Sunday");
  EXPECT_EQ(Text(39), "Saturday");
  EXPECT_EQ(Text(41), "JAN");
}

TEST_F(CompanionLibraryTest, MonthsAndDaysInOrder) {
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                        "Thursday", "Friday", "Saturday"};
  // Full month names run from 21 to 32, days from 33 to 39 and abbreviations from 41 to 52, so
  // March is 23 and MAR is 43.
  for (int m = 0; m < 12; ++m) {
    SCOPED_TRACE(months[m]);
    EXPECT_EQ(Text(static_cast<uint16_t>(21 + m)), months[m]);
    // The abbreviation is the name's first three letters in capitals, matching upper-cased input.
    std::string abbreviation = std::string(months[m]).substr(0, 3);
    for (char& c : abbreviation) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(Text(static_cast<uint16_t>(41 + m)), abbreviation);
  }
  for (int d = 0; d < 7; ++d) EXPECT_EQ(Text(static_cast<uint16_t>(33 + d)), days[d]);
}

TEST_F(CompanionLibraryTest, ReasonsAndListFailuresAreDistinctTexts) {
  std::set<std::string> seen;
  std::vector<uint16_t> numbers;
  for (uint16_t n = 1; n <= 18; ++n) numbers.push_back(n);
  numbers.push_back(55);
  for (uint16_t n = 68; n <= 74; ++n) numbers.push_back(n);
  for (uint16_t n : numbers) {
    std::string text = Text(n);
    EXPECT_FALSE(text.empty()) << n;
    EXPECT_EQ(text.find("No message text"), std::string::npos) << n;
    // The insert reports false when an earlier number already gave this text, which would leave a
    // caller unable to tell two reasons apart.
    EXPECT_TRUE(seen.insert(text).second) << "text " << n << " repeats: " << text;
  }
}

TEST_F(CompanionLibraryTest, OtherNumbersNameTheNumber) {
  // These values sit at the edges of the used ranges, such as 40 between SATURDAY's 39 and JAN's
  // 41, plus both ends of uint16_t.
  for (uint16_t n : {0, 19, 20, 40, 53, 56, 67, 75, 65535}) {
    std::string text = Text(n);
    EXPECT_NE(text.find(std::to_string(n)), std::string::npos) << n << ": " << text;
  }
}

// No fixture is needed, since the engine's function is called directly instead of the loaded
// pointer.
TEST(CompanionTextTest, EngineBindingReadsTheSameTexts) {
  EXPECT_EQ(k8::CompanionText(23), "March");
  EXPECT_EQ(k8::CompanionText(39), "Saturday");
  EXPECT_EQ(k8::CompanionText(52), "DEC");
}

}  // namespace
