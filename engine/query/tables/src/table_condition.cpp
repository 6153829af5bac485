#include "query/table_condition.h"

#include <algorithm>

#include "frame/warnings.h"
#include "query/condition_compiler.h"
#include "query/condition_evaluator.h"
#include "query/condition_field_test.h"
#include "query/condition_index.h"
#include "query/condition_row.h"
#include "query/condition_walk.h"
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

// The predicates of a condition that compare a column of a base table with a constant, decided
// from the record buffer of the column's data file (query/condition_field_test.h). The tests
// are bound to an instance's bindings and open data files, and bound again when those differ.
class RecordShortcut {
 public:
  explicit RecordShortcut(const Condition& items) : testAt_(items.size(), kNone) {
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind != ItemKind::kPredicate) continue;
      std::optional<FieldTest> test = FieldTest::Of(items[i].predicate);
      if (!test) continue;
      testAt_[i] = tests_.size();
      tests_.push_back(Bound{std::move(*test)});
    }
  }

  bool HasTests() const { return !tests_.empty(); }

  void Bind(TableInstance& instance) {
    if (&instance == instance_ && instance.bindings.data() == bindingsAt_ &&
        instance.bindings.size() == bindingCount_ &&
        std::all_of(tests_.begin(), tests_.end(), [](const Bound& b) {
          return b.cursor == nullptr || b.cursor->dataFile() == b.file;
        })) {
      return;
    }
    instance_ = &instance;
    bindingsAt_ = instance.bindings.data();
    bindingCount_ = instance.bindings.size();
    for (Bound& bound : tests_) BindTest(instance, bound);
  }

  // The truth of the predicate at position `item`, or nullopt to evaluate it the ordinary way.
  std::optional<bool> Decide(size_t item) {
    if (item >= testAt_.size() || testAt_[item] == kNone) return std::nullopt;
    const Bound& bound = tests_[testAt_[item]];
    if (!bound.usable || bound.cursor->noCurrentRow()) return std::nullopt;
    DbfTable* file = bound.cursor->dataFile();
    const std::vector<uint8_t>& record = file->recordBytes();
    if (bound.offset + bound.width > record.size()) return std::nullopt;
    const std::optional<bool> truth = bound.test.Decide(std::string_view(
        reinterpret_cast<const char*>(record.data() + bound.offset), bound.width));
    // Reading the value leaves the data file without an error, as the row's reads do.
    if (truth) file->ClearError();
    return truth;
  }

 private:
  static constexpr size_t kNone = static_cast<size_t>(-1);

  struct Bound {
    FieldTest test;
    TableCursor* cursor = nullptr;  // the column's table cursor, nullptr when not bound
    const DbfTable* file = nullptr;
    bool usable = false;  // the column's field is one the test reads
    size_t offset = 0;    // the field in the record
    size_t width = 0;
  };

  // A field the row reads as it is: plain text for a Character column, a numeric field for a
  // number.
  static bool FitsTest(const FieldDescriptor& field, FieldTest::Kind kind) {
    if (kind == FieldTest::Kind::kNumber) return field.type == 'N';
    return field.type != 'D' && field.type != 'L' && field.type != 'M';
  }

  static void BindTest(TableInstance& instance, Bound& bound) {
    bound.cursor = nullptr;
    bound.file = nullptr;
    bound.usable = false;
    const catalog::Column* column = &bound.test.column();
    auto binding = std::find_if(instance.bindings.begin(), instance.bindings.end(),
                                [column](const ColumnBinding& b) { return b.column == column; });
    if (binding == instance.bindings.end() || binding->baseCursor == nullptr) return;
    TableCursor& cursor = *binding->baseCursor;
    bound.cursor = &cursor;
    bound.file = cursor.dataFile();
    const FieldDescriptor* field = cursor.FieldOf(bound.test.column());
    if (bound.file != nullptr && field != nullptr && FitsTest(*field, bound.test.kind())) {
      bound.usable = true;
      bound.offset = field->offset;
      bound.width = field->width;
    }
  }

  std::vector<size_t> testAt_;  // for each item, its test in tests_ or kNone
  std::vector<Bound> tests_;
  const TableInstance* instance_ = nullptr;
  const ColumnBinding* bindingsAt_ = nullptr;
  size_t bindingCount_ = 0;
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
    // The record tests are made at the second evaluation: a condition compiled for one lookup
    // is evaluated once.
    if (!shortcut_ && ++evaluations_ > 1) shortcut_.emplace(items_);
    RecordShortcut* shortcut = shortcut_ && shortcut_->HasTests() ? &*shortcut_ : nullptr;
    if (shortcut != nullptr) shortcut->Bind(instance);
    const std::optional<bool> result =
        WalkCondition(session, items_, [&](size_t at, const Predicate& predicate) {
          if (shortcut != nullptr) {
            if (const std::optional<bool> truth = shortcut->Decide(at)) return truth;
          }
          return EvaluatePredicate(session, predicate, row);
        });
    if (!result) return false;
    *satisfied = *result;
    return true;
  }

 private:
  Condition items_;
  // Bound to the instance the condition was last evaluated on.
  mutable std::optional<RecordShortcut> shortcut_;
  mutable int evaluations_ = 0;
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
