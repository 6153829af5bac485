#include "query/integrity_instance.h"

#include <algorithm>

#include "catalog/catalog_opening.h"
#include "frame/warnings.h"
#include "query/table_network.h"
#include "query/table_open.h"

namespace k8::query {

TemporaryInstance::~TemporaryInstance() { Close(); }

void TemporaryInstance::Close() {
  if (!instance_) return;
  ReleaseTemporaryLocks(session_, *instance_);
  instance_->bindings.clear();
  if (instance_->cursor) instance_->cursor->Close(session_);
  instance_->cursor.reset();
  instance_.reset();
  cursor_ = nullptr;
}

bool TemporaryInstance::Open(catalog::TableDefinition& table) {
  Close();
  instance_ = TableInstance::Create(session_.ownHandle, table);
  if (!instance_) {
    AddMessage(session_, "Out of memory.");
    return false;
  }
  // A base table's own cursor: a clone of its prototype, or a fresh table cursor.
  const auto* prototype = dynamic_cast<const Cursor*>(table.cursorPrototype.get());
  instance_->cursor = prototype ? prototype->Clone() : std::make_unique<TableCursor>(table);
  if (!instance_->cursor) {
    AddMessage(session_, "Out of memory.");
    return false;
  }
  cursor_ = instance_->cursor->CursorForTable(table);
  if (cursor_ == nullptr) {
    AddMessage(session_, "Out of memory.");
    return false;
  }
  Cursor& cursor = *instance_->cursor;
  cursor.SetOwner(instance_.get());
  if (!cursor.Open(session_, TableOpenMode(session_)) || !cursor.PrepareBinaryFile(session_)) {
    return false;
  }
  instance_->bindings.reserve(table.columns.size());
  for (catalog::Column* column : table.columns) {
    ColumnBinding binding;
    binding.column = column;
    binding.visible = std::find(table.visibleColumns.begin(), table.visibleColumns.end(),
                                column) != table.visibleColumns.end();
    binding.baseCursor = cursor_;
    instance_->bindings.push_back(std::move(binding));
  }
  if (!LockTemporaryInstance(session_, *instance_)) return false;
  if (!catalog::BuildMissingIndexFiles(session_, table)) return false;
  if (!cursor.OpenIndexes(session_)) {
    AddMessage(session_, "Indexing error opening table");
    return false;
  }
  if (session_.transactionInProgress && !cursor.HoldForTransaction(session_, true)) {
    AddMessage(session_, "Transaction error opening table.");
    return false;
  }
  return true;
}

}  // namespace k8::query
