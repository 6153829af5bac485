#include "stock_resources.h"

#include <map>
#include <utility>

#include "platform/handles.h"
#include "platform/input.h"

namespace platform {
namespace detail {
namespace {

struct StockTable {
  std::map<std::pair<StockKind, uintptr_t>, HANDLE16> handles;
  std::map<HANDLE16, std::pair<StockKind, uintptr_t>> ids;
};

StockTable& Stock() {
  static auto* table = new StockTable();  // lives as long as the process
  return *table;
}

}  // namespace

HANDLE16 StockResource(StockKind kind, uintptr_t id) {
  StockTable& stock = Stock();
  auto it = stock.handles.find({kind, id});
  if (it != stock.handles.end()) return it->second;
  HANDLE16 handle = RegisterHandle(HandleKind::kResource, nullptr);
  if (handle == 0) return 0;
  stock.handles[{kind, id}] = handle;
  stock.ids[handle] = {kind, id};
  return handle;
}

bool StockResourceOf(HANDLE16 handle, StockKind* kind, uintptr_t* id) {
  auto it = Stock().ids.find(handle);
  if (it == Stock().ids.end()) return false;
  *kind = it->second.first;
  *id = it->second.second;
  return true;
}

}  // namespace detail

HCURSOR LoadCursor(HINSTANCE, uintptr_t systemCursor) {
  return detail::StockResource(detail::StockKind::kCursor, systemCursor);
}

HICON LoadIcon(HINSTANCE, uintptr_t systemIcon) {
  return detail::StockResource(detail::StockKind::kIcon, systemIcon);
}

}  // namespace platform
