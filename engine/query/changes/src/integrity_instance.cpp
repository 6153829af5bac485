#include "query/integrity_instance.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "catalog/catalog_opening.h"
#include "frame/warnings.h"
#include "query/table_network.h"
#include "query/table_open.h"
#include "storage/journal_session.h"

namespace k8::query {
namespace {

// What the opening of a kept instance saw of its table's definition: the indexes (with the
// numbers that name their files) and the primary-key index. A change of either closes it.
struct IndexShape {
  std::vector<std::pair<const catalog::Index*, int16_t>> indexes;
  const catalog::Index* primaryKey = nullptr;

  static IndexShape Of(const catalog::TableDefinition& table) {
    IndexShape shape;
    shape.primaryKey = table.primaryKeyIndex;
    shape.indexes.reserve(table.indexes.size());
    for (const catalog::Index* index : table.indexes) shape.indexes.emplace_back(index, index->number);
    return shape;
  }
  bool operator==(const IndexShape&) const = default;
};

struct KeptParent {
  std::unique_ptr<TemporaryInstance> instance;
  const Journal* journal = nullptr;  // the transaction it was opened in
  IndexShape shape;
};

// The session's kept parent instances (Session::keptInstances), closed when the part goes.
struct KeptParents final : SessionPart {
  std::vector<KeptParent> parents;
};

// The data file takes its record count again. Its indexes and read-ahead window need nothing:
// each notices for itself, by the file's change counter, that another instance wrote the file.
void TakeFilesAgain(DbfTable& file) { file.RefreshRecordCount(); }

}  // namespace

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

TemporaryInstance* ParentInstance(Session& session, catalog::TableDefinition& parent,
                                  TemporaryInstance& temporary) {
  if (!session.transactionInProgress || IsNetworkSession(session)) {
    return temporary.Open(parent) ? &temporary : nullptr;
  }
  auto* kept = dynamic_cast<KeptParents*>(session.keptInstances.get());
  const Journal* journal = RunningJournal(session);
  if (kept != nullptr) {
    auto& parents = kept->parents;
    // Instances of another transaction (ended without closing them) are closed.
    std::erase_if(parents, [journal](const KeptParent& p) { return p.journal != journal; });
    auto at = std::find_if(parents.begin(), parents.end(), [&parent](const KeptParent& p) {
      return p.instance->instance().definition == &parent;
    });
    if (at != parents.end()) {
      if (at->shape == IndexShape::Of(parent)) {
        TakeFilesAgain(at->instance->dataFile());
        return at->instance.get();
      }
      parents.erase(at);
    }
  }
  auto instance = std::make_unique<TemporaryInstance>(session);
  if (!instance->Open(parent)) return nullptr;
  if (kept == nullptr) {
    auto part = std::make_unique<KeptParents>();
    kept = part.get();
    session.keptInstances = std::move(part);
  }
  kept->parents.push_back(KeptParent{std::move(instance), journal, IndexShape::Of(parent)});
  return kept->parents.back().instance.get();
}

}  // namespace k8::query
