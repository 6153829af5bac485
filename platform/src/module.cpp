/*
 * Loads shared libraries under Windows-style names and finds their functions by name or ordinal.
 * LoadLibrary reduces a name to a key, answers the module already loaded under it or searches
 * several directories, and registers a counted Module behind a handle. GetProcAddress works
 * through that handle until FreeLibrary drops the last reference. Load failures leave a message in
 * the shared loader state.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/app.h"
#include "platform/handles.h"

namespace platform {
namespace {

struct Module {
  std::string key;  // upper-case base name, e.g. "K8DBN200"
  void* dl = nullptr;
  int references = 0;
  // The table belongs to the loaded library, so it must not be read after dlclose. Null means the
  // library offers no ordinals.
  const K8OrdinalEntry* ordinals = nullptr;
  size_t ordinalCount = 0;
};

struct LoaderState {
  std::map<std::string, HMODULE> byKey;
  std::string lastError;
};

LoaderState& Loader() {
  static LoaderState* state = new LoaderState();
  return *state;
}

// Both "C:\K8\k8dbn200.dll" and "libk8dbn200.so" become "K8DBN200". The directory plays no part,
// so a second path with the same base name answers the module already loaded.
std::string BaseKey(const std::string& name) {
  std::string base = name;
  std::replace(base.begin(), base.end(), '\\', '/');
  if (auto slash = base.rfind('/'); slash != std::string::npos) base = base.substr(slash + 1);
  if (auto dot = base.rfind('.'); dot != std::string::npos) base = base.substr(0, dot);
  // Tested before upper-casing, so only a lower-case "lib" is cut; a name that is just "lib" stays
  // whole.
  if (base.rfind("lib", 0) == 0 && base.size() > 3) base = base.substr(3);
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return base;
}

std::string DirectoryOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> dirs;
  // The whole value is taken as one directory; it is not split at colons.
  if (const char* env = std::getenv("K8_LIBRARY_PATH"); env && *env) dirs.push_back(env);
  Dl_info info{};
  // Asks the dynamic linker which file holds LoadLibrary itself, so libraries placed beside it are
  // found.
  if (dladdr(reinterpret_cast<void*>(&LoadLibrary), &info) && info.dli_fname) {
    dirs.push_back(DirectoryOf(info.dli_fname));
  }
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back(exe.parent_path().string());
  return dirs;
}

// The host file name of a library: lib<Name>.so, keeping the spelling of the base name given.
std::string HostFileName(const std::string& name) {
  std::string base = name;
  std::replace(base.begin(), base.end(), '\\', '/');
  if (auto slash = base.rfind('/'); slash != std::string::npos) base = base.substr(slash + 1);
  std::string upper = base;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // "K8dbn200.dll" becomes "libK8dbn200.so", while a name already ending in ".so" is returned
  // unchanged, without a second prefix.
  if (upper.size() > 4 && upper.substr(upper.size() - 4) == ".DLL") base.resize(base.size() - 4);
  if (base.size() > 3 && base.substr(base.size() - 3) == ".so") return base;
  return "lib" + base + ".so";
}

// dir/file, or the entry of dir whose name equals file without regard to case (library names
// are case-insensitive, as on Windows); empty when there is neither.
std::string FileInDirectory(const std::string& dir, const std::string& file) {
  std::string path = dir + "/" + file;
  if (access(path.c_str(), F_OK) == 0) return path;
  std::error_code ec;
  // The error_code forms don't throw: a directory that is missing or unreadable ends the loop and
  // counts as no match.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (candidate.size() == file.size() &&
        std::equal(candidate.begin(), candidate.end(), file.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        })) {
      return dir + "/" + candidate;
    }
  }
  return {};
}

void* OpenLibrary(const std::string& name, std::string* error) {
  std::string file = HostFileName(name);
  bool hasDirectory = name.find('/') != std::string::npos || name.find('\\') != std::string::npos;
  // A path is tried as given, then as the host file name in the same directory. If both fail, the
  // search goes on as for a bare name.
  if (hasDirectory) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return dl;
    path = DirectoryOf(path) + "/" + file;
    if (void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return dl;
  }
  bool foundButFailed = false;
  for (const auto& dir : SearchDirectories()) {
    std::string path = FileInDirectory(dir, file);
    if (path.empty()) continue;
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps
    // one library's symbols from satisfying another's.
    if (void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return dl;
    if (const char* e = dlerror()) *error = e;
    foundButFailed = true;
  }
  // Without a slash in the name, dlopen goes through the linker's own search path.
  if (void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) return dl;
  // Keep the reason a library that was found failed to load over "not found" from the linker.
  if (const char* e = dlerror(); e && !foundButFailed) *error = e;
  return nullptr;
}

}  // namespace

HMODULE LoadLibrary(const std::string& name) {
  LoaderState& loader = Loader();
  std::string key = BaseKey(name);
  if (auto it = loader.byKey.find(key); it != loader.byKey.end()) {
    // The lookup can't miss, because FreeLibrary erases the key before it releases the handle.
    // Each successful load needs its own FreeLibrary.
    LookupAs<Module>(it->second, HandleKind::kModule)->references++;
    return it->second;
  }
  std::string error = "library " + name + " not found";
  void* dl = OpenLibrary(name, &error);
  if (!dl) {
    loader.lastError = error;
    return 0;
  }
  auto* module = new Module{key, dl, 1, nullptr, 0};
  // The table function is optional; a library without it can still be used by name.
  if (auto table = reinterpret_cast<K8OrdinalTableProc>(dlsym(dl, kOrdinalTableSymbol))) {
    module->ordinals = table(&module->ordinalCount);
  }
  HMODULE handle = RegisterHandle(HandleKind::kModule, module);
  // Without a handle nobody could free the library later, so the load is undone.
  if (handle == 0) {
    dlclose(dl);
    delete module;
    loader.lastError = "no free handle";
    return 0;
  }
  loader.byKey[key] = handle;
  return handle;
}

bool FreeLibrary(HMODULE handle) {
  auto* module = LookupAs<Module>(handle, HandleKind::kModule);
  if (!module) return false;
  // After two loads the first call only lowers the count from 2 to 1 and the library stays mapped.
  if (--module->references > 0) return true;
  // The key is read from the module, so this has to come before the delete.
  Loader().byKey.erase(module->key);
  ReleaseHandle(handle);
  dlclose(module->dl);
  delete module;
  return true;
}

FARPROC GetProcAddress(HMODULE handle, uint16_t ordinal) {
  auto* module = LookupAs<Module>(handle, HandleKind::kModule);
  if (!module || !module->ordinals) return nullptr;
  // The ordinal only leads to a name, which dlsym then resolves. The first matching entry wins,
  // and an unknown ordinal gives null.
  for (size_t i = 0; i < module->ordinalCount; ++i) {
    if (module->ordinals[i].ordinal == ordinal) {
      return reinterpret_cast<FARPROC>(dlsym(module->dl, module->ordinals[i].name));
    }
  }
  return nullptr;
}

FARPROC GetProcAddress(HMODULE handle, const char* name) {
  auto* module = LookupAs<Module>(handle, HandleKind::kModule);
  if (!module || !name) return nullptr;
  return reinterpret_cast<FARPROC>(dlsym(module->dl, name));
}

// Keeps the message of the latest failure; a successful load does not clear it, so ask only after
// LoadLibrary answered 0.
std::string LastLoadError() { return Loader().lastError; }

// Registered at the first call and kept. The null object makes FreeLibrary answer false and
// GetProcAddress null for it.
HINSTANCE ProgramInstance() {
  // A module handle with no loaded library behind it: the program itself.
  static HINSTANCE instance = RegisterHandle(HandleKind::kModule, nullptr);
  return instance;
}

}  // namespace platform
