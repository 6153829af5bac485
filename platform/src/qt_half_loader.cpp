// Loading the Qt window layer on demand, and the core's forwarders of its calls.
#include "qt_half.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resource_data.h"

namespace platform {
namespace detail {
namespace {

const QtHalf* g_half = nullptr;

// Resource trees of modules registered before the window layer was loaded.
std::vector<const unsigned char*>& PendingResources() {
  static auto* pending = new std::vector<const unsigned char*>();
  return *pending;
}

// The Qt layer lies beside the core library (the build folder, or the installed library folder).
std::string QtHalfPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&AttachQtHalf), &info) == 0 || !info.dli_fname) {
    return K8_PLATFORM_QT_FILE;
  }
  std::string core = info.dli_fname;
  size_t slash = core.rfind('/');
  return slash == std::string::npos ? K8_PLATFORM_QT_FILE
                                    : core.substr(0, slash + 1) + K8_PLATFORM_QT_FILE;
}

}  // namespace

void AttachQtHalf(const QtHalf* half) {
  g_half = half;
  for (const unsigned char* data : PendingResources()) half->AddResources(data);
  PendingResources().clear();
}

const QtHalf* LoadedQtHalf() { return g_half; }

const QtHalf& QtHalfNow() {
  if (g_half) return *g_half;
  // Loaded for good: its widgets and Qt's application live until the process ends.
  if (!dlopen(QtHalfPath().c_str(), RTLD_NOW | RTLD_LOCAL) || !g_half) {
    const char* reason = dlerror();
    std::fprintf(stderr, "k8platform: cannot load the window layer %s: %s\n",
                 QtHalfPath().c_str(), reason ? reason : "it did not attach");
    std::abort();
  }
  return *g_half;
}

}  // namespace detail

// Answered by the core, so that asking loads no window layer.
bool IsGuiApplication() {
  const detail::QtHalf* half = detail::LoadedQtHalf();
  return half && half->GuiAvailable();
}

void RegisterModuleResources(const unsigned char* rccData, size_t size) {
  // Qt reads the tree in place: the copies live as long as the process (their bytes stay where
  // they are when the list grows).
  static auto* copies = new std::vector<std::vector<unsigned char>>();
  const unsigned char* copy = copies->emplace_back(rccData, rccData + size).data();
  if (detail::g_half) {
    detail::g_half->AddResources(copy);
  } else {
    detail::PendingResources().push_back(copy);
  }
}

#define K8_QT_CALL(field, result, name, parameters, arguments) \
  result name parameters { return detail::QtHalfNow().field arguments; }
#include "qt_half_calls.h"
#undef K8_QT_CALL

}  // namespace platform
