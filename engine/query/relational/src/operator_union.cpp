// UNION: the rows of the left operand, then the rows of the right operand that equal no left row
// in every visible column. The operands' visible columns are paired by position and must agree in
// names, types, widths and decimals; the union shows the left's columns. While the union stands
// on a right row, the instance's bindings of the left's visible columns read the paired right
// columns (same field names, same types), and the left has no row.
//
// Whether a right row equals a left row is found by a key search of the left's primary-key index
// when all its columns are visible, else by a walk through the left's rows. A key search on the
// union searches the side that owns the index and compares the other side's paired columns with
// the key row by row.
#include <algorithm>

#include "catalog/names.h"
#include "derived_failures.h"
#include "frame/warnings.h"
#include "query/condition_index.h"
#include "query/relational_node.h"
#include "query/relational_nodes.h"
#include "query/table_cursor.h"
#include "query/table_instance.h"
#include "query/table_keys.h"
#include "query/value_access.h"

namespace k8::query {
namespace {

using catalog::Column;

class UnionCursor final : public RelationalNode {
 public:
  UnionCursor(std::vector<UnionColumnPair> columns, std::unique_ptr<Cursor> left,
              std::unique_ptr<Cursor> right)
      : RelationalNode(static_cast<int16_t>(RelationalOperator::kUnion), nullptr, std::move(left),
                       std::move(right)),
        columns_(std::move(columns)) {}

  std::unique_ptr<Cursor> Clone() const override {
    auto left = CloneLeft();
    auto right = CloneRight();
    if (!left || !right) return nullptr;
    auto copy = std::make_unique<UnionCursor>(columns_, std::move(left), std::move(right));
    copy->SetRestriction(restriction().Clone());
    return copy;
  }

 protected:
  bool Produce(Session& session, const catalog::Index* order, NavigationMode mode,
               bool* found) override {
    const Source left{InNodeOrder(order), nullptr, {}};
    const Source right{InOwnOrder(Side::kRight), nullptr, {}};
    return Walk(session, left, right, mode, found);
  }

  bool ProduceByKey(Session& session, Side driver, NavigationMode mode, std::string_view key,
                    const catalog::Index& index, bool* found) override {
    const Source searched{ByKey(driver, key, index), nullptr, {}};
    const Source compared{InOwnOrder(Other(driver)), &index, key};
    return driver == Side::kLeft ? Walk(session, searched, compared, mode, found)
                                 : Walk(session, compared, searched, mode, found);
  }

  bool MayLackRow(Side) const override { return true; }

  // On a right row the left's visible columns are read from their paired right columns.
  TableCursor* HolderOf(const Column& column) override {
    if (phase_ == Side::kRight) {
      for (const UnionColumnPair& pair : columns_) {
        if (pair.left == &column) return HolderOfColumn(*right(), *pair.right);
      }
    }
    return RelationalNode::HolderOf(column);
  }

  bool AfterReference(Session&) override {
    if (HasRow(Side::kLeft)) {
      phase_ = Side::kLeft;
      SetHasRow(Side::kRight, false);
    } else {
      phase_ = Side::kRight;
    }
    Bind(phase_);
    return true;
  }

 private:
  // How one side's rows are visited: moved by drive; with filterIndex (an index of the other
  // side) only the rows whose paired columns begin with filterKey count.
  struct Source {
    Drive drive;
    const catalog::Index* filterIndex = nullptr;
    std::string_view filterKey;
  };

  bool Walk(Session& session, const Source& left, const Source& right, NavigationMode mode,
            bool* found) {
    *found = false;
    switch (mode) {
      case NavigationMode::kFirst:
        phase_ = Side::kLeft;
        if (!SideRows(session, Side::kLeft, left, mode, found)) return false;
        return *found || Start(session, Side::kRight, right, NavigationMode::kFirst, found);
      case NavigationMode::kNext:
        if (phase_ == Side::kRight) return SideRows(session, Side::kRight, right, mode, found);
        if (!SideRows(session, Side::kLeft, left, mode, found)) return false;
        return *found || Start(session, Side::kRight, right, NavigationMode::kFirst, found);
      case NavigationMode::kLast:
        phase_ = Side::kRight;
        if (!SideRows(session, Side::kRight, right, mode, found)) return false;
        return *found || Start(session, Side::kLeft, left, NavigationMode::kLast, found);
      case NavigationMode::kPrevious:
        if (phase_ == Side::kLeft) return SideRows(session, Side::kLeft, left, mode, found);
        if (!SideRows(session, Side::kRight, right, mode, found)) return false;
        return *found || Start(session, Side::kLeft, left, NavigationMode::kLast, found);
    }
    return false;
  }

  bool Start(Session& session, Side side, const Source& source, NavigationMode mode, bool* found) {
    phase_ = side;
    return SideRows(session, side, source, mode, found);
  }

  // The next row of one side that the union shows.
  bool SideRows(Session& session, Side side, const Source& source, NavigationMode mode,
                bool* found) {
    *found = false;
    // Restrictions of the operands read the left's columns through the bindings.
    Bind(Side::kLeft);
    bool onRow = false;
    if (!Move(session, source.drive, mode, &onRow)) return false;
    const NavigationMode onward = ContinuationOf(mode);
    while (onRow) {
      bool shown = true;
      if (source.filterIndex != nullptr &&
          !PairedKeyBegins(session, side, *source.filterIndex, source.filterKey, &shown)) {
        return false;
      }
      if (shown && side == Side::kRight) {
        bool inLeft = false;
        if (!RightRowIsInLeft(session, &inLeft)) return false;
        shown = !inLeft;
      }
      if (shown) {
        SetHasRow(Other(side), false);
        Bind(side);
        *found = true;
        return true;
      }
      if (!Move(session, source.drive, onward, &onRow)) return false;
    }
    return true;
  }

  static Column* Paired(const UnionColumnPair& pair, Side side) {
    return side == Side::kLeft ? pair.left : pair.right;
  }

  // A binding for reading a side's column from the cursor that holds its table.
  bool SideBinding(Session& session, Side side, Column* column, ColumnBinding* binding) {
    binding->column = column;
    binding->baseCursor = Operand(side).CursorForTable(column->Table());
    binding->visible = true;
    if (binding->baseCursor == nullptr || binding->baseCursor->dataFile() == nullptr) {
      InternalFailure(session, failure::kColumnOutsideTree);
      return false;
    }
    return true;
  }

  // The instance reads the left's visible columns from the side's paired columns.
  void Bind(Side side) {
    if (owner() == nullptr) return;
    for (const UnionColumnPair& pair : columns_) {
      for (ColumnBinding& binding : owner()->bindings) {
        if (binding.column != pair.left) continue;
        binding.baseCursor = Operand(side).CursorForTable(Paired(pair, side)->Table());
      }
    }
  }

  // The key value of `columns` read from the side's paired columns, each part as wide as the
  // column's key part; false in *paired when a column has no pair.
  bool PairedKeyValue(Session& session, Side side, Side columnSide,
                      const std::vector<Column*>& columns, std::string* value, bool* paired) {
    value->clear();
    *paired = true;
    for (Column* column : columns) {
      auto pair = std::find_if(columns_.begin(), columns_.end(), [&](const UnionColumnPair& p) {
        return Paired(p, columnSide) == column;
      });
      if (pair == columns_.end()) {
        *paired = false;
        return true;
      }
      ColumnBinding binding;
      if (!SideBinding(session, side, Paired(*pair, side), &binding)) return false;
      std::string part;
      if (!BuildKeyValue(session, *binding.baseCursor->dataFile(), {binding.column}, 1, &part)) {
        return false;
      }
      part.resize(static_cast<size_t>(std::max(KeyWidth(*column), 0)), ' ');
      *value += part;
    }
    return true;
  }

  // Whether the side's current row, read through its paired columns, has a key value of the
  // other side's index that begins with key.
  bool PairedKeyBegins(Session& session, Side side, const catalog::Index& index,
                       std::string_view key, bool* begins) {
    std::string value;
    bool paired = false;
    if (!PairedKeyValue(session, side, Other(side), index.columns, &value, &paired)) return false;
    *begins = paired && value.size() >= key.size() && value.compare(0, key.size(), key) == 0;
    return true;
  }

  bool RowsEqual(Session& session, bool* equal) {
    *equal = true;
    for (const UnionColumnPair& pair : columns_) {
      ColumnBinding left;
      ColumnBinding right;
      if (!SideBinding(session, Side::kLeft, pair.left, &left) ||
          !SideBinding(session, Side::kRight, pair.right, &right)) {
        return false;
      }
      std::string leftText;
      std::string rightText;
      if (!ReadValueText(session, left, &leftText) || !ReadValueText(session, right, &rightText)) {
        return false;
      }
      if (leftText != rightText) {
        *equal = false;
        return true;
      }
    }
    return true;
  }

  // Whether a left row equals the right's current row. Moves the left.
  bool RightRowIsInLeft(Session& session, bool* inLeft) {
    *inLeft = false;
    const catalog::TableDefinition* base = left().Definition();
    const catalog::Index* key = base ? base->primaryKeyIndex : nullptr;
    std::string value;
    bool paired = false;
    if (key != nullptr &&
        !PairedKeyValue(session, Side::kRight, Side::kLeft, key->columns, &value, &paired)) {
      return false;
    }
    const bool bySearch = key != nullptr && paired;
    bool onRow = false;
    if (bySearch) {
      if (!Search(session, Side::kLeft, NavigationMode::kFirst, value, *key, &onRow)) return false;
    } else if (!NavigateOperand(session, Side::kLeft, nullptr, NavigationMode::kFirst, &onRow)) {
      return false;
    }
    while (onRow) {
      bool equal = false;
      if (!RowsEqual(session, &equal)) return false;
      if (equal) {
        *inLeft = true;
        return true;
      }
      const bool moved =
          bySearch ? Search(session, Side::kLeft, NavigationMode::kNext, value, *key, &onRow)
                   : NavigateOperand(session, Side::kLeft, nullptr, NavigationMode::kNext, &onRow);
      if (!moved) return false;
    }
    return true;
  }

  std::vector<UnionColumnPair> columns_;
  Side phase_ = Side::kLeft;  // the side the current row comes from
};

bool ColumnsAgree(const Column& left, const Column& right) {
  return catalog::EqualsNoCase(left.Name(), right.Name()) && left.Type() == right.Type() &&
         left.DisplayWidth() == right.DisplayWidth() && left.Decimals() == right.Decimals();
}

}  // namespace

std::optional<std::vector<UnionColumnPair>> PairUnionColumns(
    const catalog::TableDefinition& left, const catalog::TableDefinition& right) {
  if (left.visibleColumns.size() != right.visibleColumns.size()) return std::nullopt;
  std::vector<UnionColumnPair> pairs;
  for (size_t i = 0; i < left.visibleColumns.size(); ++i) {
    if (!ColumnsAgree(*left.visibleColumns[i], *right.visibleColumns[i])) return std::nullopt;
    pairs.push_back({left.visibleColumns[i], right.visibleColumns[i]});
  }
  return pairs;
}

std::unique_ptr<OperatorCursor> MakeUnionCursor(std::vector<UnionColumnPair> columns,
                                                std::unique_ptr<Cursor> left,
                                                std::unique_ptr<Cursor> right) {
  return std::make_unique<UnionCursor>(std::move(columns), std::move(left), std::move(right));
}

}  // namespace k8::query
