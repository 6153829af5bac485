/*
 * Ties a table instance to a handle for its lifetime and answers what callers ask about its order
 * and columns. The handle lasts from Create until the destructor releases it, and
 * InstanceFromHandle turns it back into a pointer. Column lookups return pointers into the
 * instance's own list of bindings, so they hold only while that list keeps its place in memory.
 */
#include "query/table_instance.h"

#include <algorithm>

#include "catalog/definition.h"
#include "platform/handles.h"

namespace k8::query {

// The condition is cloned, while the index stays shared with the original by pointer.
IndexedCondition IndexedCondition::Clone() const {
  IndexedCondition copy;
  if (condition) copy.condition = condition->Clone();
  copy.index = index;
  copy.key = key;
  copy.keyFoldsCase = keyFoldsCase;
  return copy;
}

std::unique_ptr<TableInstance> TableInstance::Create(HANDLE16 user,
                                                     catalog::TableDefinition& definition) {
  std::unique_ptr<TableInstance> instance(new TableInstance());
  instance->ownHandle =
      platform::RegisterHandle(platform::HandleKind::kTableInstance, instance.get());
  // With no handle the new instance is destroyed on return, and its destructor then releases
  // nothing.
  if (instance->ownHandle == 0) return nullptr;
  instance->user = user;
  instance->definition = &definition;
  return instance;
}

TableInstance::~TableInstance() {
  if (ownHandle != 0) platform::ReleaseHandle(ownHandle);
}

TableInstance* InstanceFromHandle(HANDLE16 handle) {
  auto* instance =
      platform::LookupAs<TableInstance>(handle, platform::HandleKind::kTableInstance);
  if (!instance || instance->mark1 != kTableInstanceMark1 ||
      instance->mark2 != kTableInstanceMark2) {
    return nullptr;
  }
  return instance;
}

// The order is compared by address and not read, so one that is no longer in the list gives
// nullptr.
const catalog::Index* LiveOrderIndex(const TableInstance& instance) {
  const catalog::Index* order = instance.orderIndex;
  if (order == nullptr) return nullptr;
  // The order may be on the left-most base table of a derived table.
  const catalog::TableDefinition* table = instance.cursor ? instance.cursor->Definition() : nullptr;
  if (table == nullptr) table = instance.definition;
  const auto& indexes = table->indexes;
  return std::find(indexes.begin(), indexes.end(), order) != indexes.end() ? order : nullptr;
}

ColumnBinding* FindBinding(Session& session, TableInstance& instance, std::string_view name) {
  auto& known = instance.bindingsByName;
  // Names are compared exactly, so the same name in other letter case goes through the full
  // lookup.
  for (const auto& [text, binding] : known) {
    if (text == name) return binding;
  }
  catalog::Column* column =
      catalog::FindColumnReporting(session, instance.definition->visibleColumns, name);
  if (column == nullptr) return nullptr;
  for (ColumnBinding& binding : instance.bindings) {
    if (binding.column != column || !binding.visible) continue;
    // A column found is found again by the same name, without messages.
    if (known.size() < TableInstance::kNamesKept) known.emplace_back(name, &binding);
    return &binding;
  }
  return nullptr;
}

// Positions count from 1 over visible bindings only: with the second of three hidden, position 2
// is the third.
ColumnBinding* BindingAt(TableInstance& instance, int position) {
  if (position < 1) return nullptr;
  int seen = 0;
  for (ColumnBinding& binding : instance.bindings) {
    if (binding.visible && ++seen == position) return &binding;
  }
  return nullptr;
}

int VisibleColumnCount(const TableInstance& instance) {
  return static_cast<int>(std::count_if(instance.bindings.begin(), instance.bindings.end(),
                                        [](const ColumnBinding& b) { return b.visible; }));
}

}  // namespace k8::query
