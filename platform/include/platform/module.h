// Loading libraries and finding their procedures by ordinal, over dlopen.
//
// A library of this system publishes its ordinal table through one exported C function,
// K8OrdinalTable, which returns (ordinal, export name) pairs; GetProcAddress by ordinal looks the
// ordinal up there and resolves the name with dlsym. So an ordinal always reaches the function
// that carries that export name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/types.h"

extern "C" {
struct K8OrdinalEntry {
  uint16_t ordinal;
  const char* name;
};
// Signature of the function every system library exports under kOrdinalTableSymbol.
typedef const K8OrdinalEntry* (*K8OrdinalTableProc)(size_t* count);
}

namespace platform {

using FARPROC = void (*)();

constexpr const char* kOrdinalTableSymbol = "K8OrdinalTable";

// Loads "K8DBN200" (or "K8DBN200.DLL", or a path) as lib<NAME>.so. Searched in: the directory
// named by K8_LIBRARY_PATH, the directory of the platform library, the program's directory, then
// the dynamic linker's usual places. Returns a module handle (non-zero) or 0; a library already
// loaded is counted again and returns the same handle.
K8_PLATFORM_API HMODULE LoadLibrary(const std::string& name);
K8_PLATFORM_API bool FreeLibrary(HMODULE module);
// By ordinal; nullptr when the module has no such ordinal.
K8_PLATFORM_API FARPROC GetProcAddress(HMODULE module, uint16_t ordinal);
// By export name.
K8_PLATFORM_API FARPROC GetProcAddress(HMODULE module, const char* name);
// Why the last LoadLibrary failed (dlerror text), for diagnostics.
K8_PLATFORM_API std::string LastLoadError();

template <typename Fn>
Fn GetProcByOrdinal(HMODULE module, uint16_t ordinal) {
  return reinterpret_cast<Fn>(GetProcAddress(module, ordinal));
}

}  // namespace platform
