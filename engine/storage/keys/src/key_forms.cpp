/*
 * Turns raw key texts into the bytes an index stores and compares such bytes. NdxStoredKey sends
 * numbers and dates through NdxKeyNumber to an 8-byte double, while NtxStoredKey keeps everything
 * as text. Stored and search keys must be built with the same key type, because the comparisons
 * see only bytes and, for NDX, a flag saying whether they are numbers. The routines hold no state.
 */
#include "storage/key_forms.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "storage/dbf_dates.h"

namespace k8 {
namespace {

// Exponents beyond this already overflow or underflow every double; clamping keeps the text
// that strtod reads short and the accumulation free of overflow.
constexpr int64_t kExponentClamp = 100000;
constexpr uint64_t kSignBit = uint64_t{1} << 63;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint64_t ReadLE64(const uint8_t* p) {
  uint64_t value = 0;
  // Starts at the last byte, the most significant one, so the result does not depend on the
  // machine's byte order.
  for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

void WriteLE64(uint8_t* p, uint64_t value) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// memcmp promises only the sign of its result, not -1 or 1.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

}  // namespace

bool IsNdxNumberType(char keyType) { return keyType == 'N' || keyType == 'F' || keyType == 'D'; }

// Gathers the digits without their point and lets one strtod call do the scaling, so no rounding
// error builds up. "-12.50E1" gives digits "1250", two fraction digits and exponent 1, hence
// "-1250e-1", which is -125.
KeyNumber ReadKeyNumber(std::string_view text) {
  KeyNumber result;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  bool exponentNegative = false;
  bool inExponent = false;
  bool inFraction = false;
  std::string digits;
  int64_t fractionDigits = 0;
  int64_t exponent = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    // A sign counts wherever it stands and the last one wins: "12-" reads as -12.
    if (c == '+' || c == '-') {
      (inExponent ? exponentNegative : negative) = c == '-';
    } else if (c == '.') {
      inFraction = true;
    } else if (IsDigit(c)) {
      if (inExponent) {
        exponent = std::min(exponent * 10 + (c - '0'), kExponentClamp);
      } else {
        // Leading zeros add nothing to the value.
        if (!(digits.empty() && c == '0')) digits.push_back(c);
        // Counted even for a zero that was dropped above: "0.05" keeps digits "5" with two
        // fraction digits, giving "5e-2".
        if (inFraction) ++fractionDigits;
      }
    } else if (c == 'E' || c == 'e') {
      inExponent = true;
    } else {
      // A space after the number ends up here too: "12 " gives 12 with valid false.
      result.valid = false;
      break;
    }
  }
  if (digits.empty()) {
    // Reached for zeros as well as for no digits. "-0" keeps its sign, which matters because
    // NdxNumberOrder puts -0 before +0.
    result.value = negative ? -0.0 : 0.0;
    return result;
  }
  int64_t scale = (exponentNegative ? -exponent : exponent) - fractionDigits;
  // The text has no decimal point, so the locale's point character cannot affect strtod. A value
  // too large becomes infinity while valid stays true.
  std::string exact = (negative ? "-" : "") + digits + "e" + std::to_string(scale);
  // strtod rounds the exact decimal value once to the nearest double, ties to even.
  result.value = std::strtod(exact.c_str(), nullptr);
  return result;
}

int64_t DateKeyDayNumber(std::string_view keyValue) {
  std::optional<int64_t> day = dbf_date::ReadDateText(keyValue, dbf_date::CurrentYear());
  // -1 sorts before every valid date, whose numbers are positive.
  return day ? *day : -1;
}

KeyNumber NdxKeyNumber(char keyType, std::string_view keyValue) {
  if (keyType == 'D') {
    // The date is replaced by the decimal text of its day number, which reads back exactly.
    return KeyNumber{static_cast<double>(DateKeyDayNumber(keyValue)), true};
  }
  return ReadKeyNumber(keyValue);
}

void EncodeNdxNumber(double value, uint8_t* bytes8) {
  WriteLE64(bytes8, std::bit_cast<uint64_t>(value));
}

double DecodeNdxNumber(const uint8_t* bytes8) { return std::bit_cast<double>(ReadLE64(bytes8)); }

std::string NdxStoredKey(char keyType, std::string_view keyValue, uint16_t keyLength, bool pad,
                         bool* numberValid) {
  if (IsNdxNumberType(keyType)) {
    KeyNumber number = NdxKeyNumber(keyType, keyValue);
    if (numberValid != nullptr) *numberValid = number.valid;
    // Always 8 bytes; keyLength and pad have no effect on number keys.
    std::string stored(kNdxNumberKeyLength, '\0');
    EncodeNdxNumber(number.value, reinterpret_cast<uint8_t*>(stored.data()));
    return stored;
  }
  if (numberValid != nullptr) *numberValid = true;
  std::string stored(keyValue);
  // resize does both jobs: it fills a short text with spaces and cuts a long one.
  if (pad) stored.resize(keyLength, ' ');
  return stored;
}

std::string NtxStoredKey(char keyType, std::string_view keyValue, uint16_t keySize, bool pad) {
  if (keyType == 'N') {
    std::string stored(keySize, ' ');
    // Keeps the last characters when the text is too long: "   42" in a key of 4 becomes "  42",
    // then "0042". pad is not consulted, so search keys get the full width too.
    size_t used = std::min<size_t>(keyValue.size(), keySize);
    if (used > 0) {
      std::memcpy(stored.data() + (keySize - used), keyValue.data() + (keyValue.size() - used),
                  used);
    }
    std::replace(stored.begin(), stored.end(), ' ', '0');
    return stored;
  }
  std::string stored(keyValue);
  if (pad) stored.resize(keySize, ' ');
  return stored;
}

int CompareKeyTexts(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  // An empty view may hold a null pointer, which memcmp must not be given even for zero bytes.
  int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (bytes != 0) return Sign(bytes);
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareSearchText(std::string_view stored, std::string_view search) {
  // Only the stored side is cut, so the arguments cannot be swapped: stored "SMITH" matches search
  // "SM", but stored "S" is smaller than "SM".
  return CompareKeyTexts(stored.substr(0, search.size()), search);
}

uint64_t NdxNumberOrder(const uint8_t* bytes8) {
  uint64_t bits = ReadLE64(bytes8);
  // Setting the top bit puts positives above all negatives; inverting a negative clears that bit
  // and makes larger magnitudes smaller. -0 and +0 become neighbours, 0x7FFF... and 0x8000...
  return (bits & kSignBit) != 0 ? ~bits : bits | kSignBit;
}

int CompareNdxNumbers(const uint8_t* a, const uint8_t* b) {
  uint64_t x = NdxNumberOrder(a);
  uint64_t y = NdxNumberOrder(b);
  return x < y ? -1 : (x > y ? 1 : 0);
}

int CompareNdxSearch(bool numberKey, std::string_view stored, std::string_view search) {
  // The size test keeps the 8-byte reads inside both views; shorter keys are compared as text.
  if (numberKey && stored.size() >= kNdxNumberKeyLength && search.size() >= kNdxNumberKeyLength) {
    return CompareNdxNumbers(reinterpret_cast<const uint8_t*>(stored.data()),
                             reinterpret_cast<const uint8_t*>(search.data()));
  }
  return CompareSearchText(stored, search);
}

int CompareNtxSearch(std::string_view stored, std::string_view search) {
  // Needs no number branch, because NtxStoredKey leaves numeric keys as zero-filled text of equal
  // width.
  return CompareSearchText(stored, search);
}

}  // namespace k8
