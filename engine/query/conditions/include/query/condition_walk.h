// The walk of a condition's items for one row, with the predicates' truth given by the caller.
//
// The items are walked in order with a running result (initially true) and the connector in
// force (initially AND): each predicate's truth, or a group's result, is combined with the
// running result by that connector; there is no precedence between AND and OR and every
// predicate is asked for. Several compiled conditions one after the other (each ended by its
// unmatched group close) are joined by AND. A kind or connector code out of range fails with
// "Error in conditional clause.".
#pragma once
#include <cstddef>
#include <optional>
#include <type_traits>

#include "frame/session.h"
#include "frame/warnings.h"
#include "query/condition.h"

namespace k8::query {

// truth(item position, predicate) gives the predicate's truth, or nullopt after the messages
// of an evaluation error (which ends the walk).
template <typename Truth>
class ConditionWalk {
 public:
  ConditionWalk(Session& session, const Condition& items, Truth& truth)
      : session_(session), items_(items), truth_(truth) {}

  std::optional<bool> Run() {
    bool all = true;
    while (next_ < items_.size()) {
      const std::optional<bool> one = Group();
      if (!one) return std::nullopt;
      all = all && *one;
    }
    return all;
  }

 private:
  // The items up to the group close that ends this group, or to the end of the list.
  std::optional<bool> Group() {
    bool result = true;
    Connector inForce = Connector::kAnd;
    auto combine = [&result, &inForce](bool value) {
      result = inForce == Connector::kOr ? (result || value) : (result && value);
    };
    while (next_ < items_.size()) {
      const size_t at = next_++;
      const ConditionItem& item = items_[at];
      if (item.kind == ItemKind::kPredicate) {
        const std::optional<bool> value = truth_(at, item.predicate);
        if (!value) return std::nullopt;
        combine(*value);
        continue;
      }
      if (item.kind != ItemKind::kConnector) return Inconsistent();
      switch (item.connector) {
        case Connector::kAnd:
        case Connector::kOr:
          inForce = item.connector;
          break;
        case Connector::kGroupOpen: {
          const std::optional<bool> value = Group();
          if (!value) return std::nullopt;
          combine(*value);
          break;
        }
        case Connector::kGroupClose:
          return result;
        default:
          return Inconsistent();
      }
    }
    return result;
  }

  std::optional<bool> Inconsistent() {
    AddMessage(session_, "Error in conditional clause.");
    return std::nullopt;
  }

  Session& session_;
  const Condition& items_;
  Truth& truth_;
  size_t next_ = 0;
};

template <typename Truth>
std::optional<bool> WalkCondition(Session& session, const Condition& items, Truth&& truth) {
  return ConditionWalk<std::remove_reference_t<Truth>>(session, items, truth).Run();
}

}  // namespace k8::query
