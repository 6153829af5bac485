// Menus: templates by name, menu objects, and the menu bar of a top-level window's widget.
#include "platform/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/handles.h"
#include "platform/message_queue.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Builds menus from templates registered by name, keeps their enabled and checked state, and shows
// them as a Qt menu bar inside a top-level window. A template is copied into a tree of entries
// behind a handle; attaching the handle to a window creates Qt actions from that tree. State
// changes go to the entry first and then to its action, if one exists. Choosing an item posts
// WM_COMMAND, while opening a popup sends WM_INITMENU.
constexpr int kMenuBarHeight = 20;

// An entry with a non-empty popup is a submenu, and its own id is not searched. The QPointer turns
// null by itself when the bar that owns the action is deleted, so the entry can outlive the bar.
struct MenuEntry {
  std::string text;
  UINT id = 0;
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  std::vector<MenuEntry> popup;
  QPointer<QAction> action;  // while shown in a menu bar
};

struct MenuObject {
  std::vector<MenuEntry> items;
  HWND owner = 0;
};

// Allocated once and not destroyed, so it stays usable during static construction and shutdown.
// Keys are upper-cased by the callers, which makes names case-insensitive.
std::map<std::string, MenuTemplate>& Templates() {
  static auto* templates = new std::map<std::string, MenuTemplate>();
  return *templates;
}

MenuObject* FindMenu(HMENU menu) { return LookupAs<MenuObject>(menu, HandleKind::kMenu); }

// Copies recursively, so each loaded menu has its own state and the template stays unchanged. One
// leading backspace character is dropped from the text.
std::vector<MenuEntry> EntriesOf(const std::vector<MenuItemTemplate>& items) {
  std::vector<MenuEntry> entries;
  for (const MenuItemTemplate& item : items) {
    MenuEntry entry;
    entry.text = item.text;
    if (!entry.text.empty() && entry.text[0] == '\b') entry.text.erase(0, 1);
    entry.id = item.id;
    entry.separator = item.separator;
    entry.popup = EntriesOf(item.popup);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Searches depth first, so the first of several entries with the same id wins. Separators are
// skipped because their id may be 0 and would match a search for 0. The pointer refers into the
// vector.
MenuEntry* FindEntry(std::vector<MenuEntry>& entries, UINT id) {
  for (MenuEntry& entry : entries) {
    if (!entry.separator && entry.popup.empty() && entry.id == id) return &entry;
    if (MenuEntry* inner = FindEntry(entry.popup, id)) return inner;
  }
  return nullptr;
}

void Fill(QMenu* menu, std::vector<MenuEntry>& entries, HWND hwnd, HMENU handle);

QAction* AddEntry(QWidget* container, MenuEntry& entry, HWND hwnd, HMENU handle) {
  QString text = QtText(entry.text);
  if (!entry.popup.empty()) {
    auto* popup = new QMenu(text, container);
    Fill(popup, entry.popup, hwnd, handle);
    // Sent, not posted, so the window can update its items before the popup appears. Submenus pass
    // the handle of the whole menu too.
    QObject::connect(popup, &QMenu::aboutToShow, popup, [hwnd, handle] {
      QtEntry scope;
      SendMessage(hwnd, WM_INITMENU, handle, 0);
    });
    if (auto* bar = qobject_cast<QMenuBar*>(container)) return bar->addMenu(popup);
    return static_cast<QMenu*>(container)->addMenu(popup);
  }
  auto* action = new QAction(text, container);
  action->setEnabled(!entry.grayed);
  action->setCheckable(entry.checked);
  action->setChecked(entry.checked);
  UINT id = entry.id;
  // Captures values, not the entry, because the entry may be freed while the action lives. Posting
  // lets the command run from the message loop, outside Qt's menu handling.
  QObject::connect(action, &QAction::triggered, action, [hwnd, id] {
    QtEntry scope;
    PostMessage(hwnd, WM_COMMAND, id, 0);
  });
  container->addAction(action);
  entry.action = action;
  return action;
}

void Fill(QMenu* menu, std::vector<MenuEntry>& entries, HWND hwnd, HMENU handle) {
  for (MenuEntry& entry : entries) {
    if (entry.separator) {
      menu->addSeparator();
    } else {
      AddEntry(menu, entry, hwnd, handle);
    }
  }
}

// Without an action only the stored state matters, and AddEntry applies it at the next attach.
// Checkable is set before checked, and an action that has become checkable stays so after it is
// unchecked.
void Refresh(MenuEntry* entry) {
  if (!entry->action) return;
  entry->action->setEnabled(!entry->grayed);
  entry->action->setCheckable(entry->checked || entry->action->isCheckable());
  entry->action->setChecked(entry->checked);
}

UINT StateOf(const MenuEntry* entry) {
  return (entry->grayed ? MF_GRAYED : 0) | (entry->checked ? MF_CHECKED : 0);
}

}  // namespace

int MenuBarHeight(const WindowRecord* record) {
  return !record->IsChild() && FindMenu(record->menu) ? kMenuBarHeight : 0;
}

// Old bars are deleted first, which clears the entries' action pointers before AddEntry fills them
// again. With no menu, the window is simply left without a bar.
void AttachMenuBar(WindowRecord* record) {
  if (!QtState(record).widget || record->IsChild()) return;
  for (QMenuBar* old : QtState(record).widget->findChildren<QMenuBar*>(QString(),
                                                               Qt::FindDirectChildrenOnly)) {
    delete old;
  }
  MenuObject* menu = FindMenu(record->menu);
  if (!menu) return;
  menu->owner = record->handle;
  auto* bar = new QMenuBar(QtState(record).widget);
  bar->setNativeMenuBar(false);
  for (MenuEntry& entry : menu->items) {
    if (!entry.separator) AddEntry(bar, entry, record->handle, record->menu);
  }
  bar->setGeometry(0, 0, QtState(record).widget->width(), kMenuBarHeight);
  bar->show();
}

}  // namespace detail

void RegisterMenuTemplate(const std::string& name, const MenuTemplate& menu) {
  detail::Templates()[detail::UpperCase(name)] = menu;
}

HMENU LoadMenu(HINSTANCE, const std::string& name) {
  auto it = detail::Templates().find(detail::UpperCase(name));
  if (it == detail::Templates().end()) return 0;
  auto* menu = new detail::MenuObject();
  menu->items = detail::EntriesOf(it->second.items);
  HMENU handle = RegisterHandle(HandleKind::kMenu, menu);
  if (handle == 0) delete menu;
  return handle;
}

bool DestroyMenu(HMENU handle) {
  detail::MenuObject* menu = detail::FindMenu(handle);
  if (!menu) return false;
  // The handle is released before the object is deleted, so no lookup can return a freed menu.
  ReleaseHandle(handle);
  delete menu;
  return true;
}

HMENU GetMenu(HWND hwnd) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  return record && !record->IsChild() ? record->menu : 0;
}

bool SetMenu(HWND hwnd, HMENU menu) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  if (!record || record->IsChild() || (menu != 0 && !detail::FindMenu(menu))) return false;
  record->menu = menu;
  detail::AttachMenuBar(record);
  // The bar's height may have appeared or gone, so the children are placed again.
  for (HWND child : record->children) {
    if (detail::WindowRecord* c = detail::FindWindowRecord(child)) detail::PlaceWidget(c);
  }
  return true;
}

UINT EnableMenuItem(HMENU handle, UINT id, UINT flags) {
  detail::MenuObject* menu = detail::FindMenu(handle);
  detail::MenuEntry* entry = menu ? detail::FindEntry(menu->items, id) : nullptr;
  // 0xFFFF marks an unknown menu or item and differs from the old state returned on success.
  if (!entry) return 0xFFFF;
  UINT old = entry->grayed ? MF_GRAYED : MF_ENABLED;
  entry->grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
  detail::Refresh(entry);
  return old;
}

UINT CheckMenuItem(HMENU handle, UINT id, UINT flags) {
  detail::MenuObject* menu = detail::FindMenu(handle);
  detail::MenuEntry* entry = menu ? detail::FindEntry(menu->items, id) : nullptr;
  if (!entry) return 0xFFFF;
  UINT old = entry->checked ? MF_CHECKED : MF_UNCHECKED;
  entry->checked = (flags & MF_CHECKED) != 0;
  detail::Refresh(entry);
  return old;
}

UINT GetMenuState(HMENU handle, UINT id, UINT) {
  detail::MenuObject* menu = detail::FindMenu(handle);
  detail::MenuEntry* entry = menu ? detail::FindEntry(menu->items, id) : nullptr;
  return entry ? detail::StateOf(entry) : 0xFFFF;
}

}  // namespace platform
