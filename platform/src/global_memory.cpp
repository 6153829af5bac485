#include "platform/global_memory.h"

#include <new>
#include <vector>

#include "platform/handles.h"

namespace platform {
namespace {

struct GlobalBlock {
  std::vector<char> bytes;
  int locks = 0;
};

GlobalBlock* Lookup(HGLOBAL block) {
  return LookupAs<GlobalBlock>(block, HandleKind::kGlobalMemory);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
  // The bytes are always zero-filled: a block never shows what an earlier one held.
  auto* block = new (std::nothrow) GlobalBlock();
  if (!block) return 0;
  try {
    block->bytes.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    delete block;
    return 0;
  }
  HGLOBAL handle = RegisterHandle(HandleKind::kGlobalMemory, block);
  if (handle == 0) delete block;
  return handle;
}

void* GlobalLock(HGLOBAL handle) {
  GlobalBlock* block = Lookup(handle);
  if (!block) return nullptr;
  ++block->locks;
  // A block of 0 bytes still answers a pointer that may not be written through.
  return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

bool GlobalUnlock(HGLOBAL handle) {
  GlobalBlock* block = Lookup(handle);
  if (!block || block->locks == 0) return false;
  return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL handle) {
  GlobalBlock* block = Lookup(handle);
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  GlobalBlock* block = Lookup(handle);
  if (!block) return handle;
  ReleaseHandle(handle);
  delete block;
  return 0;
}

}  // namespace platform
