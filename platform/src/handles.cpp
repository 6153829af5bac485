/*
 * Maps 16-bit handle values to object pointers through one process-wide table, each entry tagged
 * with a kind. The free functions at the end forward to that single registry. It stores pointers
 * without owning them: whoever registers an object releases the handle and deletes the object
 * itself.
 */
#include "platform/handles.h"

#include <array>
#include <deque>

namespace platform {
namespace {

struct Slot {
  HandleKind kind = HandleKind::kFree;
  void* object = nullptr;
};

// Values 1..65535. Never-used values are handed out first; freed values queue behind them, so a
// value comes back only after every other free value has had its turn.
class HandleRegistry {
 public:
  HANDLE16 Register(HandleKind kind, void* object) {
    HANDLE16 value = 0;
    // 0 marks the unused values as spent, after 65535 has gone out. From then on, releasing 7 and
    // then 3 makes the next two calls answer 7 and 3. With nothing queued the answer is 0, which
    // is not a valid handle.
    if (next_unused_ != 0) {
      value = next_unused_;
      next_unused_ = next_unused_ == 0xFFFF ? 0 : next_unused_ + 1;
    } else if (!freed_.empty()) {
      value = freed_.front();
      freed_.pop_front();
    } else {
      return 0;
    }
    slots_[value] = Slot{kind, object};
    return value;
  }

  void* Lookup(HANDLE16 handle, HandleKind kind) const {
    // The table has 65536 slots, so a 16-bit value needs no range check. A kind mismatch answers
    // null, which keeps callers from casting to the wrong type.
    if (handle == 0 || slots_[handle].kind != kind) return nullptr;
    return slots_[handle].object;
  }

  HandleKind KindOf(HANDLE16 handle) const {
    return handle == 0 ? HandleKind::kFree : slots_[handle].kind;
  }

  bool Rebind(HANDLE16 handle, HandleKind kind, void* object) {
    if (handle == 0 || kind == HandleKind::kFree || slots_[handle].kind != kind) return false;
    slots_[handle].object = object;
    return true;
  }

  bool Release(HANDLE16 handle) {
    if (handle == 0 || slots_[handle].kind == HandleKind::kFree) return false;
    slots_[handle] = Slot{};
    freed_.push_back(handle);
    return true;
  }

 private:
  std::array<Slot, 65536> slots_{};
  HANDLE16 next_unused_ = 1;
  std::deque<HANDLE16> freed_;
};

HandleRegistry& Registry() {
  static HandleRegistry* registry = new HandleRegistry();  // lives as long as the process
  return *registry;
}

}  // namespace

HANDLE16 RegisterHandle(HandleKind kind, void* object) {
  if (kind == HandleKind::kFree) return 0;
  return Registry().Register(kind, object);
}
void* LookupHandle(HANDLE16 handle, HandleKind kind) { return Registry().Lookup(handle, kind); }
HandleKind KindOfHandle(HANDLE16 handle) { return Registry().KindOf(handle); }
bool ReleaseHandle(HANDLE16 handle) { return Registry().Release(handle); }
bool RebindHandle(HANDLE16 handle, HandleKind kind, void* object) {
  return Registry().Rebind(handle, kind, object);
}

}  // namespace platform
