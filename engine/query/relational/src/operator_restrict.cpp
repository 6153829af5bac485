#include "query/operator_restrict.h"

#include <algorithm>

#include "derived_failures.h"
#include "frame/warnings.h"
#include "query/condition_compiler.h"
#include "query/condition_evaluator.h"
#include "query/condition_index.h"
#include "query/condition_row.h"
#include "query/derived_definition.h"
#include "query/relational_node.h"
#include "query/table_cursor.h"
#include "query/table_instance.h"
#include "query/value_access.h"

namespace k8::query {
namespace {

// The current rows of an instance's cursor tree as a restriction reads them.
class CursorTreeRow final : public ConditionRow {
 public:
  CursorTreeRow(Session& session, TableInstance& instance, Cursor* home)
      : session_(session), instance_(instance), home_(home) {}

  bool HasColumn(const catalog::Column& column) const override {
    return Holder(column) != nullptr || Binding(column) != nullptr ||
           TableCursorOf(column) != nullptr;
  }

  std::optional<std::string> ValueText(const catalog::Column& column) override {
    std::string text;
    if (!ReadValueText(session_, BindingFor(column), &text)) return std::nullopt;
    return text;
  }

  std::optional<Real48> Number(const catalog::Column& column) override {
    double value = 0.0;
    if (!ReadReal(session_, BindingFor(column), &value)) return std::nullopt;
    std::optional<Real48> real = Real48::FromDouble(value);
    if (!real) AddMessage(session_, "Invalid numeric value.");
    return real;
  }

 private:
  const ColumnBinding* Binding(const catalog::Column& column) const {
    auto at = std::find_if(instance_.bindings.begin(), instance_.bindings.end(),
                           [&](const ColumnBinding& b) { return b.column == &column; });
    return at == instance_.bindings.end() ? nullptr : &*at;
  }

  TableCursor* TableCursorOf(const catalog::Column& column) const {
    return instance_.cursor ? instance_.cursor->CursorForTable(column.Table()) : nullptr;
  }

  TableCursor* Holder(const catalog::Column& column) const {
    return home_ ? HolderOfColumn(*home_, column) : nullptr;
  }

  // A binding over the cursor under the home that holds the column, else the instance's
  // binding, else one over the cursor of the column's table (HasColumn has said that one
  // exists).
  const ColumnBinding& BindingFor(const catalog::Column& column) {
    TableCursor* holder = Holder(column);
    if (holder == nullptr) {
      if (const ColumnBinding* binding = Binding(column)) return *binding;
      holder = TableCursorOf(column);
    }
    transient_ = ColumnBinding();
    transient_.column = const_cast<catalog::Column*>(&column);
    transient_.baseCursor = holder;
    transient_.visible = true;
    return transient_;
  }

  Session& session_;
  TableInstance& instance_;
  Cursor* home_;
  ColumnBinding transient_;
};

}  // namespace

std::unique_ptr<RowCondition> Restriction::Clone() const {
  return std::make_unique<Restriction>(items_);
}

bool Restriction::Evaluate(Session& session, TableInstance& instance, bool* satisfied) const {
  CursorTreeRow row(session, instance, home_);
  const std::optional<bool> result = EvaluateCondition(session, items_, row);
  if (!result) return false;
  *satisfied = *result;
  return true;
}

void SetRestrictionHome(Cursor& cursor) {
  if (auto* restriction = dynamic_cast<Restriction*>(cursor.restriction().condition.get())) {
    restriction->SetHome(&cursor);
  }
}

bool RestrictOperand(Session& session, catalog::TableDefinition& operand, std::string_view text,
                     size_t& position) {
  Cursor* prototype = PrototypeOf(operand);
  if (prototype == nullptr) {
    InternalFailure(session, failure::kOperandWithoutPrototype);
    return false;
  }
  Condition items;
  const IndexedCondition& existing = prototype->restriction();
  if (existing.HasCondition()) {
    const auto* earlier = dynamic_cast<const Restriction*>(existing.condition.get());
    if (earlier == nullptr) {
      InternalFailure(session, failure::kForeignRestriction);
      return false;
    }
    items = earlier->items();
  }
  if (!CompileCondition(session, operand, text, position, items)) return false;

  // Only a table cursor searches keys whose letters match either case.
  IndexedCondition restriction;
  const bool lettersFold = dynamic_cast<const TableCursor*>(prototype) != nullptr;
  if (const catalog::TableDefinition* base = prototype->Definition()) {
    if (std::optional<IndexChoice> choice =
            ChooseIndex(session, items, operand.indexes, nullptr, *base, lettersFold)) {
      restriction.index = choice->index;
      restriction.key = std::move(choice->key);
      restriction.keyFoldsCase = choice->keyFoldsCase;
    }
  }
  restriction.condition = std::make_unique<Restriction>(std::move(items));
  prototype->SetRestriction(std::move(restriction));
  return true;
}

bool KeySearchWithinRestriction(Session& session, Cursor& cursor, NavigationMode mode,
                                SearchKey key, const catalog::Index& index, bool* found) {
  if (!cursor.KeySearch(session, mode, key, index, true, found)) return false;
  auto* table = dynamic_cast<TableCursor*>(&cursor);
  if (table == nullptr || !table->restriction().HasCondition()) return true;
  const NavigationMode onward = ContinuationOf(mode);
  while (*found) {
    bool satisfied = false;
    if (!SatisfiesRestriction(session, *table, table->owner(), &satisfied)) return false;
    if (satisfied) return true;
    if (!table->KeySearch(session, onward, key, index, true, found)) return false;
  }
  return true;
}

bool SatisfiesRestriction(Session& session, const Cursor& cursor, TableInstance* owner,
                          bool* satisfied) {
  *satisfied = true;
  const IndexedCondition& restriction = cursor.restriction();
  if (!restriction.HasCondition()) return true;
  if (owner == nullptr) {
    InternalFailure(session, failure::kRestrictionWithoutInstance);
    return false;
  }
  if (!restriction.condition->Evaluate(session, *owner, satisfied)) {
    AddMessage(session, "Error evaluating condition.");
    return false;
  }
  return true;
}

}  // namespace k8::query
