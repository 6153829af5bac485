#include "query/real48.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace k8::query {
namespace {

constexpr int kSignificandBits = kReal48FractionBits + 1;  // with the implied leading 1
constexpr int kMinExponent = 1;                            // biased; 0 is the value zero
constexpr int kMaxExponent = 255;
constexpr uint64_t kImpliedOne = uint64_t{1} << kReal48FractionBits;

enum class Rounding { kNearestEven, kTowardZero, kAwayFromZero };

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expects a significand in [2^39, 2^40) and an exponent from 1 to 255. The leading 1 is not
// stored; the fraction goes out lowest byte first, and its 39 bits leave the top bit of the fifth
// byte free for the sign. The value 1.0 has exponent 129 and fraction 0.
Real48 Encode(bool negative, int biasedExponent, uint64_t significand) {
  K8Real real{};
  const uint64_t fraction = significand - kImpliedOne;
  real.b[kReal48ExponentOffset] = static_cast<uint8_t>(biasedExponent);
  for (size_t i = 0; i < 5; ++i) {
    real.b[kReal48FractionOffset + i] = static_cast<uint8_t>(fraction >> (8 * i));
  }
  if (negative) real.b[5] |= kReal48SignBit;
  return Real48::FromAbi(real);
}

// 2^-129: halfway between zero and the smallest value of the format.
double UnderflowMidpoint() { return std::ldexp(1.0, kMinExponent - kReal48ExponentBias - 1); }

// Rounds on the magnitude and puts the sign back in Encode, so "toward zero" and "away from zero"
// mean the same for both signs. Infinities, NaN and overflow give nullopt; a zero result has no
// sign.
std::optional<Real48> Round(double value, Rounding rounding) {
  if (!std::isfinite(value)) return std::nullopt;
  if (value == 0) return Real48();
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  int exponent2 = 0;
  const double fraction = std::frexp(magnitude, &exponent2);  // magnitude = fraction * 2^e
  // frexp returns a fraction in [0.5, 1), one power of two below the 1.x form used here, hence the
  // -1. For 1.0 it gives 0.5 and 1, so biased is 1 - 1 + 129 = 129.
  int biased = exponent2 - 1 + kReal48ExponentBias;
  // Below 2^-128 there are two candidates, zero and the smallest value. An exact tie at 2^-129
  // goes to zero under kNearestEven.
  if (biased < kMinExponent) {
    const double half = UnderflowMidpoint();
    const bool up = rounding == Rounding::kAwayFromZero ||
                    (rounding == Rounding::kNearestEven && magnitude > half);
    if (!up) return Real48();
    return Encode(negative, kMinExponent, kImpliedOne);
  }
  const double scaled = std::ldexp(fraction, kSignificandBits);  // in [2^39, 2^40), exact
  const double whole = std::floor(scaled);
  const double rest = scaled - whole;
  auto significand = static_cast<uint64_t>(whole);
  bool up = false;
  switch (rounding) {
    case Rounding::kNearestEven:
      up = rest > 0.5 || (rest == 0.5 && (significand & 1) != 0);
      break;
    case Rounding::kTowardZero:
      up = false;
      break;
    case Rounding::kAwayFromZero:
      up = rest > 0;
      break;
  }
  // Rounding up 2^40 - 1 gives 2^40, which no longer fits; it becomes 2^39 with the exponent one
  // higher. The range check must follow, since this carry can lift the exponent from 255 to 256.
  if (up && ++significand == (kImpliedOne << 1)) {
    significand = kImpliedOne;
    ++biased;
  }
  if (biased > kMaxExponent) return std::nullopt;
  return Encode(negative, biased, significand);
}

// Whether the double lies exactly halfway between two neighbouring values of the format.
bool IsRoundingMidpoint(double value) {
  const double magnitude = std::fabs(value);
  if (magnitude == UnderflowMidpoint()) return true;
  int exponent2 = 0;
  const double fraction = std::frexp(magnitude, &exponent2);
  // Below the smallest exponent the underflow midpoint, already tested, is the one tie there is.
  if (exponent2 - 1 + kReal48ExponentBias < kMinExponent) return false;
  const double scaled = std::ldexp(fraction, kSignificandBits);
  return scaled - std::floor(scaled) == 0.5;
}

// A positive decimal as significant digits d1 d2 ... (no leading or trailing zeros) and the
// exponent E of 0.d1d2... * 10^E. Zero has no digits.
struct Decimal {
  std::string digits;
  long exponent = 0;
};

// Both ends of the digits are stripped so that equal values get equal digits, as Compare requires.
// For 001.20 the digits are 00120 with pointAfter 3; the result is 12 with exponent 3 - 2 = 1,
// meaning 0.12 * 10^1.
Decimal Normalize(std::string digits, long pointAfter) {
  // `digits` with the decimal point after the first `pointAfter` of them.
  size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  size_t last = digits.size();
  while (last > first && digits[last - 1] == '0') --last;
  Decimal decimal;
  if (first == last) return decimal;
  decimal.digits = digits.substr(first, last - first);
  decimal.exponent = pointAfter - static_cast<long>(first);
  return decimal;
}

// The exact decimal value of a positive double.
Decimal ExactDecimal(double magnitude) {
  char buffer[256];
  // 201 significant digits are exact for the midpoints passed in here, though not for every
  // double.
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 200);
  const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e)) {
    if (IsDigit(c)) digits += c;
  }
  long exponent10 = 0;
  // from_chars does not accept a leading "+", so it is stepped over.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                  exponent10);
  return Normalize(std::move(digits), exponent10 + 1);
}

// Needs two normalized, non-zero values: with a non-zero first digit the larger exponent is the
// larger number, and the digits matter when the exponents are equal.
int Compare(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const int c = a.digits.compare(b.digits);  // a prefix is smaller: the rest is not zero
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

Real48 Real48::FromAbi(const K8Real& real) {
  Real48 value;
  std::memcpy(value.bytes_.data(), real.b, value.bytes_.size());
  return value;
}

K8Real Real48::ToAbi() const {
  K8Real real{};
  std::memcpy(real.b, bytes_.data(), bytes_.size());
  return real;
}

double Real48::ToDouble() const {
  if (IsZero()) return 0.0;
  uint64_t fraction = 0;
  for (size_t i = 0; i < 5; ++i) {
    fraction |= uint64_t{bytes_[kReal48FractionOffset + i]} << (8 * i);
  }
  fraction &= kImpliedOne - 1;  // without the sign bit
  // The 40-bit significand fits a double exactly, and ldexp moves its point back by 39 bits, so
  // nothing is rounded.
  const double magnitude =
      std::ldexp(static_cast<double>(kImpliedOne | fraction),
                 bytes_[kReal48ExponentOffset] - kReal48ExponentBias - kReal48FractionBits);
  return (bytes_[5] & kReal48SignBit) ? -magnitude : magnitude;
}

std::optional<Real48> Real48::FromDouble(double value) {
  return Round(value, Rounding::kNearestEven);
}

// Falls back to zero when the value is out of range or not finite, so it suits values already
// known to fit the format.
Real48 Real48::FromExact(double value) { return FromDouble(value).value_or(Real48()); }

std::optional<double> Real48::Nearest(double value) {
  // A double with its exponent well inside the format's range is rounded in place: its 52-bit
  // fraction to the format's 39 bits, ties to even. A carry out of the fraction raises the
  // exponent, as Round's does. Everything else goes the long way.
  constexpr int kDoubleFractionBits = 52;
  constexpr int kDoubleExponentBias = 1023;
  constexpr int kDropped = kDoubleFractionBits - kReal48FractionBits;
  constexpr uint64_t kDroppedMask = (uint64_t{1} << kDropped) - 1;
  constexpr uint64_t kHalf = uint64_t{1} << (kDropped - 1);
  uint64_t bits = std::bit_cast<uint64_t>(value);
  const int doubleExponent = static_cast<int>((bits >> kDoubleFractionBits) & 0x7FF);
  const int biased = doubleExponent - kDoubleExponentBias + kReal48ExponentBias;
  // The top exponent takes the long way as well, because a carry there could overflow. Infinities
  // and NaN also land here and come back as nullopt.
  if (doubleExponent == 0 || biased < kMinExponent || biased >= kMaxExponent) {
    const std::optional<Real48> rounded = FromDouble(value);
    if (!rounded) return std::nullopt;
    return rounded->ToDouble();
  }
  const uint64_t dropped = bits & kDroppedMask;
  bits &= ~kDroppedMask;
  // The lowest 13 bits are dropped, and half of their range is 4096. 1 + 2^-40 drops exactly 4096
  // with an even last kept bit and becomes 1; 1 + 3 * 2^-40 has an odd one and goes up to 1 +
  // 2^-38.
  if (dropped > kHalf || (dropped == kHalf && (bits & (kDroppedMask + 1)) != 0)) {
    bits += kDroppedMask + 1;
  }
  return std::bit_cast<double>(bits);
}

double Real48Max() {
  return std::ldexp(static_cast<double>((kImpliedOne << 1) - 1),
                    kMaxExponent - kReal48ExponentBias - kReal48FractionBits);
}

double Real48MinPositive() { return std::ldexp(1.0, kMinExponent - kReal48ExponentBias); }

// Accepts blanks around an optional sign, digits with at most one point, and an optional exponent;
// anything left over gives nullopt.
std::optional<Real48> ParseReal48(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

  // The grammar, and the decimal value for the exact tie check below.
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // The number is converted without its sign, because from_chars refuses "+" and the tie check
  // compares magnitudes.
  const size_t numberStart = at;
  std::string digits;
  long integerDigits = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    if (IsDigit(text[at])) {
      digits += text[at];
      if (!point) ++integerDigits;
    } else if (text[at] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  long exponent10 = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool exponentNegative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponentNegative = text[at++] == '-';
    }
    if (at == text.size() || !IsDigit(text[at])) return std::nullopt;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      // Stops growing once it reaches 100000, so a long run of exponent digits cannot overflow.
      if (exponent10 < 100000) exponent10 = exponent10 * 10 + (text[at] - '0');
    }
    if (exponentNegative) exponent10 = -exponent10;
  }
  if (at != text.size()) return std::nullopt;

  // 12.5e3 has digits 125, two of them before the point, so the exponent is 2 + 3 = 5: 0.125 *
  // 10^5.
  const Decimal decimal = Normalize(digits, integerDigits + exponent10);
  // Zero is settled before the conversion, whatever its exponent says.
  if (decimal.digits.empty()) return Real48();

  double nearest = 0;
  const auto parsed = std::from_chars(text.data() + numberStart, text.data() + text.size(), nearest,
                                      std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Far below the smallest value, or far above the largest.
    if (decimal.exponent < 0) return Real48();
    return std::nullopt;
  }
  if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size()) return std::nullopt;

  // The nearest double rounds like the decimal itself unless it lands exactly on a midpoint of
  // the format; then the exact decimal decides which way.
  Rounding rounding = Rounding::kNearestEven;
  // Text slightly above 1 + 2^-40 can have exactly that as its nearest double. Ties to even would
  // then give 1, but the decimal lies above the midpoint, so 1 + 2^-39 is right. When both are
  // equal, ties to even stands.
  if (IsRoundingMidpoint(nearest)) {
    const int side = Compare(decimal, ExactDecimal(nearest));
    if (side > 0) rounding = Rounding::kAwayFromZero;
    if (side < 0) rounding = Rounding::kTowardZero;
  }
  return Round(negative ? -nearest : nearest, rounding);
}

// Rounds halves away from zero on the exact digits, so 0.125 with two decimals gives 0.13. The
// text is padded on the left up to width and is not cut when longer.
std::string FormatReal48(const Real48& value, int width, int decimals) {
  // The exact expansion: a value of the format has at most 168 fractional digits.
  constexpr int kExactDecimals = 180;
  if (decimals < 0) decimals = 0;
  const int kept = decimals < kExactDecimals ? decimals : kExactDecimals;
  const double number = value.ToDouble();
  // Large enough: at most 39 integer digits, the point and 180 decimals.
  char buffer[256];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number),
                                     std::chars_format::fixed, kExactDecimals);
  std::string exact(buffer, static_cast<size_t>(written.ptr - buffer));
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<size_t>(kept));
  const bool roundUp = kept < kExactDecimals && exact[point + 1 + static_cast<size_t>(kept)] >= '5';
  if (roundUp) {
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    // All digits were nines and are now zeros: with one decimal, 99 becomes 100 and prints as
    // 10.0. integerLength is therefore taken after this step.
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const size_t integerLength = digits.size() - static_cast<size_t>(kept);
  std::string text = digits.substr(0, integerLength);
  if (decimals > 0) {
    text += '.';
    text += digits.substr(integerLength);
    text.append(static_cast<size_t>(decimals - kept), '0');
  }
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  // A negative number whose kept digits are all zero prints without a minus: -0.004 with two
  // decimals is 0.00.
  if (number < 0 && !zero) text.insert(text.begin(), '-');
  if (static_cast<int>(text.size()) < width) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
double RoundToInteger(const Real48& value) { return std::round(value.ToDouble()); }

}  // namespace k8::query
