// DIVIDE: relational division through the link. The left operand's table (the dividend) has a
// foreign key referencing the right operand's table (the divisor); the quotient columns are the
// left's visible columns other than the foreign key's. A row of the result is a group of left
// rows with equal quotient values that has, for every right row, a left row whose foreign key
// references it: for ENROLMENT(STUDENT, COURSE) DIVIDE COURSES, the students enrolled in every
// course.
//
// The groups are visited in the order of the quotient index (its key columns are the quotient
// columns followed by the foreign key's), so DIVIDE does not follow the order index. A group is
// tested by one key search per right row: its quotient key followed by that row's primary-key
// value. The division stands on a group's first row; the right has no row.
#include <algorithm>

#include "catalog/catalog.h"
#include "derived_failures.h"
#include "frame/warnings.h"
#include "query/condition_index.h"
#include "query/derived_definition.h"
#include "query/relational_node.h"
#include "query/relational_nodes.h"
#include "query/table_cursor.h"
#include "query/table_keys.h"

namespace k8::query {
namespace {

using catalog::Column;

class DivideCursor final : public RelationalNode {
 public:
  DivideCursor(const catalog::ForeignKey& link, DivisionPlan plan, std::unique_ptr<Cursor> left,
               std::unique_ptr<Cursor> right)
      : RelationalNode(static_cast<int16_t>(RelationalOperator::kDivide), &link, std::move(left),
                       std::move(right)),
        plan_(plan) {}

  std::unique_ptr<Cursor> Clone() const override {
    auto left = CloneLeft();
    auto right = CloneRight();
    if (!left || !right) return nullptr;
    auto copy = std::make_unique<DivideCursor>(*link(), plan_, std::move(left), std::move(right));
    copy->SetRestriction(restriction().Clone());
    return copy;
  }

 protected:
  bool Produce(Session& session, const catalog::Index*, NavigationMode mode, bool* found) override {
    return Groups(session, mode, found);
  }

  // A group matches when its first row's key value of the index begins with the key.
  bool ProduceByKey(Session& session, Side driver, NavigationMode mode, std::string_view key,
                    const catalog::Index& index, bool* found) override {
    *found = false;
    if (driver == Side::kRight) return true;  // a division row has no right row
    TableCursor* table = left().CursorForTable(*index.table);
    if (table == nullptr || table->dataFile() == nullptr) {
      InternalFailure(session, failure::kColumnOutsideTree);
      return false;
    }
    NavigationMode step = mode;
    while (true) {
      bool onGroup = false;
      if (!Groups(session, step, &onGroup)) return false;
      if (!onGroup) return true;
      std::string value;
      if (!BuildKeyValue(session, *table->dataFile(), index, &value)) return false;
      if (value.size() >= key.size() && value.compare(0, key.size(), key) == 0) {
        *found = true;
        return true;
      }
      step = ContinuationOf(mode);
    }
  }

  bool MayLackRow(Side side) const override { return side == Side::kRight; }

  bool AfterReference(Session& session) override {
    positioned_ = QuotientKey(session, &group_);
    return positioned_;
  }

 private:
  const catalog::Index& QuotientIndex() const { return *plan_.quotientIndex; }

  bool Seek(Session& session, NavigationMode mode, std::string_view key, bool* found) {
    return Search(session, Side::kLeft, mode, key, QuotientIndex(), found);
  }

  // The quotient values of the left's current row as a key of the quotient index.
  bool QuotientKey(Session& session, std::string* key) {
    TableCursor* table = left().CursorForTable(*QuotientIndex().table);
    if (table == nullptr || table->dataFile() == nullptr) {
      InternalFailure(session, failure::kColumnOutsideTree);
      return false;
    }
    return BuildKeyValue(session, *table->dataFile(), QuotientIndex().columns,
                         plan_.quotientColumns, key);
  }

  // The right's current row as the foreign key part of the quotient index's key: each of the
  // divisor's primary-key columns as wide as the foreign key column it stands for.
  bool DivisorKey(Session& session, std::string* key) {
    key->clear();
    TableCursor* divisor = right()->CursorForTable(*plan_.divisor);
    const catalog::Index* primary = plan_.divisor->primaryKeyIndex;
    if (divisor == nullptr || divisor->dataFile() == nullptr || primary == nullptr) {
      InternalFailure(session, failure::kColumnOutsideTree);
      return false;
    }
    for (size_t i = 0; i < link()->columns.size(); ++i) {
      std::string part;
      if (!BuildKeyValue(session, *divisor->dataFile(), {primary->columns[i]}, 1, &part)) {
        return false;
      }
      part.resize(static_cast<size_t>(std::max(KeyWidth(*link()->columns[i]), 0)), ' ');
      *key += part;
    }
    return true;
  }

  // Whether the group has a row linked to every right row. Moves the left within the group.
  bool CoversDivisor(Session& session, const std::string& group, bool* covers) {
    *covers = true;
    bool divisorRow = false;
    if (!NavigateOperand(session, Side::kRight, nullptr, NavigationMode::kFirst, &divisorRow)) {
      return false;
    }
    while (divisorRow) {
      std::string part;
      if (!DivisorKey(session, &part)) return false;
      bool linked = false;
      if (!Seek(session, NavigationMode::kFirst, group + part, &linked)) return false;
      if (!linked) {
        *covers = false;
        return true;
      }
      if (!NavigateOperand(session, Side::kRight, nullptr, NavigationMode::kNext, &divisorRow)) {
        return false;
      }
    }
    return true;
  }

  // Moves from group to group (first, last, next, previous) to the next one that is a result.
  bool Groups(Session& session, NavigationMode mode, bool* found) {
    *found = false;
    const bool forward = mode == NavigationMode::kFirst || mode == NavigationMode::kNext;
    bool onRow = false;
    bool ok = true;
    switch (mode) {
      case NavigationMode::kFirst:
      case NavigationMode::kLast:
        ok = Seek(session, mode, "", &onRow);
        break;
      case NavigationMode::kNext:
      case NavigationMode::kPrevious:
        // Leave the current group at its far end first.
        if (positioned_) {
          ok = Seek(session, forward ? NavigationMode::kLast : NavigationMode::kFirst, group_,
                    &onRow);
        }
        if (ok) ok = Seek(session, mode, "", &onRow);
        break;
    }
    positioned_ = false;
    while (ok && onRow) {
      std::string group;
      bool covers = false;
      if (!QuotientKey(session, &group) || !CoversDivisor(session, group, &covers)) return false;
      // Back to the group's first row (covered) or to its far end (to leave it).
      const NavigationMode back =
          covers || !forward ? NavigationMode::kFirst : NavigationMode::kLast;
      if (!Seek(session, back, group, &onRow)) return false;
      if (covers) {
        group_ = std::move(group);
        positioned_ = onRow;
        SetHasRow(Side::kRight, false);
        *found = onRow;
        return true;
      }
      ok = Seek(session, forward ? NavigationMode::kNext : NavigationMode::kPrevious, "", &onRow);
    }
    return ok;
  }

  DivisionPlan plan_;
  bool positioned_ = false;  // on the first row of the group group_
  std::string group_;
};

// An index of the dividend whose key columns are the quotient columns, in any order, followed
// by the link's columns in their order.
const catalog::Index* FindQuotientIndex(const catalog::TableDefinition& dividend,
                                        const std::vector<Column*>& quotient,
                                        const catalog::ForeignKey& link) {
  const size_t q = quotient.size();
  for (const catalog::Index* index : dividend.indexes) {
    if (index->columns.size() < q + link.columns.size()) continue;
    std::vector<Column*> leading(index->columns.begin(), index->columns.begin() + q);
    std::vector<Column*> wanted = quotient;
    std::sort(leading.begin(), leading.end());
    std::sort(wanted.begin(), wanted.end());
    if (leading != wanted) continue;
    if (std::equal(link.columns.begin(), link.columns.end(), index->columns.begin() + q)) {
      return index;
    }
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

DivisionCheck PlanDivision(const catalog::TableDefinition& left,
                           const catalog::TableDefinition& right, const catalog::ForeignKey* link) {
  DivisionCheck check;
  const std::string attempt =
      "Attempt to divide " + Quoted(left.name) + " by " + Quoted(right.name);
  if (link == nullptr || link->columns.empty() || !IsForeignKeyOf(*link, left)) {
    check.refusal = attempt + " with no Foreign Key from " + Quoted(left.name) + " referencing " +
                    Quoted(right.name) + ".";
    return check;
  }
  const catalog::TableDefinition& dividend = link->columns.front()->Table();
  const catalog::TableDefinition* divisor =
      catalog::FindTable(*dividend.catalog, link->referencedTable);
  std::vector<Column*> quotient;
  for (Column* column : left.visibleColumns) {
    if (std::find(link->columns.begin(), link->columns.end(), column) == link->columns.end()) {
      quotient.push_back(column);
    }
  }
  const bool fromDividend =
      std::all_of(quotient.begin(), quotient.end(),
                  [&](const Column* column) { return &column->Table() == &dividend; });
  const catalog::Index* index =
      quotient.empty() || !fromDividend ? nullptr : FindQuotientIndex(dividend, quotient, *link);
  if (divisor == nullptr || divisor->primaryKeyIndex == nullptr ||
      divisor->primaryKeyIndex->columns.size() != link->columns.size() || index == nullptr) {
    check.refusal = attempt + " without an index of " + Quoted(dividend.name) +
                    " on the remaining columns followed by the Foreign Key columns.";
    return check;
  }
  check.plan = DivisionPlan{index, quotient.size(), divisor};
  return check;
}

std::unique_ptr<OperatorCursor> MakeDivideCursor(const catalog::ForeignKey& link, DivisionPlan plan,
                                                 std::unique_ptr<Cursor> left,
                                                 std::unique_ptr<Cursor> right) {
  return std::make_unique<DivideCursor>(link, plan, std::move(left), std::move(right));
}

}  // namespace k8::query
