// Free system resources, from the layer's own tables and the host's memory.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "gdi/gdi_internal.h"
#include "platform/shell.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// What a Windows 3.x session could hold before its heaps ran out, roughly.
constexpr int kGdiCapacity = 4000;
constexpr int kUserCapacity = 2000;

int FreePercent(int used, int capacity) {
  return std::clamp(100 - used * 100 / capacity, 0, 100);
}

// MemAvailable against MemTotal; 100 when the host does not say.
int HostMemoryFreePercent() {
  std::ifstream meminfo("/proc/meminfo");
  long total = 0;
  long available = -1;
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    long value = 0;
    fields >> key >> value;
    if (key == "MemTotal:") total = value;
    if (key == "MemAvailable:") available = value;
  }
  if (total <= 0 || available < 0) return 100;
  return static_cast<int>(std::clamp<long>(available * 100 / total, 0, 100));
}

}  // namespace
}  // namespace detail

UINT GetFreeSystemResources(UINT kind) {
  int gdi = detail::FreePercent(detail::LiveGdiObjects(), detail::kGdiCapacity);
  int user = detail::FreePercent(static_cast<int>(detail::AllWindows().size()),
                                 detail::kUserCapacity);
  switch (kind) {
    case GFSR_GDIRESOURCES: return static_cast<UINT>(gdi);
    case GFSR_USERRESOURCES: return static_cast<UINT>(user);
    default: return static_cast<UINT>(std::min({gdi, user, detail::HostMemoryFreePercent()}));
  }
}

}  // namespace platform
