// INTERSECT and DIFFERENCE: the left rows with (INTERSECT) or without (DIFFERENCE) a row of the
// right operand linked to them. For each left row, in the left's order (backwards for last and
// previous), its link key is searched in the right operand for the first linked row. A result
// of INTERSECT leaves the right on that row; DIFFERENCE rows have no right row.
#include "query/relational_node.h"
#include "query/relational_nodes.h"

namespace k8::query {
namespace {

class LinkFilterCursor final : public RelationalNode {
 public:
  LinkFilterCursor(RelationalOperator op, const catalog::ForeignKey& link,
                   std::unique_ptr<Cursor> left, std::unique_ptr<Cursor> right)
      : RelationalNode(static_cast<int16_t>(op), &link, std::move(left), std::move(right)),
        keepLinked_(op == RelationalOperator::kIntersect) {}

  std::unique_ptr<Cursor> Clone() const override {
    auto left = CloneLeft();
    auto right = CloneRight();
    if (!left || !right) return nullptr;
    auto copy =
        std::make_unique<LinkFilterCursor>(static_cast<RelationalOperator>(operatorNumber()),
                                           *link(), std::move(left), std::move(right));
    copy->SetRestriction(restriction().Clone());
    return copy;
  }

 protected:
  bool Produce(Session& session, const catalog::Index* order, NavigationMode mode,
               bool* found) override {
    return FilterWalk(session, InNodeOrder(order), mode, keepLinked_, found);
  }

  bool ProduceByKey(Session& session, Side driver, NavigationMode mode, std::string_view key,
                    const catalog::Index& index, bool* found) override {
    if (driver == Side::kLeft) {
      return FilterWalk(session, ByKey(Side::kLeft, key, index), mode, keepLinked_, found);
    }
    // A DIFFERENCE row has no right row, so none matches a key of the right's index; an
    // INTERSECT row does: each right row with the key, with each left row it is linked to.
    *found = false;
    if (!keepLinked_) return true;
    return PairWalk(session, ByKey(Side::kRight, key, index), mode, false, found);
  }

  bool MayLackRow(Side side) const override { return side == Side::kRight && !keepLinked_; }

 private:
  bool keepLinked_;
};

}  // namespace

std::unique_ptr<OperatorCursor> MakeLinkFilterCursor(RelationalOperator op,
                                                     const catalog::ForeignKey& link,
                                                     std::unique_ptr<Cursor> left,
                                                     std::unique_ptr<Cursor> right) {
  return std::make_unique<LinkFilterCursor>(op, link, std::move(left), std::move(right));
}

}  // namespace k8::query
