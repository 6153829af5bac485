/*
 * Builds the tagged atoms and items that a compiled condition is made of. Each factory sets the
 * kind and the one field that goes with it, so a reader must check the kind first.
 */
#include "query/condition.h"

#include <utility>

namespace k8::query {

Atom Atom::Number(Real48 value) {
  Atom atom;
  atom.kind = AtomKind::kNumber;
  atom.number = value;
  return atom;
}

Atom Atom::Literal(std::string text) {
  Atom atom;
  atom.kind = AtomKind::kLiteral;
  atom.literal = std::move(text);
  return atom;
}

Atom Atom::Operator(char op) {
  Atom atom;
  atom.kind = AtomKind::kOperator;
  atom.op = op;
  return atom;
}

Atom Atom::ColumnRef(const Column& column) {
  Atom atom;
  atom.kind = AtomKind::kColumn;
  // Keeps the address only: the column must outlive the atom.
  atom.column = &column;
  return atom;
}

bool Atom::IsArithmeticOperator() const {
  // Parentheses only group, so (5) holds no arithmetic operator and (5 + 1) holds one.
  return kind == AtomKind::kOperator && op != '(' && op != ')';
}

ConditionItem ConditionItem::MakePredicate(Predicate predicate) {
  ConditionItem item;
  item.kind = ItemKind::kPredicate;
  item.predicate = std::move(predicate);
  return item;
}

ConditionItem ConditionItem::MakeConnector(Connector connector) {
  ConditionItem item;
  item.kind = ItemKind::kConnector;
  item.connector = connector;
  return item;
}

}  // namespace k8::query
