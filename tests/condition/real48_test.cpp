// The 48-bit real: its bytes, exact round trips, rounding of doubles, and its number texts.
#include "query/real48.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace k8test {
namespace {

using k8::query::FormatReal48;
using k8::query::ParseReal48;
using k8::query::Real48;
using k8::query::Real48Max;
using k8::query::Real48MinPositive;
using Bytes = std::vector<int>;

// Widening each byte to int lets the result compare with plain brace lists of numbers and print as
// numbers when a check fails.
Bytes BytesOf(const Real48& value) { return Bytes(value.Bytes().begin(), value.Bytes().end()); }

// Inverse of BytesOf. It reads exactly six elements without checking the size, so a shorter list
// would be read past its end. Elements are meant to be 0 to 255, as the cast keeps just the low
// eight bits.
Real48 FromBytes(const Bytes& bytes) {
  K8Real real{};
  for (size_t i = 0; i < 6; ++i) real.b[i] = static_cast<uint8_t>(bytes[i]);
  return Real48::FromAbi(real);
}

// The double n * 2^e, for values given by their significand.
double Scaled(double n, int e) { return std::ldexp(n, e); }

// The bytes stand in storage order: the exponent first, then the fraction from its lowest byte to
// its highest, with the sign in the top bit of the last byte. For 10.0 = 1.25 * 2^3 the exponent
// is 3 + 129 = 0x84, and the fraction 0.25 * 2^39 = 2^37 leaves 2^5 = 0x20 in the last byte.
struct BytesCase {
  double value;
  Bytes bytes;
};

// Both zeros must give six zero bytes, so the sign of -0.0 is dropped on conversion.
TEST(Real48Test, KnownValuesHaveTheirBytes) {
  const BytesCase cases[] = {
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-1.0, {0x81, 0, 0, 0, 0, 0x80}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {2.0, {0x82, 0, 0, 0, 0, 0}},
      {10.0, {0x84, 0, 0, 0, 0, 0x20}},
      {-10.0, {0x84, 0, 0, 0, 0, 0xA0}},
      {1.5, {0x81, 0, 0, 0, 0, 0x40}},
      {3.0, {0x82, 0, 0, 0, 0, 0x40}},
      // 0.1 is 1.6 * 2^-4; 0.6 * 2^39 rounds up to 0x4CCCCCCCCD.
      {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
      {0.0, {0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const BytesCase& c : cases) {
    const std::optional<Real48> real = Real48::FromDouble(c.value);
    ASSERT_TRUE(real.has_value()) << c.value;
    EXPECT_EQ(BytesOf(*real), c.bytes) << c.value;
  }
}

// No double is involved here: the bytes go in through FromAbi and must come out of ToAbi in the
// same order. The two ends differ, so a reversed order would show.
TEST(Real48Test, AbiFormKeepsTheBytes) {
  const Bytes bytes = {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C};
  const K8Real abi = FromBytes(bytes).ToAbi();
  EXPECT_EQ(Bytes(abi.b, abi.b + 6), bytes);
}

TEST(Real48Test, EveryValueOfTheFormatRoundTripsExactly) {
  // Bytes -> double -> bytes gives the same bytes for every exponent and sign, with fractions
  // from all zeros to all ones and random ones in between.
  std::mt19937_64 random(48);
  // Counted so that a loop that skips values cannot pass unnoticed.
  int checked = 0;
  // Starts at 1 because exponent 0 means zero whatever the fraction, and such bytes would not come
  // back unchanged.
  for (int exponent = 1; exponent <= 255; ++exponent) {
    for (int sign = 0; sign < 2; ++sign) {
      // The fixed fractions are no bits, all 39 bits, the lowest bit alone and the highest bit
      // alone.
      std::vector<uint64_t> fractions = {0, (uint64_t{1} << 39) - 1, 1, uint64_t{1} << 38};
      for (int i = 0; i < 4; ++i) fractions.push_back(random() & ((uint64_t{1} << 39) - 1));
      for (uint64_t fraction : fractions) {
        Bytes bytes = {exponent, 0, 0, 0, 0, 0};
        // Lowest byte first. The fifth byte receives bits 32 to 38 and so stays below 0x80, which
        // leaves its top bit free for the sign set next.
        for (int i = 0; i < 5; ++i) bytes[1 + i] = static_cast<int>((fraction >> (8 * i)) & 0xFF);
        if (sign) bytes[5] |= 0x80;
        const double value = FromBytes(bytes).ToDouble();
        // The value is what the layout says: (1 + fraction / 2^39) * 2^(exponent - 129).
        const double expected =
            (sign ? -1 : 1) *
            Scaled(static_cast<double>((uint64_t{1} << 39) + fraction), exponent - 129 - 39);
        // Exact equality is right here: 40 significant bits and exponents from -128 to 126 fit a
        // normal double without rounding.
        ASSERT_EQ(value, expected) << exponent;
        const std::optional<Real48> back = Real48::FromDouble(value);
        ASSERT_TRUE(back.has_value()) << exponent;
        ASSERT_EQ(BytesOf(*back), bytes) << exponent;
        ++checked;
      }
    }
  }
  // 255 exponents, two signs and eight fractions (four fixed, four random).
  EXPECT_EQ(checked, 255 * 2 * 8);
}

TEST(Real48Test, ExponentZeroIsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(FromBytes({0, 0xFF, 0x12, 0, 0x34, 0x80}).ToDouble(), 0.0);
  EXPECT_TRUE(FromBytes({0, 0xFF, 0x12, 0, 0x34, 0x80}).IsZero());
  // A separate check of the sign bit is needed because -0.0 == 0.0 holds, so the comparison with
  // 0.0 above would accept a negative zero.
  EXPECT_FALSE(std::signbit(FromBytes({0, 0, 0, 0, 0, 0x80}).ToDouble()));
}

// Both ends follow from the layout. The top exponent gives 2^(255 - 129) = 2^126, whose last
// fraction bit is worth 2^(126 - 39) = 2^87; the bottom one gives 2^(1 - 129) = 2^-128. Negating
// changes just the top bit of the last byte, 0x7F to 0xFF or 0 to 0x80.
TEST(Real48Test, LargestAndSmallestValues) {
  // Largest: exponent 255, fraction all ones: (2^40 - 1) * 2^87.
  const double largest = Scaled(std::ldexp(1.0, 40) - 1, 87);
  EXPECT_EQ(k8::query::Real48Max(), largest);
  EXPECT_EQ(BytesOf(*Real48::FromDouble(largest)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(BytesOf(*Real48::FromDouble(-largest)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  // Smallest: exponent 1, fraction zero: 2^-128.
  const double smallest = std::ldexp(1.0, -128);
  EXPECT_EQ(k8::query::Real48MinPositive(), smallest);
  EXPECT_EQ(BytesOf(*Real48::FromDouble(smallest)), (Bytes{0x01, 0, 0, 0, 0, 0}));
  EXPECT_EQ(BytesOf(*Real48::FromDouble(-smallest)), (Bytes{0x01, 0, 0, 0, 0, 0x80}));
}

// Every expected value is itself exact in the format, so results are compared without a tolerance.
struct RoundingCase {
  const char* what;
  double value;
  std::optional<double> expected;  // nullopt: does not fit
};

// One unit above 1 is 2^-39, so 2^-40 is the halfway point, and ties go to the even fraction. At
// the largest value a unit is 2^87, so adding 2^86 is a tie that would carry to 2^127 and no
// longer fits. Below 2^-128 there are no gradual steps: the sole neighbour is zero, which wins the
// tie at half the smallest value.
TEST(Real48Test, DoublesThatDoNotFitAreRoundedToTheNearestValue) {
  const double largest = k8::query::Real48Max();
  const double smallest = k8::query::Real48MinPositive();
  const RoundingCase cases[] = {
      {"a quarter unit above 1 rounds down", 1 + std::ldexp(1.0, -41), 1.0},
      {"halfway above 1 goes to the even 1", 1 + std::ldexp(1.0, -40), 1.0},
      {"just above halfway rounds up", 1 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52),
       1 + std::ldexp(1.0, -39)},
      {"halfway above an odd value goes up to the even one", 1 + 3 * std::ldexp(1.0, -40),
       1 + std::ldexp(1.0, -38)},
      {"rounding up carries into the exponent", 1 - std::ldexp(1.0, -42), 1.0},
      {"negative values round by magnitude", -(1 + 3 * std::ldexp(1.0, -40)),
       -(1 + std::ldexp(1.0, -38))},
      {"0.1 as a double", 0.1, Scaled(879609302221, -43)},
      {"1/3 as a double", 1.0 / 3, Scaled(733007751851, -41)},
      {"a quarter unit above the largest rounds down", largest + std::ldexp(1.0, 85), largest},
      {"halfway above the largest overflows", largest + std::ldexp(1.0, 86), std::nullopt},
      {"2^127 overflows", std::ldexp(1.0, 127), std::nullopt},
      {"-2^127 overflows", -std::ldexp(1.0, 127), std::nullopt},
      {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
      {"not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
      {"just below the smallest rounds up to it", smallest * (1 - std::ldexp(1.0, -45)), smallest},
      {"three quarters of the smallest rounds up to it", smallest * 0.75, smallest},
      {"half the smallest goes to zero", smallest / 2, 0.0},
      {"a quarter of the smallest goes to zero", smallest / 4, 0.0},
      {"the smallest double goes to zero", std::numeric_limits<double>::denorm_min(), 0.0},
      {"negative underflow", -smallest * 0.75, -smallest},
  };
  for (const RoundingCase& c : cases) {
    const std::optional<Real48> real = Real48::FromDouble(c.value);
    // Stops the test on a mismatch, so that below a present result also means a present
    // expectation and both can be dereferenced.
    ASSERT_EQ(real.has_value(), c.expected.has_value()) << c.what;
    if (real) {
      EXPECT_EQ(real->ToDouble(), *c.expected) << c.what;
    }
  }
}

struct ParseCase {
  const char* text;
  std::optional<double> expected;
};

// Too large and too small are treated differently: 1e400 gives nothing, while 1e-400 is a valid
// text that gives zero, although neither fits even a double. The value 2^127 - 1 is refused
// because it lies more than half a unit, 2^86, above the largest value. A point needs a digit on
// at least one side, and an exponent mark needs digits after it.
TEST(Real48Test, NumberTextsAreReadAndRoundedToTheFormat) {
  const ParseCase cases[] = {
      {"12.5", 12.5},
      {"   12.50  ", 12.5},
      {"+3", 3.0},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"0", 0.0},
      {"-0", 0.0},
      {"000042", 42.0},
      {"1e3", 1000.0},
      {"2.5E-1", 0.25},
      {"0.1", Scaled(879609302221, -43)},
      {"1e-50", 0.0},
      {"1e-400", 0.0},
      {"170141183460314489226776631181521715200", k8::query::Real48Max()},  // 2^127 - 2^87
      {"170141183460469231731687303715884105727", std::nullopt},            // 2^127 - 1
      {"1e39", std::nullopt},
      {"1e400", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"12a", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"--1", std::nullopt},
      {"1 2", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    const std::optional<Real48> real = ParseReal48(c.text);
    ASSERT_EQ(real.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (real) {
      EXPECT_EQ(real->ToDouble(), *c.expected) << c.text;
    }
  }
}

// Guards against rounding twice. Going through the nearest double would lose the digits that
// decide the case and leave a tie: the second text would then go to the even 1 instead of 1 +
// 2^-39, and the fifth to 1 + 2^-38 instead of 1 + 2^-39.
TEST(Real48Test, DecimalTextsNearAHalfwayPointRoundByTheirExactValue) {
  // 1 + 2^-40 lies halfway between 1 and 1 + 2^-39; 1 + 3 * 2^-40 halfway between 1 + 2^-39 and
  // 1 + 2^-38. The nearest double of each text below is that halfway value itself.
  const ParseCase cases[] = {
      {"1.0000000000009094947017729282379150390625", 1.0},
      {"1.00000000000090949470177292823791503906250000001", 1 + std::ldexp(1.0, -39)},
      {"1.00000000000090949470177292823791503906249999999", 1.0},
      {"1.0000000000027284841053187847137451171875", 1 + std::ldexp(1.0, -38)},
      {"1.00000000000272848410531878471374511718749999999", 1 + std::ldexp(1.0, -39)},
      {"-1.00000000000090949470177292823791503906250000001", -(1 + std::ldexp(1.0, -39))},
  };
  for (const ParseCase& c : cases) {
    const std::optional<Real48> real = ParseReal48(c.text);
    ASSERT_TRUE(real.has_value()) << c.text;
    EXPECT_EQ(real->ToDouble(), *c.expected) << c.text;
  }
}

// The width is a minimum: shorter texts are padded with blanks on the left, longer ones are kept
// whole, and 0 means no padding.
struct FormatCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

// Decimal halves go away from zero, unlike the ties to even of FromDouble. Padding is applied
// after rounding, so 99.5 in width 4 becomes " 100", and a negative number that rounds to zero
// loses its minus sign.
TEST(Real48Test, NumbersAreWrittenRightAlignedWithTheirDecimals) {
  const FormatCase cases[] = {
      {12.5, 8, 2, "   12.50"},
      {12.5, 0, 2, "12.50"},
      {-12.5, 8, 2, "  -12.50"},
      {42, 3, 0, " 42"},
      {42, 6, 4, "42.0000"},
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.5, 0, 0, "1"},
      {1.5, 0, 0, "2"},
      {0.125, 0, 2, "0.13"},
      {-0.125, 0, 2, "-0.13"},
      {9.995, 0, 2, "9.99"},  // the format holds 9.99499999999534..., below the halfway point
      {99.5, 4, 0, " 100"},
      {-0.001, 6, 2, "  0.00"},
      {12345, 3, 0, "12345"},
      {0, 5, 1, "  0.0"},
      {1.0 / 3, 0, 10, "0.3333333333"},
      {0.1, 0, 20,
       "0.10000000000002273737"},  // 879609302221 * 2^-43 = 0.100000000000022737367544...
      {7, 0, 0, "7"},
  };
  for (const FormatCase& c : cases) {
    // The double is first rounded to the format, so the digits are those of the stored 48-bit
    // value, not of the literal in the table.
    EXPECT_EQ(FormatReal48(*Real48::FromDouble(c.value), c.width, c.decimals), c.text)
        << c.value << " " << c.width << " " << c.decimals;
  }
}

TEST(Real48Test, TheLargestValueIsWrittenInFull) {
  // (2^40 - 1) * 2^87, written out by integer arithmetic.
  unsigned __int128 n = ((static_cast<unsigned __int128>(1) << 40) - 1) << 87;
  std::string digits;
  while (n > 0) {
    // The remainders come out lowest digit first, hence the insertion at the front.
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  }
  EXPECT_EQ(FormatReal48(*Real48::FromDouble(k8::query::Real48Max()), 0, 0), digits);
  // The sign and the decimals must be added without disturbing any of the integer digits.
  EXPECT_EQ(FormatReal48(*Real48::FromDouble(-k8::query::Real48Max()), 0, 1), "-" + digits + ".0");
}

// The comparisons do not tell 0.0 from -0.0, so the sign of the result for -0.4 is left open.
TEST(Real48Test, RoundingToAnIntegerTakesHalvesAwayFromZero) {
  EXPECT_EQ(k8::query::RoundToInteger(*Real48::FromDouble(2.5)), 3.0);
  EXPECT_EQ(k8::query::RoundToInteger(*Real48::FromDouble(-2.5)), -3.0);
  EXPECT_EQ(k8::query::RoundToInteger(*Real48::FromDouble(2.4999)), 2.0);
  EXPECT_EQ(k8::query::RoundToInteger(*Real48::FromDouble(-0.4)), 0.0);
  EXPECT_EQ(k8::query::RoundToInteger(Real48()), 0.0);
}

// Nearest gives the double of FromDouble's value, or nothing where FromDouble gives nothing:
// at the ties, the carries into the exponent, both ends of the range, below it and beyond it.
TEST(Real48Test, NearestIsTheDoubleOfTheRoundedValue) {
  const double kTie = std::ldexp(1.0, -40);  // half a unit of the 40th bit of 1.0
  std::vector<double> values = {
      0.0, -0.0, 1.0, -1.0, 0.1, 123456.78, 1234567890.001, 1234567890.0015, -98765.4321,
      1.0 + kTie, 1.0 + 3 * kTie, 1.0 + kTie + std::ldexp(1.0, -52),  // ties and just above
      2.0 - kTie, 2.0 - std::ldexp(1.0, -53),  // carries out of the fraction
      Real48Max(), -Real48Max(), Real48Max() * (1 + kTie), Real48Max() * 2,
      Real48MinPositive(), Real48MinPositive() / 2, Real48MinPositive() / 3,
      Real48MinPositive() * (1 + 3 * kTie), std::ldexp(1.0, 125), std::ldexp(1.0, 126),
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN()};
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20270101);
  for (int i = 0; i < 200000; ++i) {
    // Any bit pattern of a double, and decimals as numeric fields hold them.
    values.push_back(std::bit_cast<double>(random()));
    // The remainder runs from 0 to 2 * 10^12, so the values run from -10^9 to 10^9 in steps of
    // 0.001; a remainder of 1000000012500 gives 12.5. These all lie within the range of the
    // format, whereas most random bit patterns have exponents outside it.
    values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000000001) -
                                         1000000000000) / 1000.0);
  }
  for (double value : values) {
    const std::optional<Real48> rounded = Real48::FromDouble(value);
    const std::optional<double> nearest = Real48::Nearest(value);
    ASSERT_EQ(nearest.has_value(), rounded.has_value()) << value;
    // Both gave nothing, as the check above has established, so there is no value to compare.
    if (!rounded) continue;
    // Comparing bit patterns is stricter than ==, as it also tells a negative zero from a positive
    // one.
    EXPECT_EQ(std::bit_cast<uint64_t>(*nearest), std::bit_cast<uint64_t>(rounded->ToDouble()))
        << std::hexfloat << value;
  }
}

}  // namespace
}  // namespace k8test
