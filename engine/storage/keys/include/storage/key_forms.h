// The stored forms of index keys and their comparison, for both index formats.
//
// A key value (DbfTable::KeyValue) is the raw field text of the key's fields. What an index file
// holds is its stored form:
//   NDX "C" (and any letter but N, F, D): the text, padded with spaces or cut to the key length
//       when stored; a search key is used as given, so a shorter text finds every key it begins.
//   NDX "N", "F": 8 bytes, the text read as a decimal number, an IEEE double, little-endian.
//   NDX "D": 8 bytes, the Julian day number of the "YYYYMMDD" text (-1 when empty or invalid).
//   NTX "N": the text right-aligned in the key size (cut on the left), spaces then made "0".
//   NTX others: the text as it is, padded with spaces to the key size when stored.
// Character keys compare byte by byte (a prefix is smaller); during a search the stored key is
// cut to the search key's length first. NDX numbers compare by value, -0 before +0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace k8 {

// The NDX key length of numeric, float and date keys.
constexpr uint16_t kNdxNumberKeyLength = 8;

// NDX keys of these types are stored as doubles.
bool IsNdxNumberType(char keyType);

// A key text read as a number. valid is false when a character outside the number syntax was
// met; value then holds the number of the characters before it.
struct KeyNumber {
  double value = 0.0;
  bool valid = true;
};

// Leading spaces are skipped; "+" and "-" set the sign of the number, or after an "E" of the
// exponent; "." starts the fraction; "E" or "e" starts the exponent; an empty text gives +0. The
// decimal value is rounded once to the nearest double (ties to even).
KeyNumber ReadKeyNumber(std::string_view text);

// The Julian day number of a date key value: "YYYYMMDD" (or a typed date) read as a date, -1
// when empty or not a valid date.
int64_t DateKeyDayNumber(std::string_view keyValue);

// The double of an NDX numeric or date key value.
KeyNumber NdxKeyNumber(char keyType, std::string_view keyValue);

void EncodeNdxNumber(double value, uint8_t* bytes8);
double DecodeNdxNumber(const uint8_t* bytes8);

// The NDX stored form of a key value. pad (insert, replace, build) pads or cuts character keys
// to keyLength; without it (search) a character key is used as given. numberValid, when given,
// receives whether a numeric text was read without error.
std::string NdxStoredKey(char keyType, std::string_view keyValue, uint16_t keyLength, bool pad,
                         bool* numberValid = nullptr);

// The NTX stored form of a key value in a key of keySize characters.
std::string NtxStoredKey(char keyType, std::string_view keyValue, uint16_t keySize, bool pad);

// Byte-by-byte comparison, a proper prefix being smaller: -1, 0 or +1.
int CompareKeyTexts(std::string_view a, std::string_view b);
// A stored character key against a search key: the stored key is cut to the search key's length
// first, so 0 means that the stored key begins with the search key.
int CompareSearchText(std::string_view stored, std::string_view search);
// Two 8-byte NDX numbers: a negative sign is smaller; else the bytes from the most significant
// down, reversed for two negatives.
int CompareNdxNumbers(const uint8_t* a, const uint8_t* b);
// An unsigned image of an 8-byte NDX number that orders as CompareNdxNumbers does.
uint64_t NdxNumberOrder(const uint8_t* bytes8);

// The NDX comparison of a stored key with a search key (numeric keys by value, character keys
// with the stored key cut to the search key).
int CompareNdxSearch(bool numberKey, std::string_view stored, std::string_view search);
// The NTX comparison of a stored key with a search key.
int CompareNtxSearch(std::string_view stored, std::string_view search);

}  // namespace k8
