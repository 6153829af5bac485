// The compiled form of conditions: atoms, expressions, predicates and the item list.
//
// A condition text such as (NAME = ^Smith^ .AND. AGE > 30) compiles (condition_compiler.h) into
// a list of items in text order: predicates, the connectors AND and OR, and group opens and
// closes. Every ")" adds a group close, the one that ends the whole condition too, so a list is
// a sequence of compiled conditions each ended by an unmatched group close.
//
// Atoms refer to the column records of the table definition the condition was compiled for; a
// compiled condition must not outlive that definition.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/column.h"
#include "query/real48.h"

namespace k8::query {

using catalog::Column;
using catalog::ColumnType;

enum class AtomKind : uint8_t {
  kNumber,    // a 48-bit real
  kLiteral,   // a character literal, the text between two "^"
  kOperator,  // one of ( ) * + - /
  kColumn,    // a column reference
};

struct Atom {
  AtomKind kind = AtomKind::kNumber;
  Real48 number;                   // kNumber
  std::string literal;             // kLiteral
  char op = 0;                     // kOperator
  const Column* column = nullptr;  // kColumn

  static Atom Number(Real48 value);
  static Atom Literal(std::string text);
  static Atom Operator(char op);
  static Atom ColumnRef(const Column& column);

  // An operator other than the parentheses.
  bool IsArithmeticOperator() const;
};

// An ordered list of atoms with the type its atoms give it (condition_typing.h).
struct Expression {
  std::vector<Atom> atoms;
  ColumnType type = ColumnType::kCharacter;
};

// The comparison operators that have a meaning are "=", "<>", "<", ">", "<=", ">=" and "~"; any
// other combination of one or two of "<", "=", ">" and "~" is kept as written and makes the
// predicate false.
inline constexpr const char* kOperatorLike = "~";

struct Predicate {
  Expression left;
  std::string op;  // empty when the predicate has no comparison operator
  Expression right;

  bool HasOperator() const { return !op.empty(); }
};

enum class ItemKind : uint8_t { kPredicate = 0, kConnector = 1 };
enum class Connector : uint8_t { kAnd = 0, kOr = 1, kGroupOpen = 2, kGroupClose = 3 };

struct ConditionItem {
  ItemKind kind = ItemKind::kPredicate;
  Connector connector = Connector::kAnd;  // kConnector
  Predicate predicate;                    // kPredicate

  static ConditionItem MakePredicate(Predicate predicate);
  static ConditionItem MakeConnector(Connector connector);
};

using Condition = std::vector<ConditionItem>;

}  // namespace k8::query
