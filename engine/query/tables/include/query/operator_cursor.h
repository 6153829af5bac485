// The operator cursor: one binary node of a derived table's cursor tree (PRODUCT, INTERSECT,
// DIFFERENCE, the joins). Each operator is a class of its own deriving from this one; it
// produces the node's rows in FilteredNavigate and drives its operands in KeySearch. The
// operations shared by all of them apply to the left operand, then to the right one, and
// succeed only when both do.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "query/cursor.h"

namespace k8::query {

class OperatorCursor : public Cursor {
 public:
  // Takes the operands; right may be nullptr. link is the foreign key connecting them, or
  // nullptr.
  OperatorCursor(int16_t operatorNumber, const catalog::ForeignKey* link,
                 std::unique_ptr<Cursor> left, std::unique_ptr<Cursor> right);
  ~OperatorCursor() override;

  void SetOwner(TableInstance* owner) override;
  TableCursor* CursorForTable(const catalog::TableDefinition& table) override;
  const catalog::TableDefinition* Definition() const override;
  size_t ReferenceSize() const override;
  // Dispatches to the operator's FilteredNavigate.
  bool Navigate(Session& session, const catalog::Index* order, NavigationMode mode,
                bool* found) override;
  bool FindByReference(Session& session, std::string_view* reference, bool* found) override;
  bool Open(Session& session, uint8_t openMode) override;
  bool OpenIndexes(Session& session) override;
  void Close(Session& session) override;
  bool HoldForTransaction(Session& session, bool on) override;
  bool Maintain(Session& session, Maintenance what) override;
  bool SaveValues(Session& session) override;
  bool RestoreValues(Session& session) override;
  bool MakeReference(Session& session, std::string* reference) override;
  bool PrepareBinaryFile(Session& session) override;
  bool OwnsIndex(const catalog::Index& index) const override;
  bool LinkKey(Session& session, const catalog::ForeignKey& link, const catalog::Index** index,
               std::string* key) override;

  Cursor& left() const { return *left_; }
  Cursor* right() const { return right_.get(); }
  int16_t operatorNumber() const { return operatorNumber_; }
  const catalog::ForeignKey* link() const { return link_; }
  TableInstance* owner() const { return owner_; }

  // The key and index last used to find the right operand's partner rows.
  const std::string& linkKey() const { return linkKey_; }
  const catalog::Index* linkIndex() const { return linkIndex_; }
  void SetLinkPosition(const catalog::Index* index, std::string key) {
    linkIndex_ = index;
    linkKey_ = std::move(key);
  }

 protected:
  // The node's rows: moves by mode (the order applies to the left operand) and skips the rows
  // the node's restriction refuses.
  virtual bool FilteredNavigate(Session& session, const catalog::Index* order,
                                NavigationMode mode, bool* found) = 0;
  // Clones of both operands, for an operator's Clone.
  std::unique_ptr<Cursor> CloneLeft() const;
  std::unique_ptr<Cursor> CloneRight() const;

 private:
  int16_t operatorNumber_;
  const catalog::ForeignKey* link_;
  std::unique_ptr<Cursor> left_;
  std::unique_ptr<Cursor> right_;
  TableInstance* owner_ = nullptr;
  std::string linkKey_;
  const catalog::Index* linkIndex_ = nullptr;
};

}  // namespace k8::query
