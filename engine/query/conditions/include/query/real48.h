// The 48-bit real of DB_GETREAL, DB_PUTREAL, the numeric fields and all condition arithmetic.
//
// Layout (K8Real, 6 bytes):
//   OFFSET  SIZE  DESCRIPTION
//   0       1     exponent biased by 129; 0 means the value zero (the other bytes do not count)
//   1       5     39-bit fraction, least significant byte first, below an implied leading 1;
//                 the top bit of byte 5 is the sign
// value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129)
//
// Every value of the format is a double exactly (40 significant bits, exponents -128..126), so
// ToDouble is exact. FromDouble rounds to the nearest value of the format, ties to even.
// Arithmetic is done in double and rounded back to the format after every operation.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "K8DBN200.h"

namespace k8::query {

constexpr int kReal48ExponentBias = 129;
constexpr int kReal48FractionBits = 39;
constexpr size_t kReal48ExponentOffset = 0;  // 1 byte
constexpr size_t kReal48FractionOffset = 1;  // 5 bytes, the sign in the top bit of the last
constexpr uint8_t kReal48SignBit = 0x80;     // in byte 5
static_assert(sizeof(K8Real) == 6, "the 48-bit real is 6 bytes");

class Real48 {
 public:
  // The value zero.
  constexpr Real48() = default;

  static Real48 FromAbi(const K8Real& real);
  K8Real ToAbi() const;
  const std::array<uint8_t, 6>& Bytes() const { return bytes_; }

  // Exact.
  double ToDouble() const;

  // The nearest value of the format, ties to even. Magnitudes below the smallest value
  // (2^-128) go to the nearer of zero and 2^-128 (halfway goes to zero); -0 is zero.
  // nullopt for NaN, infinities and magnitudes that round above the largest value.
  static std::optional<Real48> FromDouble(double value);
  // FromDouble of a double known to fit (integers, day numbers, the values of the format).
  static Real48 FromExact(double value);
  // FromDouble(value)->ToDouble(), without making the bytes: the nearest value of the format as
  // a double; nullopt where FromDouble gives nullopt.
  static std::optional<double> Nearest(double value);

  bool IsZero() const { return bytes_[kReal48ExponentOffset] == 0; }

  // Numeric comparison: every zero equals every other zero.
  friend bool operator==(const Real48& a, const Real48& b) { return a.ToDouble() == b.ToDouble(); }

 private:
  std::array<uint8_t, 6> bytes_{};
};

// The largest and the smallest positive value of the format.
double Real48Max();
double Real48MinPositive();

// A numeric text read as a number: blanks (characters up to the space) at both ends are
// dropped; then an optional sign, digits with at most one decimal point (at least one digit),
// and an optional exponent (E or e, optional sign, digits). The decimal value is rounded to the
// nearest value of the format. nullopt when the text is not such a number or does not fit.
std::optional<Real48> ParseReal48(std::string_view text);

// The number right-aligned in `width` with `decimals` decimals (rounded half away from zero on
// the exact value), a minus sign only for a value that is not zero after rounding. A text longer
// than the width is returned whole.
std::string FormatReal48(const Real48& value, int width, int decimals);

// Rounded to the nearest integer, halves away from zero (the exact integer as a double).
double RoundToInteger(const Real48& value);

}  // namespace k8::query
