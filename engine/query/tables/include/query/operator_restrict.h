// RESTRICT: the condition of a relational expression applied to an operand. The compiled
// condition becomes the restriction of the operand's cursor prototype (a table cursor for a
// base table, an operator cursor for a binary node), with the index and key chosen to seek its
// candidate rows. A second RESTRICT on the same operand adds its items: both must hold.
#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "catalog/table_definition.h"
#include "frame/session.h"
#include "query/condition.h"
#include "query/cursor.h"

namespace k8::query {

// A restriction: compiled items evaluated on the current rows of the cursor tree. Its home is
// the cursor that carries it (set when an instance takes the tree): a column is read from the
// table cursor under the home that currently holds it (HolderOfColumn), so a table that occurs
// twice in a tree is read where the restriction applies. Without a home (a restriction on the
// root table cursor) a column is read through the instance's binding, or from the cursor that
// holds its table (a child column a join leaves out of its column lists).
class Restriction final : public RowCondition {
 public:
  explicit Restriction(Condition items) : items_(std::move(items)) {}

  std::unique_ptr<RowCondition> Clone() const override;
  bool IsEmpty() const override { return items_.empty(); }
  bool Evaluate(Session& session, TableInstance& instance, bool* satisfied) const override;

  const Condition& items() const { return items_; }
  void SetHome(Cursor* home) { home_ = home; }

 private:
  Condition items_;
  Cursor* home_ = nullptr;  // not copied by Clone: a clone belongs to another cursor
};

// Makes the cursor the home of its own restriction, when it has one.
void SetRestrictionHome(Cursor& cursor);

// Compiles the condition at `position` of the expression text (it must start, after blanks,
// with "(") against the operand's visible columns and adds it to the restriction of the
// operand's cursor prototype; `position` is left just after the condition's ")". The index is
// chosen among the operand's indexes, with candidate columns of its left-most base table.
// False after the condition compiler's messages.
bool RestrictOperand(Session& session, catalog::TableDefinition& operand, std::string_view text,
                     size_t& position);

// A key search on the cursor that also skips the rows its own restriction refuses: a table
// cursor's key search does not evaluate its restriction (an operator cursor's does).
bool KeySearchWithinRestriction(Session& session, Cursor& cursor, NavigationMode mode,
                                SearchKey key, const catalog::Index& index, bool* found);

// Evaluates a cursor's own restriction on its current row (true when it has none). False on an
// evaluation error, after "Error evaluating condition.".
bool SatisfiesRestriction(Session& session, const Cursor& cursor, TableInstance* owner,
                          bool* satisfied);

}  // namespace k8::query
