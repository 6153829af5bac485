// What the standard controls share: registration, their state slot, notifications, realizing
// their widgets, the messages they all answer alike, and WS_GROUP runs.
#pragma once
#include <QWidget>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "window/window_internal.h"

namespace platform::detail {

void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterDialogClass();

// Registers a control class: its procedure, its own widget, global like the system's.
void RegisterControlClass(const char* name, WNDPROC proc);

// The control's state struct (made in WM_NCCREATE, deleted in WM_NCDESTROY).
template <typename State>
State* ControlState(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? static_cast<State*>(record->controlState) : nullptr;
}

template <typename State>
State* CreateControlState(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return nullptr;
  auto* state = new State();
  record->controlState = state;
  return state;
}

template <typename State>
void DeleteControlState(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (!record) return;
  delete static_cast<State*>(record->controlState);
  record->controlState = nullptr;
}

// WM_COMMAND to the parent: id in wParam, MAKELPARAM(control, code) in lParam.
void NotifyParent(HWND control, UINT code);

// Realizes a control with its native widget (when a Qt application runs): the widget joins the
// parent's widget, gets the control's geometry, font and state, and its keys for the dialog
// manager (Tab, Enter, Esc and arrows it does not want) become WM_KEYDOWN of the control.
void RealizeControl(HWND hwnd, QWidget* widget);
// The control's widget, or nullptr while it has none.
template <typename Widget>
Widget* ControlWidget(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  return record ? qobject_cast<Widget*>(QtState(record).widget.data()) : nullptr;
}

// The user typed or pasted a character the code page has no place for: the field keeps its
// stored text (the caller restores it) and says so at the field for a few seconds.
constexpr const char* kUnstorableCharacterNote =
    "\"%1\" cannot be stored: it has no place in the Windows character set (code page 1252).";
void ShowUnstorableCharacter(QWidget* field, const QString& character);

// Asks the parent for the control's colours (WM_CTLCOLOR) and gives them to the widget.
void ApplyParentColors(HWND hwnd, UINT ctlType);

// Messages every control answers the same way (font, redraw switch); true when handled.
bool HandleCommonMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Copies text into a caller's buffer of unknown size (LB_GETTEXT, CB_GETLBTEXT): text and zero.
LRESULT CopyToBuffer(const std::string& text, LPARAM buffer);
// Copies at most size - 1 characters and a zero (WM_GETTEXT); answers the count.
LRESULT CopyToSizedBuffer(const std::string& text, WPARAM size, LPARAM buffer);
std::string TextParam(LPARAM lParam);

// Windows' comparison of list texts: without regard to case.
int CompareNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);

// The WS_GROUP run of siblings that holds hwnd: from the nearest sibling at or before it that
// has WS_GROUP (or the first) to the sibling before the next WS_GROUP.
std::vector<HWND> GroupOf(HWND hwnd);

// Dialog base units of a font: x the average width of the letters, y the character cell height.
SIZE DialogBaseUnitsOf(HFONT font);

// Whether the widget of a native control shows drawings made through its device context.
bool ShowsSurface(const WindowRecord* record);

}  // namespace platform::detail
