// The relational operator table: the 13 operators of relational expressions, built once for the
// engine and kept in its state (Engine().operatorTable) for the library's lifetime.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/engine_state.h"

namespace k8::query {

// Operator numbers: the 1-based positions in the table.
enum class RelationalOperator : int16_t {
  kRestrict = 1,
  kProject = 2,
  kProduct = 3,
  kUnion = 4,
  kDifference = 5,
  kIntersect = 6,
  kDivide = 7,
  kNaturalJoin = 8,
  kInnerJoin = 9,
  kLeftOuterJoin = 10,
  kRightOuterJoin = 11,
  kFullOuterJoin = 12,
  kOrder = 13,
};

struct RelationalOperatorEntry {
  std::string keyword;                // matched without regard to case
  std::string displayName;            // "Restrict ( )", "Natural Join" ...
  std::string displayForm;            // the keyword, except "RESTRICT (  )" and "SET ORDER (  )"
  int16_t operandCount = 0;           // 1 unary, 2 binary
  std::array<uint8_t, 2> reserved{};  // 0; no operation reads them
};

class RelationalOperatorTable final : public EnginePart {
 public:
  static constexpr size_t kEntryCount = 13;

  RelationalOperatorTable();

  const RelationalOperatorEntry& Entry(RelationalOperator op) const {
    return entries_[static_cast<size_t>(op) - 1];
  }
  const std::array<RelationalOperatorEntry, kEntryCount>& entries() const { return entries_; }
  // The operator whose keyword is the word (without regard to case), or nullopt.
  std::optional<RelationalOperator> Find(std::string_view word) const;

 private:
  std::array<RelationalOperatorEntry, kEntryCount> entries_;
};

// The engine's operator table; made on first use.
const RelationalOperatorTable& RelationalOperators();

}  // namespace k8::query
