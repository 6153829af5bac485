/*
 * Inner node of a cursor tree: it joins a left operand with an optional right one and lets the
 * pair act as a single cursor. Most calls simply go down to the operands, left before right, and a
 * missing right operand counts as success or adds nothing. Moving from row to row is handed to
 * FilteredNavigate instead. Close and RestoreValues reach both operands whatever happens on the
 * left, while the other steps that can fail stop at the first failure.
 */
#include "query/operator_cursor.h"

namespace k8::query {

OperatorCursor::OperatorCursor(int16_t operatorNumber, const catalog::ForeignKey* link,
                               std::unique_ptr<Cursor> left, std::unique_ptr<Cursor> right)
    : operatorNumber_(operatorNumber),
      link_(link),
      left_(std::move(left)),
      right_(std::move(right)) {}

OperatorCursor::~OperatorCursor() = default;

void OperatorCursor::SetOwner(TableInstance* owner) {
  owner_ = owner;
  left_->SetOwner(owner);
  if (right_) right_->SetOwner(owner);
}

// When both operands contain the table, the left one's cursor wins.
TableCursor* OperatorCursor::CursorForTable(const catalog::TableDefinition& table) {
  if (TableCursor* cursor = left_->CursorForTable(table)) return cursor;
  return right_ ? right_->CursorForTable(table) : nullptr;
}

const catalog::TableDefinition* OperatorCursor::Definition() const {
  if (const catalog::TableDefinition* table = left_->Definition()) return table;
  return right_ ? right_->Definition() : nullptr;
}

size_t OperatorCursor::ReferenceSize() const {
  return left_->ReferenceSize() + (right_ ? right_->ReferenceSize() : 0);
}

bool OperatorCursor::Navigate(Session& session, const catalog::Index* order, NavigationMode mode,
                              bool* found) {
  *found = false;
  return FilteredNavigate(session, order, mode, found);
}

// Both operands work on the same view, so the right one goes on from where the left one leaves it;
// the order must match MakeReference. A left row that is not found does not stop the right search:
// left false and right true give found false with a true return, since only an error returns
// false.
bool OperatorCursor::FindByReference(Session& session, std::string_view* reference,
                                     bool* found) {
  *found = false;
  bool leftFound = false;
  if (!left_->FindByReference(session, reference, &leftFound)) return false;
  bool rightFound = true;
  if (right_ && !right_->FindByReference(session, reference, &rightFound)) return false;
  *found = leftFound && rightFound;
  return true;
}

bool OperatorCursor::Open(Session& session, uint8_t openMode) {
  if (!left_->Open(session, openMode)) return false;
  if (right_ && !right_->Open(session, openMode)) {
    // The left operand is already open here; closing it keeps a failed open from leaving half the
    // tree open.
    left_->Close(session);
    return false;
  }
  return true;
}

bool OperatorCursor::OpenIndexes(Session& session) {
  return left_->OpenIndexes(session) && (!right_ || right_->OpenIndexes(session));
}

void OperatorCursor::Close(Session& session) {
  left_->Close(session);
  if (right_) right_->Close(session);
  // The condition and link key belong to the rows just closed, so a later open must not start with
  // them.
  restriction_ = IndexedCondition();
  linkKey_.clear();
  linkIndex_ = nullptr;
}

bool OperatorCursor::HoldForTransaction(Session& session, bool on) {
  return left_->HoldForTransaction(session, on) &&
         (!right_ || right_->HoldForTransaction(session, on));
}

bool OperatorCursor::Maintain(Session& session, Maintenance what) {
  return left_->Maintain(session, what) && (!right_ || right_->Maintain(session, what));
}

bool OperatorCursor::SaveValues(Session& session) {
  return left_->SaveValues(session) && (!right_ || right_->SaveValues(session));
}

bool OperatorCursor::RestoreValues(Session& session) {
  // Both results are taken before they are combined; a direct && would skip the right operand
  // after a left failure and leave its values unrestored.
  const bool leftRestored = left_->RestoreValues(session);
  const bool rightRestored = !right_ || right_->RestoreValues(session);
  return leftRestored && rightRestored;
}

bool OperatorCursor::MakeReference(Session& session, std::string* reference) {
  return left_->MakeReference(session, reference) &&
         (!right_ || right_->MakeReference(session, reference));
}

bool OperatorCursor::PrepareBinaryFile(Session& session) {
  return left_->PrepareBinaryFile(session) && (!right_ || right_->PrepareBinaryFile(session));
}

bool OperatorCursor::OwnsIndex(const catalog::Index& index) const {
  return left_->OwnsIndex(index) || (right_ && right_->OwnsIndex(index));
}

bool OperatorCursor::LinkKey(Session& session, const catalog::ForeignKey& link,
                             const catalog::Index** index, std::string* key) {
  // A false from the left does not end the search, as the link's columns may lie under the right
  // operand.
  if (left_->LinkKey(session, link, index, key)) return true;
  return right_ && right_->LinkKey(session, link, index, key);
}

std::unique_ptr<Cursor> OperatorCursor::CloneLeft() const { return left_->Clone(); }

std::unique_ptr<Cursor> OperatorCursor::CloneRight() const {
  return right_ ? right_->Clone() : nullptr;
}

}  // namespace k8::query
