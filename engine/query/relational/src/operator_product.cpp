// PRODUCT: every pair of a left row and a right row, by nested loops. The outer operand is the
// left in navigation and the driver in a key search; the inner one runs through all its rows
// for each outer row (from its last row backwards for last and previous).
#include "query/relational_node.h"
#include "query/relational_nodes.h"

namespace k8::query {
namespace {

class ProductCursor final : public RelationalNode {
 public:
  ProductCursor(std::unique_ptr<Cursor> left, std::unique_ptr<Cursor> right)
      : RelationalNode(static_cast<int16_t>(RelationalOperator::kProduct), nullptr, std::move(left),
                       std::move(right)) {}

  std::unique_ptr<Cursor> Clone() const override {
    auto left = CloneLeft();
    auto right = CloneRight();
    if (!left || !right) return nullptr;
    auto copy = std::make_unique<ProductCursor>(std::move(left), std::move(right));
    copy->SetRestriction(restriction().Clone());
    return copy;
  }

 protected:
  bool Produce(Session& session, const catalog::Index* order, NavigationMode mode,
               bool* found) override {
    return NestedLoops(session, InNodeOrder(order), mode, found);
  }

  bool ProduceByKey(Session& session, Side driver, NavigationMode mode, std::string_view key,
                    const catalog::Index& index, bool* found) override {
    return NestedLoops(session, ByKey(driver, key, index), mode, found);
  }

  bool AfterReference(Session&) override {
    positioned_ = true;
    return true;
  }

 private:
  bool NestedLoops(Session& session, const Drive& outer, NavigationMode mode, bool* found) {
    *found = false;
    const Side inner = Other(outer.side);
    const bool continuing = mode == NavigationMode::kNext || mode == NavigationMode::kPrevious;
    // On a pair, whichever walk made it, the pair that follows in this walk's order has the
    // inner operand's next row (previous going backwards).
    if (continuing && positioned_) {
      bool innerRow = false;
      if (!NavigateOperand(session, inner, nullptr, mode, &innerRow)) return false;
      if (innerRow) {
        *found = true;
        return true;
      }
    }
    positioned_ = false;
    bool outerRow = false;
    if (!Move(session, outer, mode, &outerRow)) return false;
    if (!outerRow) return true;
    // The inner operand starts again from its first row (its last going backwards).
    const NavigationMode restart = mode == NavigationMode::kFirst || mode == NavigationMode::kNext
                                       ? NavigationMode::kFirst
                                       : NavigationMode::kLast;
    bool innerRow = false;
    if (!NavigateOperand(session, inner, nullptr, restart, &innerRow)) return false;
    positioned_ = innerRow;
    *found = innerRow;
    return true;
  }

  // Standing on a pair (both operands on a row).
  bool positioned_ = false;
};

}  // namespace

std::unique_ptr<OperatorCursor> MakeProductCursor(std::unique_ptr<Cursor> left,
                                                  std::unique_ptr<Cursor> right) {
  return std::make_unique<ProductCursor>(std::move(left), std::move(right));
}

}  // namespace k8::query
