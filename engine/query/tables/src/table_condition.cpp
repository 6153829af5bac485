#include "query/table_condition.h"

#include <algorithm>

#include "frame/warnings.h"
#include "query/condition_compiler.h"
#include "query/condition_evaluator.h"
#include "query/condition_index.h"
#include "query/condition_row.h"
#include "query/table_cursor.h"
#include "query/value_access.h"

namespace k8::query {
namespace {

// The current row of an instance as conditions read it.
class InstanceRow final : public ConditionRow {
 public:
  InstanceRow(Session& session, TableInstance& instance) : session_(session), instance_(instance) {}

  bool HasColumn(const catalog::Column& column) const override {
    return Binding(column) != nullptr;
  }

  std::optional<std::string> ValueText(const catalog::Column& column) override {
    const ColumnBinding* binding = Binding(column);
    std::string text;
    if (binding == nullptr || !ReadValueText(session_, *binding, &text)) return std::nullopt;
    return text;
  }

  std::optional<std::string_view> ValueView(const catalog::Column& column,
                                            std::string* scratch) override {
    const ColumnBinding* binding = Binding(column);
    std::string_view text;
    if (binding == nullptr || !ReadValueView(session_, *binding, scratch, &text)) {
      return std::nullopt;
    }
    return text;
  }

  std::optional<Real48> Number(const catalog::Column& column) override {
    const ColumnBinding* binding = Binding(column);
    double value = 0.0;
    if (binding == nullptr || !ReadReal(session_, *binding, &value)) return std::nullopt;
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

  Session& session_;
  TableInstance& instance_;
};

class CompiledCondition final : public RowCondition {
 public:
  explicit CompiledCondition(Condition items) : items_(std::move(items)) {}

  std::unique_ptr<RowCondition> Clone() const override {
    return std::make_unique<CompiledCondition>(items_);
  }
  bool IsEmpty() const override { return items_.empty(); }
  bool Evaluate(Session& session, TableInstance& instance, bool* satisfied) const override {
    InstanceRow row(session, instance);
    const std::optional<bool> result = EvaluateCondition(session, items_, row);
    if (!result) return false;
    *satisfied = *result;
    return true;
  }

 private:
  Condition items_;
};

bool IsBlankText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

std::unique_ptr<RowCondition> MakeRowCondition(Condition items) {
  return std::make_unique<CompiledCondition>(std::move(items));
}

std::unique_ptr<ConditionRow> MakeInstanceRow(Session& session, TableInstance& instance) {
  return std::make_unique<InstanceRow>(session, instance);
}

bool SetInstanceCondition(Session& session, TableInstance& instance,
                          const catalog::TextArg& text) {
  instance.condition = IndexedCondition();
  if (!text || IsBlankText(*text)) return true;
  const std::string wrapped = "(" + std::string(*text) + ")";
  size_t position = 0;
  Condition items;
  if (!CompileCondition(session, *instance.definition, wrapped, position, items)) return false;
  // The seek uses the indexes of the table's (left-most) base table. Only a table cursor
  // searches keys whose letters match either case.
  const catalog::TableDefinition* base = instance.cursor->Definition();
  const bool lettersFold = dynamic_cast<const TableCursor*>(instance.cursor.get()) != nullptr;
  std::optional<IndexChoice> choice;
  if (base != nullptr) {
    choice = ChooseIndex(session, items, base->indexes, LiveOrderIndex(instance), *base,
                         lettersFold);
  }
  instance.condition.condition = MakeRowCondition(std::move(items));
  if (choice) {
    instance.condition.index = choice->index;
    instance.condition.key = std::move(choice->key);
    instance.condition.keyFoldsCase = choice->keyFoldsCase;
  }
  return true;
}

}  // namespace k8::query
