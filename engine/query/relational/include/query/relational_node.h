// The common part of the operator cursors: the node's restriction over the operator's rows,
// key searches driven by the operand that owns the index, row references, and the walks the
// operators are made of.
//
// An operator produces its rows in Produce (navigation; the order index applies to the left
// operand) and in ProduceByKey (a key search on an index of one operand, the driver). The node
// then skips the rows its own restriction refuses. The operand that has no row in the current
// row (the partner side of an outer join, the right of DIFFERENCE and DIVIDE, the side of a
// UNION the row does not come from) has its table cursors marked as having no current row: its
// columns read as their defaults and its part of a row reference is blank.
//
// Partner rows are found through the node's link: the link key of the driving operand's row
// (Cursor::LinkKey) is searched in the other operand, and key and index are kept so that the
// next and previous partners follow.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "query/operator_cursor.h"

namespace k8::query {

class TableCursor;

// The table cursor of the tree that currently holds the column's value: the first one, left to
// right, over the column's table, except where a node reads a column from another operand (a
// UNION standing on a right row). nullptr when no cursor of the tree holds it.
TableCursor* HolderOfColumn(Cursor& cursor, const catalog::Column& column);

class RelationalNode : public OperatorCursor {
 public:
  using OperatorCursor::OperatorCursor;

  // Also makes this node and its table operands the homes of their restrictions.
  void SetOwner(TableInstance* owner) override;
  virtual TableCursor* HolderOf(const catalog::Column& column);

  // The driver is the left operand when it owns the index, else the right one (internal
  // failure 38 when neither does). Operator cursors search exact key prefixes: a condition
  // on a derived table never hands them a key whose letters fold.
  bool KeySearch(Session& session, NavigationMode mode, SearchKey key,
                 const catalog::Index& index, bool checkLock, bool* found) final;
  // A blank part stands for a side without a row, where the operator allows one.
  bool FindByReference(Session& session, std::string_view* reference, bool* found) final;
  // A side without a row contributes blanks of its reference size.
  bool MakeReference(Session& session, std::string* reference) final;

 protected:
  enum class Side { kLeft, kRight };
  static Side Other(Side side) { return side == Side::kLeft ? Side::kRight : Side::kLeft; }

  // How a driving operand moves: in the node's order (the left operand, with the node's
  // restriction seek), in its own default order, or by a key search.
  struct Drive {
    Side side = Side::kLeft;
    bool inNodeOrder = false;
    const catalog::Index* order = nullptr;  // with inNodeOrder
    const catalog::Index* index = nullptr;  // a key search when set
    std::string_view key;
  };
  static Drive InNodeOrder(const catalog::Index* order) {
    return Drive{Side::kLeft, true, order, nullptr, {}};
  }
  static Drive InOwnOrder(Side side) { return Drive{side, false, nullptr, nullptr, {}}; }
  static Drive ByKey(Side side, std::string_view key, const catalog::Index& index) {
    return Drive{side, false, nullptr, &index, key};
  }

  bool FilteredNavigate(Session& session, const catalog::Index* order, NavigationMode mode,
                        bool* found) final;
  // The operator's rows, before the node's restriction.
  virtual bool Produce(Session& session, const catalog::Index* order, NavigationMode mode,
                       bool* found) = 0;
  virtual bool ProduceByKey(Session& session, Side driver, NavigationMode mode,
                            std::string_view key, const catalog::Index& index, bool* found) = 0;
  // Whether a row of the operator may have no row on that side.
  virtual bool MayLackRow(Side /*side*/) const { return false; }
  // After both sides were positioned by a reference: the state next and previous continue from.
  virtual bool AfterReference(Session& /*session*/) { return true; }

  Cursor& Operand(Side side) const { return side == Side::kLeft ? left() : *right(); }
  // Whether the current row has a row on the side (its table cursors are not marked).
  bool HasRow(Side side) const;
  // Marks (or clears) every table cursor of the side as having no current row.
  void SetHasRow(Side side, bool has);

  bool Move(Session& session, const Drive& drive, NavigationMode mode, bool* found);
  // Plain navigation of an operand in its own order (order: the order index, for the left).
  bool NavigateOperand(Session& session, Side side, const catalog::Index* order,
                       NavigationMode mode, bool* found);
  // A key search on an operand that also skips the rows a table operand's own restriction
  // refuses (a table cursor's key search does not evaluate it).
  bool Search(Session& session, Side side, NavigationMode mode, std::string_view key,
              const catalog::Index& index, bool* found);
  // The first (mode 1) or last (mode 2) partner of the driver's current row in the other
  // operand; keeps the link key and index.
  bool FindPartner(Session& session, Side driver, NavigationMode mode, bool* found);
  // The next (mode 3) or previous (mode 4) partner with the kept link key and index.
  bool NextPartner(Session& session, Side driver, NavigationMode mode, bool* found);
  // Keeps the link key and index of the driver's current row (after a positioning by reference).
  bool KeepLinkOf(Session& session, Side driver);

  // The pairs of a driver row with each of its partners, in the driver's order and then the
  // partners' (backwards for last and previous). With emitUnmatched, a driver row without
  // partners is produced once, the other side without a row.
  bool PairWalk(Session& session, const Drive& drive, NavigationMode mode, bool emitUnmatched,
                bool* found);
  // The driver rows that have partners (keepLinked; the other side stands on the first one) or
  // that have none (the other side without a row).
  bool FilterWalk(Session& session, const Drive& drive, NavigationMode mode, bool keepLinked,
                  bool* found);

  // Where PairWalk stands: on a pair, on a driver row without partners, or on no row.
  enum class Pairing : uint8_t { kNone, kPaired, kUnmatched };
  Pairing pairing_ = Pairing::kNone;

 private:
  // A table operand searched through an index is left in that index's order: a table cursor's
  // key search would otherwise switch its data file's order there and back for every partner,
  // and each switch finds the current row again in the index. The order the operand had is put
  // back before it moves in its own order, unless someone else has changed it meanwhile.
  struct KeptOrder {
    const catalog::Index* index = nullptr;  // the order the node left, or nullptr
    int16_t previousPosition = 0;           // the table's order position before the node's
  };
  bool KeepSearchOrder(Session& session, Side side, const catalog::Index& index);
  bool RestoreOrder(Session& session, Side side);
  KeptOrder keptOrders_[2];
};

}  // namespace k8::query
