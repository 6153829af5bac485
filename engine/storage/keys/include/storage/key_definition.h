// The key definition an index keeps: which fields of the record make its key, and how the key
// is typed. Parsed from a key expression by DbfTable::ParseKeyExpression.
#pragma once
#include <array>
#include <cstdint>

namespace k8 {

constexpr size_t kMaxKeyTerms = 32;

struct KeyDefinition {
  // "C" for a character key, otherwise the type letter of the key's single field.
  char keyType = 'C';
  // The decimals of that single field; 0 for character keys.
  uint8_t decimals = 0;
  // Sum of the widths of the key's fields.
  uint16_t keyLength = 0;
  // 1-based field numbers of the terms in order, ended by 0.
  std::array<uint16_t, kMaxKeyTerms + 1> fields{};
};

}  // namespace k8
