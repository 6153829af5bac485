#include "catalog/schema_query_listbox.h"

#include <string>
#include <vector>

#include "catalog/schema_query_lookup.h"
#include "platform/controls.h"
#include "platform/window.h"

namespace k8::catalog {
namespace {

// Table names containing this text are left out of the list.
constexpr std::string_view kWorkTableMark = "k8@@k8@";

void SetRedraw(platform::HWND listBox, bool on) {
  platform::SendMessage(listBox, platform::WM_SETREDRAW, on ? 1 : 0, 0);
}

void Reset(platform::HWND listBox) {
  platform::SendMessage(listBox, platform::LB_RESETCONTENT, 0, 0);
}

// The names are collected before the first one is sent: the list box's procedure runs inside
// the call and may change the catalogs.
void AddStrings(platform::HWND listBox, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    platform::SendMessage(listBox, platform::LB_ADDSTRING, 0,
                          reinterpret_cast<platform::LPARAM>(name.c_str()));
  }
}

}  // namespace

void LoadTableNamesIntoListBox(std::string_view catalogName, platform::HWND listBox) {
  Reset(listBox);
  SetRedraw(listBox, false);
  std::vector<std::string> names;
  if (const Catalog* catalog = FindCatalogInAnySession(catalogName)) {
    for (const auto& table : catalog->tables) {
      if (table->name.find(kWorkTableMark) == std::string::npos) names.push_back(table->name);
    }
  }
  AddStrings(listBox, names);
  SetRedraw(listBox, true);
}

void LoadColumnNamesIntoListBox(std::string_view tableName, platform::HWND listBox) {
  SetRedraw(listBox, false);
  Reset(listBox);
  std::vector<std::string> names;
  if (const TableDefinition* table = FindTableInAnySession(tableName)) {
    names = ColumnNames(table->visibleColumns);
  }
  AddStrings(listBox, names);
  SetRedraw(listBox, true);
}

}  // namespace k8::catalog
