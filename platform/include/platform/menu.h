// Menus of top-level windows. A menu is C++ data registered under its resource name; a class
// naming it (lpszMenuName) gives every top-level window of the class a menu bar. Choosing an item
// posts WM_COMMAND with the item's id (lParam 0) to the window.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

struct MenuItemTemplate {
  std::string text;  // "&File", "E&xit\tAlt+F4"; a leading "\b" is dropped
  UINT id = 0;       // command of a plain item
  std::vector<MenuItemTemplate> popup;  // items of a popup menu (text names it)
  bool separator = false;
};
struct MenuTemplate {
  std::vector<MenuItemTemplate> items;  // the menu bar's entries
};
inline MenuItemTemplate MenuSeparator() {
  MenuItemTemplate item;
  item.separator = true;
  return item;
}
inline MenuItemTemplate MenuCommand(std::string text, UINT id) {
  MenuItemTemplate item;
  item.text = std::move(text);
  item.id = id;
  return item;
}
inline MenuItemTemplate MenuPopup(std::string text, std::vector<MenuItemTemplate> items) {
  MenuItemTemplate item;
  item.text = std::move(text);
  item.popup = std::move(items);
  return item;
}

// Registers a menu under a resource name (compared without case); a later one replaces it.
K8_PLATFORM_API void RegisterMenuTemplate(const std::string& name, const MenuTemplate& menu);
// A new menu made from the registered template; 0 when there is none.
K8_PLATFORM_API HMENU LoadMenu(HINSTANCE instance, const std::string& name);
K8_PLATFORM_API bool DestroyMenu(HMENU menu);
K8_PLATFORM_API HMENU GetMenu(HWND hwnd);
// Gives a top-level window a menu (0 removes it); the window destroys it with itself.
K8_PLATFORM_API bool SetMenu(HWND hwnd, HMENU menu);

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
// By command id; answer the previous state, or -1 (0xFFFF) when the item does not exist.
K8_PLATFORM_API UINT EnableMenuItem(HMENU menu, UINT id, UINT flags);
K8_PLATFORM_API UINT CheckMenuItem(HMENU menu, UINT id, UINT flags);
// The state flags of an item (MF_GRAYED, MF_CHECKED), or 0xFFFF when it does not exist.
K8_PLATFORM_API UINT GetMenuState(HMENU menu, UINT id, UINT flags);

}  // namespace platform
