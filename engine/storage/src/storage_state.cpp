// The storage layer's engine-wide state. It is made here, above the storage folders, because its
// defaults name parts of several of them (the memo file objects).
#include "storage/storage_state.h"

#include <memory>

#include "frame/engine_state.h"
#include "storage/memo_file.h"
#include "storage/physical_file.h"

namespace k8 {

// Tables of versions 0x83 and 0x8B get their memo file object from the start.
StorageState::StorageState() : memoFactory(MakeTableMemo) { openFiles.reserve(32); }

StorageState::~StorageState() { ReleaseRegisteredLocks(); }

StorageState& Storage() {
  std::unique_ptr<EnginePart>& part = Engine().openFiles;
  if (!part) part = std::make_unique<StorageState>();
  return static_cast<StorageState&>(*part);
}

}  // namespace k8
