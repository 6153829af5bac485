/*
 * Keeps one table of one catalog bound to the grid and moves it between tables, orders and
 * conditions through the engine. Showing something new starts with CloseShown, then opens a handle
 * and passes it to Bind, which applies the order and reads the first page. A condition is shown by
 * defining a restricted table in the catalog and opening that in place of the base table, while
 * table_ keeps the base name. AttachGrid has to come before anything is shown.
 */
#include "viewer.h"

#include <filesystem>

#include "bindings/grid.h"
#include "platform/global_memory.h"

namespace k8view {
namespace {

using namespace k8::bindings::grid_message;
using platform::MAKELPARAM;
using platform::SendMessage;

// The restricted table k8view defines in the catalog (dropped again when no longer shown).
constexpr char kRestrictedName[] = "K8VIEWCND";

// Asks for the size first, then lets the grid fill a global memory block of that size. A missing
// or empty cell gives an empty string, and the block is freed whether or not the grid filled it.
std::string CellText(platform::HWND grid, int row, int column) {
  const platform::LRESULT size = SendMessage(grid, kGetCellTextSize, 0, MAKELPARAM(row, column));
  if (size <= 0) return {};
  const platform::HGLOBAL block = platform::GlobalAlloc(platform::GHND, static_cast<size_t>(size));
  std::string text;
  if (SendMessage(grid, kGetCellText, block, MAKELPARAM(row, column)) == 0) {
    text = static_cast<const char*>(platform::GlobalLock(block));
    platform::GlobalUnlock(block);
  }
  platform::GlobalFree(block);
  return text;
}

}  // namespace

std::string CatalogNameOf(const std::string& file) {
  return std::filesystem::path(file).stem().string();
}

Viewer::~Viewer() { CloseShown(); }

// The order matters: the grid lets go of the table before its handle is closed, and the restricted
// table is dropped only once no handle is open on it. Calling it again does no harm, as both
// members are reset.
void Viewer::CloseShown() {
  if (grid_) SendMessage(grid_, kBindTable, 0, 0);  // releases the columns and rows
  if (handle_) e_.DB_CLOSETABLE(user_, handle_);
  if (derived_) e_.DB_DROPTABLE(user_, kRestrictedName);
  handle_ = 0;
  derived_ = false;
}

bool Viewer::OpenCatalog(const std::string& file) {
  const std::string name = CatalogNameOf(file);
  CloseShown();
  if (!catalog_.empty()) {
    e_.DB_CLOSECATALOG(user_, catalog_.c_str());
    e_.DB_UNLOADCATALOG(user_, catalog_.c_str());
    // The name is set again only after both load and open succeed, so an empty catalog_ means that
    // none is open.
    catalog_.clear();
  }
  table_.clear();
  order_.clear();
  condition_.clear();
  if (!e_.DB_LOADCATALOG(user_, name.c_str(), file.c_str())) return false;
  if (!e_.DB_OPENCATALOG(user_, name.c_str())) {
    // Undoes the load, so that a catalog that cannot be opened does not stay loaded.
    e_.DB_UNLOADCATALOG(user_, name.c_str());
    return false;
  }
  catalog_ = name;
  return true;
}

bool Viewer::Bind(K8TABLE handle) {
  // A refused order is not a failure: it is forgotten and the table is shown without it.
  if (!order_.empty() && !e_.DB_SETORDER(user_, handle, order_.c_str())) order_.clear();
  // The session goes in the low word and the table handle in the high word; an answer other than 0
  // is a failure.
  if (SendMessage(grid_, kBindTable, 0, MAKELPARAM(user_, handle)) != 0) return false;
  return SendMessage(grid_, kNextPage, 0, 0) != -1;
}

// Starts afresh with the base table, so order and condition are cleared.
bool Viewer::ShowTable(const std::string& table) {
  CloseShown();
  orders_ = ProbeOrders(table);
  const K8TABLE handle = e_.DB_OPENTABLE(user_, table.c_str());
  if (!handle) return false;
  table_ = table;
  order_.clear();
  condition_.clear();
  handle_ = handle;
  return Bind(handle_);
}

std::vector<std::string> Viewer::ProbeOrders(const std::string& table) {
  // Every column is tried on an instance of its own, with the engine's messages held back.
  std::vector<std::string> orders;
  const K8TABLE probe = e_.DB_OPENTABLE(user_, table.c_str());
  if (!probe) return orders;
  e_.DB_ENABLEERRORHANDLING(user_, 0);
  const int16_t count = e_.DB_NUMCOLUMNS(user_, probe);
  // The engine numbers columns from 1, while the grid's cells count from 0.
  for (int16_t i = 1; i <= count; ++i) {
    char name[100] = {};
    if (e_.DB_COLUMNNAME(user_, probe, i, name) && e_.DB_SETORDER(user_, probe, name)) {
      orders.push_back(name);
    }
  }
  // Discards the messages of refused columns before error handling is switched on again.
  e_.DB_CLEARWARNINGS(user_);
  e_.DB_ENABLEERRORHANDLING(user_, 1);
  e_.DB_CLOSETABLE(user_, probe);
  return orders;
}

// The engine is asked first, so a refused order leaves order_ and the shown rows unchanged.
bool Viewer::SetOrder(const std::string& order) {
  if (!handle_ || !e_.DB_SETORDER(user_, handle_, order.c_str())) return false;
  order_ = order;
  // The same table in its new order, from its first row.
  return Bind(handle_);
}

bool Viewer::SetCondition(const std::string& condition) {
  if (table_.empty()) return false;
  const size_t first = condition.find_first_not_of(' ');
  if (first == std::string::npos) {
    // Copied because ShowTable clears order_; it is applied again once all rows are back.
    const std::string order = order_;
    if (!ShowTable(table_)) return false;
    return order.empty() || SetOrder(order);
  }
  std::string text = condition.substr(first);
  // For table PERSON, "AGE > 40" becomes "PERSON RESTRICT ( AGE > 40 )"; text that already starts
  // with a parenthesis is used as it is.
  if (text.front() != '(') text = "( " + text + " )";
  const std::string expression = table_ + " RESTRICT " + text;
  // The restriction is made under a second name first, so that a wrong condition leaves the
  // shown rows as they are.
  if (!e_.DB_CREATEDERIVEDTABLE(user_, catalog_.c_str(), "K8VIEWNEW", expression.c_str())) {
    return false;
  }
  e_.DB_DROPTABLE(user_, "K8VIEWNEW");
  const std::string table = table_, order = order_;
  CloseShown();
  table_ = table;
  order_ = order;
  if (!e_.DB_CREATEDERIVEDTABLE(user_, catalog_.c_str(), kRestrictedName, expression.c_str())) {
    // The old rows are already closed here, so the whole base table is shown instead.
    return ShowTable(table);
  }
  // Set before the table is opened, so that CloseShown drops the definition even if opening fails.
  derived_ = true;
  handle_ = e_.DB_OPENTABLE(user_, kRestrictedName);
  if (!handle_) {
    CloseShown();
    return ShowTable(table);
  }
  condition_ = text;
  return Bind(handle_);
}

// An empty cell still gets its tab: the cells 7, empty and Smith give 7, two tabs and Smith.
std::string Viewer::SelectedRowText() const {
  const platform::LRESULT selection = SendMessage(grid_, kGetSelection, 0, 0);
  if (selection == -1 || !handle_) return {};
  const int row = platform::LOWORD(selection);
  std::string line;
  const int16_t count = e_.DB_NUMCOLUMNS(user_, handle_);
  for (int column = 0; column < count; ++column) {
    if (column > 0) line += '\t';
    line += CellText(grid_, row, column);
  }
  return line;
}

void Viewer::NextPage() {
  // The first row is selected only when a page was read; otherwise the selection stays where it
  // is.
  if (SendMessage(grid_, kNextPage, 0, 0) == 0) SendMessage(grid_, kSelect, 0, MAKELPARAM(0, 0));
}

void Viewer::PreviousPage() {
  if (SendMessage(grid_, kPreviousPage, 0, 0) == 0)
    SendMessage(grid_, kSelect, 0, MAKELPARAM(0, 0));
}

}  // namespace k8view
