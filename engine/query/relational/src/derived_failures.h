// Internal failures ("FATAL ERROR <n> ...") of relational expressions and operator cursors; each
// site that meets a state the engine's own checks should exclude has a number of its own.
#pragma once

namespace k8::query::failure {

constexpr int kKeySearchIndexOfNoOperand = 38;   // an operator's key search on a foreign index
constexpr int kNoLinkKey = 39;                   // no operand table takes part in the link
constexpr int kOperandWithoutPrototype = 40;     // an operand definition without its cursor
constexpr int kForeignRestriction = 41;          // a restriction not made by RESTRICT
constexpr int kRestrictionWithoutInstance = 42;  // a restriction on a cursor no instance opened
constexpr int kUnknownOperator = 43;             // an operator number without a cursor class
constexpr int kColumnOutsideTree = 44;           // an operand column no cursor of the tree holds

}  // namespace k8::query::failure
