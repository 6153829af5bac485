// The process-wide registry of 16-bit handles. Every caller-visible handle (sessions, catalogs,
// tables, reports, windows, modules, GDI objects) is a value from this one registry, so a handle
// of one kind is never mistaken for another and a released handle is refused. Value 0 is never
// given out, and freed values go to the back of a queue so that a stale handle stays invalid for
// as long as possible.
#pragma once
#include <cstdint>
#include "platform/types.h"

namespace platform {

// Kinds tag what a handle refers to. Engine kinds and platform kinds share the numbering.
enum class HandleKind : uint8_t {
  kFree = 0,
  // platform
  kWindow = 1,
  kModule,
  kGdiObject,
  kDeviceContext,
  kTimer,
  kMenu,
  kResource,
  kGlobalMemory,
  // engine
  kSession = 32,
  kCatalog,
  kTableDefinition,
  kTableInstance,
  kReport,
  kEngineOther,
};

// Registers object under a new handle; returns 0 when all 65535 values are in use.
K8_PLATFORM_API HANDLE16 RegisterHandle(HandleKind kind, void* object);
// The object of a live handle of that kind, or nullptr.
K8_PLATFORM_API void* LookupHandle(HANDLE16 handle, HandleKind kind);
// The kind of a live handle, kFree otherwise.
K8_PLATFORM_API HandleKind KindOfHandle(HANDLE16 handle);
// Releases a live handle; false when it was not live. The object itself is the caller's.
K8_PLATFORM_API bool ReleaseHandle(HANDLE16 handle);
// Puts another object behind a live handle of that kind (a stock object made when first used);
// false when the handle is not live or of another kind.
K8_PLATFORM_API bool RebindHandle(HANDLE16 handle, HandleKind kind, void* object);

template <typename T>
T* LookupAs(HANDLE16 handle, HandleKind kind) {
  return static_cast<T*>(LookupHandle(handle, kind));
}

}  // namespace platform
