// The five joins over the link: NJOIN and INNERJOIN (each left row with each linked right row),
// LOJOIN (and each left row without linked rows once), ROJOIN (NJOIN's rows, then each right row
// without linked left rows) and FULLOUTERJOIN (LOJOIN's rows, then those right rows). The left
// drives the pairs in its order; the linked rows of a left row are found by one key search on
// the right and followed with next and previous key searches (modes 1 and 3 forwards, 2 and 4
// backwards). The right rows without partners follow in the right's own order. A side without a
// row reads as its columns' defaults.
#include "query/relational_node.h"
#include "query/relational_nodes.h"

namespace k8::query {
namespace {

class LinkJoinCursor final : public RelationalNode {
 public:
  LinkJoinCursor(RelationalOperator op, const catalog::ForeignKey& link,
                 std::unique_ptr<Cursor> left, std::unique_ptr<Cursor> right)
      : RelationalNode(static_cast<int16_t>(op), &link, std::move(left), std::move(right)),
        unmatchedLeft_(op == RelationalOperator::kLeftOuterJoin ||
                       op == RelationalOperator::kFullOuterJoin),
        unmatchedRight_(op == RelationalOperator::kRightOuterJoin ||
                        op == RelationalOperator::kFullOuterJoin) {}

  std::unique_ptr<Cursor> Clone() const override {
    auto left = CloneLeft();
    auto right = CloneRight();
    if (!left || !right) return nullptr;
    auto copy = std::make_unique<LinkJoinCursor>(static_cast<RelationalOperator>(operatorNumber()),
                                                 *link(), std::move(left), std::move(right));
    copy->SetRestriction(restriction().Clone());
    return copy;
  }

 protected:
  bool Produce(Session& session, const catalog::Index* order, NavigationMode mode,
               bool* found) override {
    const Drive pairs = InNodeOrder(order);
    switch (mode) {
      case NavigationMode::kFirst:
        phase_ = Phase::kPairs;
        if (!PairWalk(session, pairs, mode, unmatchedLeft_, found)) return false;
        return *found || !unmatchedRight_ || StartRightRows(session, mode, found);
      case NavigationMode::kNext:
        if (phase_ == Phase::kRightRows) return RightRows(session, mode, found);
        if (!PairWalk(session, pairs, mode, unmatchedLeft_, found)) return false;
        return *found || !unmatchedRight_ || StartRightRows(session, NavigationMode::kFirst, found);
      case NavigationMode::kLast:
        if (unmatchedRight_) {
          if (!StartRightRows(session, mode, found)) return false;
          if (*found) return true;
        }
        return StartPairs(session, pairs, NavigationMode::kLast, found);
      case NavigationMode::kPrevious:
        if (phase_ == Phase::kPairs) return PairWalk(session, pairs, mode, unmatchedLeft_, found);
        if (!RightRows(session, mode, found)) return false;
        return *found || StartPairs(session, pairs, NavigationMode::kLast, found);
    }
    return false;
  }

  bool ProduceByKey(Session& session, Side driver, NavigationMode mode, std::string_view key,
                    const catalog::Index& index, bool* found) override {
    phase_ = Phase::kPairs;
    const bool unmatched = driver == Side::kLeft ? unmatchedLeft_ : unmatchedRight_;
    return PairWalk(session, ByKey(driver, key, index), mode, unmatched, found);
  }

  bool MayLackRow(Side side) const override {
    return side == Side::kLeft ? unmatchedRight_ : unmatchedLeft_;
  }

  bool AfterReference(Session& session) override {
    if (!HasRow(Side::kLeft)) {
      phase_ = Phase::kRightRows;
      pairing_ = Pairing::kNone;
      return true;
    }
    phase_ = Phase::kPairs;
    if (!HasRow(Side::kRight)) {
      pairing_ = Pairing::kUnmatched;
      return true;
    }
    pairing_ = Pairing::kPaired;
    return KeepLinkOf(session, Side::kLeft);
  }

 private:
  enum class Phase : uint8_t { kPairs, kRightRows };

  bool StartPairs(Session& session, const Drive& pairs, NavigationMode mode, bool* found) {
    phase_ = Phase::kPairs;
    pairing_ = Pairing::kNone;
    return PairWalk(session, pairs, mode, unmatchedLeft_, found);
  }

  bool StartRightRows(Session& session, NavigationMode mode, bool* found) {
    phase_ = Phase::kRightRows;
    return RightRows(session, mode, found);
  }

  // The right rows that no left row is linked to, in the right's own order.
  bool RightRows(Session& session, NavigationMode mode, bool* found) {
    return FilterWalk(session, InOwnOrder(Side::kRight), mode, false, found);
  }

  bool unmatchedLeft_;
  bool unmatchedRight_;
  Phase phase_ = Phase::kPairs;
};

}  // namespace

std::unique_ptr<OperatorCursor> MakeLinkJoinCursor(RelationalOperator op,
                                                   const catalog::ForeignKey& link,
                                                   std::unique_ptr<Cursor> left,
                                                   std::unique_ptr<Cursor> right) {
  return std::make_unique<LinkJoinCursor>(op, link, std::move(left), std::move(right));
}

}  // namespace k8::query
