#include "query/relational_node.h"

#include <algorithm>

#include "derived_failures.h"
#include "frame/warnings.h"
#include "query/operator_restrict.h"
#include "query/table_cursor.h"

namespace k8::query {
namespace {

void MarkTree(Cursor& cursor, bool none) {
  if (auto* table = dynamic_cast<TableCursor*>(&cursor)) {
    table->SetNoCurrentRow(none);
  } else if (auto* node = dynamic_cast<OperatorCursor*>(&cursor)) {
    MarkTree(node->left(), none);
    if (node->right()) MarkTree(*node->right(), none);
  }
}

const TableCursor* FirstTableCursor(const Cursor& cursor) {
  if (const auto* table = dynamic_cast<const TableCursor*>(&cursor)) return table;
  if (const auto* node = dynamic_cast<const OperatorCursor*>(&cursor)) {
    return FirstTableCursor(node->left());
  }
  return nullptr;
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

bool IsFirstOrNext(NavigationMode mode) {
  return mode == NavigationMode::kFirst || mode == NavigationMode::kNext;
}

}  // namespace

TableCursor* HolderOfColumn(Cursor& cursor, const catalog::Column& column) {
  if (auto* node = dynamic_cast<RelationalNode*>(&cursor)) return node->HolderOf(column);
  if (auto* table = dynamic_cast<TableCursor*>(&cursor)) {
    return &table->table() == &column.Table() ? table : nullptr;
  }
  return cursor.CursorForTable(column.Table());
}

void RelationalNode::SetOwner(TableInstance* owner) {
  OperatorCursor::SetOwner(owner);
  SetRestrictionHome(*this);
  for (Cursor* operand : {&left(), right()}) {
    if (dynamic_cast<TableCursor*>(operand) != nullptr) SetRestrictionHome(*operand);
  }
}

TableCursor* RelationalNode::HolderOf(const catalog::Column& column) {
  if (TableCursor* holder = HolderOfColumn(left(), column)) return holder;
  return right() ? HolderOfColumn(*right(), column) : nullptr;
}

bool RelationalNode::HasRow(Side side) const {
  const TableCursor* table = FirstTableCursor(Operand(side));
  return table == nullptr || !table->noCurrentRow();
}

void RelationalNode::SetHasRow(Side side, bool has) { MarkTree(Operand(side), !has); }

bool RelationalNode::FilteredNavigate(Session& session, const catalog::Index* order,
                                      NavigationMode mode, bool* found) {
  bool onRow = false;
  if (!Produce(session, order, mode, &onRow)) return false;
  const NavigationMode onward = ContinuationOf(mode);
  while (onRow) {
    bool satisfied = false;
    if (!SatisfiesRestriction(session, *this, owner(), &satisfied)) return false;
    if (satisfied) break;
    if (!Produce(session, order, onward, &onRow)) return false;
  }
  *found = onRow;
  return true;
}

bool RelationalNode::KeySearch(Session& session, NavigationMode mode, SearchKey searchKey,
                               const catalog::Index& index, bool /*checkLock*/, bool* found) {
  *found = false;
  const std::string_view key = searchKey.text;
  Side driver = Side::kLeft;
  if (!left().OwnsIndex(index)) {
    if (right() == nullptr || !right()->OwnsIndex(index)) {
      InternalFailure(session, failure::kKeySearchIndexOfNoOperand);
      return false;
    }
    driver = Side::kRight;
  }
  bool onRow = false;
  if (!ProduceByKey(session, driver, mode, key, index, &onRow)) return false;
  const NavigationMode onward = ContinuationOf(mode);
  while (onRow) {
    bool satisfied = false;
    if (!SatisfiesRestriction(session, *this, owner(), &satisfied)) return false;
    if (satisfied) break;
    if (!ProduceByKey(session, driver, onward, key, index, &onRow)) return false;
  }
  *found = onRow;
  return true;
}

bool RelationalNode::MakeReference(Session& session, std::string* reference) {
  for (Side side : {Side::kLeft, Side::kRight}) {
    if (side == Side::kRight && right() == nullptr) break;
    if (!HasRow(side)) {
      reference->append(Operand(side).ReferenceSize(), ' ');
    } else if (!Operand(side).MakeReference(session, reference)) {
      return false;
    }
  }
  return true;
}

bool RelationalNode::FindByReference(Session& session, std::string_view* reference, bool* found) {
  *found = false;
  bool all = true;
  for (Side side : {Side::kLeft, Side::kRight}) {
    if (side == Side::kRight && right() == nullptr) break;
    Cursor& operand = Operand(side);
    const size_t size = operand.ReferenceSize();
    const std::string_view part = reference->substr(0, std::min(size, reference->size()));
    if (size > 0 && MayLackRow(side) && IsBlank(part)) {
      reference->remove_prefix(part.size());
      SetHasRow(side, false);
      continue;
    }
    bool sideFound = false;
    if (!operand.FindByReference(session, reference, &sideFound)) return false;
    all = all && sideFound;
  }
  if (!all) return true;
  if (!AfterReference(session)) return false;
  *found = true;
  return true;
}

bool RelationalNode::Move(Session& session, const Drive& drive, NavigationMode mode, bool* found) {
  if (drive.index != nullptr) {
    return Search(session, drive.side, mode, drive.key, *drive.index, found);
  }
  if (drive.inNodeOrder && restriction().SeeksFor(drive.order)) {
    return Search(session, Side::kLeft, mode, restriction().key, *restriction().index, found);
  }
  return NavigateOperand(session, drive.side, drive.inNodeOrder ? drive.order : nullptr, mode,
                         found);
}

bool RelationalNode::NavigateOperand(Session& session, Side side, const catalog::Index* order,
                                     NavigationMode mode, bool* found) {
  *found = false;
  if (!RestoreOrder(session, side)) return false;
  return Operand(side).Navigate(session, order, mode, found);
}

bool RelationalNode::Search(Session& session, Side side, NavigationMode mode, std::string_view key,
                            const catalog::Index& index, bool* found) {
  *found = false;
  if (!KeepSearchOrder(session, side, index)) return false;
  return KeySearchWithinRestriction(session, Operand(side), mode, key, index, found);
}

namespace {

int16_t PositionOf(const catalog::TableDefinition& table, const catalog::Index& index) {
  auto at = std::find(table.indexes.begin(), table.indexes.end(), &index);
  return at == table.indexes.end() ? 0 : static_cast<int16_t>(at - table.indexes.begin() + 1);
}

}  // namespace

bool RelationalNode::KeepSearchOrder(Session& session, Side side, const catalog::Index& index) {
  auto* table = dynamic_cast<TableCursor*>(&Operand(side));
  if (table == nullptr || table->dataFile() == nullptr || table->SlotOf(index) == 0) return true;
  const int16_t position = PositionOf(table->table(), index);
  if (position == 0 || table->orderPosition() == position) return true;
  KeptOrder& kept = keptOrders_[static_cast<int>(side)];
  // The first order the node changes (or one set by another since) is the one to put back.
  if (kept.index == nullptr || table->orderPosition() != PositionOf(table->table(), *kept.index)) {
    kept.previousPosition = table->orderPosition();
  }
  kept.index = &index;
  return table->SetOrder(session, index);
}

bool RelationalNode::RestoreOrder(Session& session, Side side) {
  KeptOrder& kept = keptOrders_[static_cast<int>(side)];
  if (kept.index == nullptr) return true;
  const KeptOrder restore = kept;
  kept = KeptOrder();
  auto* table = dynamic_cast<TableCursor*>(&Operand(side));
  if (table == nullptr || table->dataFile() == nullptr) return true;
  const auto& indexes = table->table().indexes;
  if (table->orderPosition() != PositionOf(table->table(), *restore.index) ||
      restore.previousPosition < 1 || restore.previousPosition > static_cast<int>(indexes.size())) {
    return true;
  }
  return table->SetOrder(session, *indexes[static_cast<size_t>(restore.previousPosition - 1)]);
}

bool RelationalNode::KeepLinkOf(Session& session, Side driver) {
  const catalog::Index* index = nullptr;
  std::string key;
  const int before = session.warningCount;
  if (link() == nullptr || !Operand(driver).LinkKey(session, *link(), &index, &key) ||
      index == nullptr) {
    if (session.warningCount == before) InternalFailure(session, failure::kNoLinkKey);
    return false;
  }
  SetLinkPosition(index, std::move(key));
  return true;
}

bool RelationalNode::FindPartner(Session& session, Side driver, NavigationMode mode, bool* found) {
  *found = false;
  if (!KeepLinkOf(session, driver)) return false;
  return Search(session, Other(driver), mode, linkKey(), *linkIndex(), found);
}

bool RelationalNode::NextPartner(Session& session, Side driver, NavigationMode mode, bool* found) {
  *found = false;
  if (linkIndex() == nullptr) return true;
  return Search(session, Other(driver), mode, linkKey(), *linkIndex(), found);
}

bool RelationalNode::PairWalk(Session& session, const Drive& drive, NavigationMode mode,
                              bool emitUnmatched, bool* found) {
  *found = false;
  const Side partner = Other(drive.side);
  const bool continuing = mode == NavigationMode::kNext || mode == NavigationMode::kPrevious;
  if (continuing && pairing_ == Pairing::kPaired) {
    bool more = false;
    if (!NextPartner(session, drive.side, mode, &more)) return false;
    if (more) {
      *found = true;
      return true;
    }
  }
  const NavigationMode partnerMode =
      IsFirstOrNext(mode) ? NavigationMode::kFirst : NavigationMode::kLast;
  bool onRow = false;
  if (!Move(session, drive, mode, &onRow)) return false;
  const NavigationMode onward = ContinuationOf(mode);
  while (onRow) {
    bool linked = false;
    if (!FindPartner(session, drive.side, partnerMode, &linked)) return false;
    if (linked || emitUnmatched) {
      pairing_ = linked ? Pairing::kPaired : Pairing::kUnmatched;
      if (!linked) SetHasRow(partner, false);
      *found = true;
      return true;
    }
    if (!Move(session, drive, onward, &onRow)) return false;
  }
  pairing_ = Pairing::kNone;
  return true;
}

bool RelationalNode::FilterWalk(Session& session, const Drive& drive, NavigationMode mode,
                                bool keepLinked, bool* found) {
  *found = false;
  pairing_ = Pairing::kNone;
  bool onRow = false;
  if (!Move(session, drive, mode, &onRow)) return false;
  const NavigationMode onward = ContinuationOf(mode);
  while (onRow) {
    bool linked = false;
    if (!FindPartner(session, drive.side, NavigationMode::kFirst, &linked)) return false;
    if (linked == keepLinked) {
      if (!linked) SetHasRow(Other(drive.side), false);
      *found = true;
      return true;
    }
    if (!Move(session, drive, onward, &onRow)) return false;
  }
  return true;
}

}  // namespace k8::query
