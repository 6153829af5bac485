// The dialog manager's keyboard: Tab order, arrow keys within groups, Enter and Esc.
#include <algorithm>

#include "controls/controls_internal.h"
#include "dialog/dialog_internal.h"
#include "platform/controls.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// The control's own state: a dialog is still hidden while WM_INITDIALOG picks the first control.
bool CanTakeFocus(HWND hwnd) {
  uint32_t style = GetWindowStyle(hwnd);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

std::vector<HWND> ChildrenOf(HWND dialog) {
  WindowRecord* record = FindWindowRecord(dialog);
  return record ? record->children : std::vector<HWND>();
}

// The next (or previous) of the candidates after control, round the end; the first (or last)
// when control is not among them.
HWND Step(const std::vector<HWND>& candidates, HWND control, bool previous) {
  // With no candidates the modulo below would divide by zero.
  if (candidates.empty()) return 0;
  auto it = std::find(candidates.begin(), candidates.end(), control);
  if (it == candidates.end()) return previous ? candidates.back() : candidates.front();
  auto index = it - candidates.begin();
  auto count = static_cast<decltype(index)>(candidates.size());
  // Adding count - 1 steps back without a negative index: of three candidates, previous from index
  // 0 gives (0 + 2) % 3 = 2, and next from index 2 gives 3 % 3 = 0.
  return candidates[static_cast<size_t>((index + (previous ? count - 1 : 1)) % count)];
}

// The direct child of the dialog that holds hwnd (a combo box's inner parts count as the box).
HWND DialogChildOf(HWND dialog, HWND hwnd) {
  // Climbs parent by parent until the dialog is the next one up. A window that is no child ends
  // the climb with 0, which is what a top-level dialog gets for its own handle.
  while (hwnd && GetParent(hwnd) != dialog) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !record->IsChild()) return 0;
    hwnd = record->parent;
  }
  return hwnd;
}

bool IsAutoRadio(HWND hwnd) {
  return GetClassName(hwnd) == "BUTTON" &&
         (GetWindowStyle(hwnd) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

void FocusControl(HWND control) {
  SetFocus(control);
  // A control that reports DLGC_HASSETSEL gets its whole text selected, so that typing replaces
  // it.
  if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
    SendMessage(control, EM_SETSEL, 0, -1);
  }
}

// A disabled button only beeps. A missing one still sends the command, with a handle of 0, so Esc
// reaches a dialog that has no IDCANCEL control.
void PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

// Enter: the focused push button, else the default button.
void PressDefault(HWND dialog, HWND focus) {
  LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, 0) : 0;
  // Either flag marks a push button, so the focused one is pressed even when another is the
  // default.
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
    PressButton(dialog, GetDlgCtrlID(focus));
    return;
  }
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // The low word is an id only when the high word is DC_HASDEFID; any other answer falls back to
  // IDOK.
  int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  PressButton(dialog, id);
}

// Returns true when the key was used up here. On false IsDialogMessage passes the message on to
// the window it was meant for.
bool HandleKey(HWND dialog, const MSG* msg) {
  HWND focus = DialogChildOf(dialog, msg->hwnd);
  UINT vk = static_cast<UINT>(msg->wParam);
  // The key and the message go along with the query, so a control can answer differently for
  // different keys.
  LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(msg))
                       : 0;
  // Tested before the switch, so such a control receives Enter and Esc as well.
  if (code & DLGC_WANTALLKEYS) return false;
  switch (vk) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      // GetKeyState is negative while the key is down, so Shift+Tab walks backwards.
      HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
      if (next) FocusControl(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (code & DLGC_WANTARROWS) return false;
      HWND next = GetNextDlgGroupItem(dialog, focus, vk == VK_LEFT || vk == VK_UP);
      // When the group has no other usable member, the step comes back to focus itself; the key is
      // then used up without a second click or selection.
      if (next && next != focus) {
        FocusControl(next);
        if (IsAutoRadio(next)) SendMessage(next, BM_CLICK, 0, 0);
      }
      return true;
    }
    case VK_RETURN:
      PressDefault(dialog, focus);
      return true;
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL);
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace detail

HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous) {
  std::vector<HWND> stops;
  for (HWND child : detail::ChildrenOf(dialog)) {
    if ((GetWindowStyle(child) & WS_TABSTOP) && detail::CanTakeFocus(child)) {
      stops.push_back(child);
    }
  }
  // When the dialog itself has the focus, DialogChildOf gives 0, which is not among the stops, so
  // Step starts at the first or last one.
  return detail::Step(stops, detail::DialogChildOf(dialog, control), previous);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous) {
  HWND child = detail::DialogChildOf(dialog, control);
  if (!child) return 0;
  std::vector<HWND> members;
  for (HWND member : detail::GroupOf(child)) {
    // The current control stays in the list even when it is hidden or disabled: Step needs its
    // position, and without it would jump to an end of the group.
    if (member == child || detail::CanTakeFocus(member)) members.push_back(member);
  }
  return detail::Step(members, child, previous);
}

// True means the message has been dealt with, dispatch included, so the caller's loop must not
// dispatch it again. False means it does not belong to this dialog.
bool IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return false;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return false;
  if (msg->message == WM_KEYDOWN && detail::HandleKey(dialog, msg)) return true;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

}  // namespace platform
