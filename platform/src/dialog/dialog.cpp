// Dialogs: creating a dialog from its template and its controls in dialog units, the dialog
// window's default handling, modal and modeless dialogs.
#include <algorithm>
#include <cctype>
#include <map>

#include "controls/controls_internal.h"
#include "dialog/dialog_internal.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Builds dialogs from templates, runs them modally or modelessly, and supplies their default
// message handling. CreateDialogWindow makes a DialogState, the hidden window and then the
// controls, and sends WM_INITDIALOG; its callers decide about showing. DialogWindowProc offers
// each later message to the program's procedure first and falls back to DefDlgProc. A modal dialog
// ends in two steps: EndDialog only records the result and hides the window, then RunModalLoop
// returns and DialogBoxIndirectParam destroys it. The window owns the state and its font from
// WM_NCCREATE to WM_NCDESTROY.
constexpr int kPointsPerInch = 72;
constexpr int kScreenDpi = 96;

// Dialog units are quarters of the base width and eighths of the base height. With a base of 8 by
// 16, x 10 gives 20 pixels and cy 14 gives 28. Width and height are scaled on their own, so
// controls of equal size stay equal wherever they stand.
RECT ToPixels(const SIZE& base, int x, int y, int cx, int cy) {
  int left = MulDiv(x, base.cx, 4);
  int top = MulDiv(y, base.cy, 8);
  return RECT{left, top, left + MulDiv(cx, base.cx, 4), top + MulDiv(cy, base.cy, 8)};
}

// Where a dialog goes on the screen: relative to the owner's client area unless DS_ABSALIGN,
// centred with DS_CENTER.
RECT PlaceDialog(const DialogTemplate& dialog, const SIZE& base, HWND owner) {
  RECT r = ToPixels(base, dialog.x, dialog.y, dialog.cx, dialog.cy);
  // A child dialog keeps coordinates relative to its parent.
  if (dialog.style & WS_CHILD) return r;
  POINT origin{};
  if (owner && !(dialog.style & DS_ABSALIGN)) ClientToScreen(owner, &origin);
  if (dialog.style & DS_CENTER) {
    // Subtracting r.left cancels its addition in the return: screen 800, width 200 and left 40
    // give an origin of 260 and a final left of 300. Centring also replaces the owner's origin.
    origin.x = (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2 - r.left;
    origin.y = (GetSystemMetrics(SM_CYSCREEN) - r.Height()) / 2 - r.top;
  }
  return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

HFONT TemplateFont(const DialogTemplate& dialog) {
  // A negative height asks for character height rather than cell height. 10 points give 10 * 96 /
  // 72, rounded to 13, so -13; a missing point size counts as 10.
  int height = -MulDiv(dialog.pointSize > 0 ? dialog.pointSize : 10, kScreenDpi, kPointsPerInch);
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, dialog.fontFace);
}

void SetDefaultButton(HWND dialog, DialogState* state, int id) {
  // The old button has to be found before defaultId changes, or two buttons would look like the
  // default.
  if (HWND old = GetDlgItem(dialog, state->defaultId);
      old && (GetWindowStyle(old) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, 1);
  }
  state->defaultId = id;
  // Only a control that reports itself as a plain push button gets the default look, but the id is
  // stored either way.
  if (HWND now = GetDlgItem(dialog, id);
      now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)) {
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
  }
}

// Gives the focus widget the focus again once the dialog is shown.
void FocusWidgetOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  if (record && QtState(record).widget) QtState(record).widget->setFocus(Qt::OtherFocusReason);
}

void FocusFirstControl(HWND dialog) {
  if (HWND first = GetNextDlgTabItem(dialog, 0, false)) {
    SetFocus(first);
    // Edits answer with DLGC_HASSETSEL, so their whole text is selected and the first key typed
    // replaces it.
    if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
      SendMessage(first, EM_SETSEL, 0, -1);
    }
  }
}

LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    // In this message lParam is the DialogState that CreateDialogWindow passed as the last
    // argument of CreateWindow.
    auto* state = reinterpret_cast<DialogState*>(lParam);
    WindowRecord* record = FindWindowRecord(hwnd);
    if (!state || !record) return 0;
    state->adopted = true;
    record->controlState = state;
    return 1;
  }
  DialogState* state = DialogStateOf(hwnd);
  LRESULT result = 0;
  if (state && state->proc) result = state->proc(hwnd, msg, wParam, lParam);
  // The program's procedure has already seen this last message, so the state it may have used can
  // go now.
  if (msg == WM_NCDESTROY) {
    WindowRecord* record = FindWindowRecord(hwnd);
    if (state) {
      DeleteObject(state->font);
      delete state;
    }
    if (record) record->controlState = nullptr;
    return 0;
  }
  // A nonzero answer from the program's procedure suppresses the default handling.
  if (result != 0) return result;
  return DefDlgProc(hwnd, msg, wParam, lParam);
}

HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                        DLGPROC proc, LPARAM param) {
  auto* state = new DialogState();
  state->proc = proc;
  state->font = TemplateFont(dialog);
  state->base = DialogBaseUnitsOf(state->font);
  RECT r = PlaceDialog(dialog, state->base, owner);
  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  HWND hwnd = CreateWindow(kDialogClass, dialog.caption, dialog.style & ~WS_VISIBLE, r.left, r.top,
                           r.Width(), r.Height(), owner, 0, instance, state);
  if (!hwnd) {
    if (!state->adopted) {
      DeleteObject(state->font);
      delete state;
    }
    return 0;
  }
  SendMessage(hwnd, WM_SETFONT, state->font, 0);
  for (const DialogItemTemplate& item : dialog.items) {
    RECT c = ToPixels(state->base, item.x, item.y, item.cx, item.cy);
    uint32_t style = item.style | WS_CHILD | (item.visible ? WS_VISIBLE : 0);
    HWND control = CreateWindow(item.className, item.text, style, c.left, c.top,
                                c.Width(), c.Height(), hwnd, static_cast<HANDLE16>(item.id),
                                instance, nullptr);
    if (!control) {
      // One control that cannot be made fails the whole dialog; destroying the window also frees
      // the state and the font.
      DestroyWindow(hwnd);
      return 0;
    }
    SendMessage(control, WM_SETFONT, state->font, 0);
    // If the template has several default buttons, the last one counts.
    if (UpperCase(item.className) == "BUTTON" &&
        (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      state->defaultId = item.id;
    }
  }
  HWND first = GetNextDlgTabItem(hwnd, 0, false);
  LRESULT focus = SendMessage(hwnd, WM_INITDIALOG, first, param);
  // The program may destroy the dialog while handling WM_INITDIALOG, and the state goes with it.
  if (!IsWindow(hwnd)) return 0;
  // A zero answer means the program has set the focus itself.
  if (focus) FocusFirstControl(hwnd);
  return hwnd;
}

void RunModalLoop(HWND dialog) {
  while (IsWindow(dialog)) {
    DialogState* state = DialogStateOf(dialog);
    // Checked before waiting, so a dialog ended during WM_INITDIALOG does not block in GetMessage.
    if (!state || state->ended) return;
    MSG msg;
    int got = GetMessage(&msg, 0, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the program's own loop
      return;
    }
    if (got < 0) return;
    // The dialog manager gets the message first, so keys such as Tab move the focus instead of
    // reaching the control.
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

}  // namespace

DialogState* DialogStateOf(HWND hwnd) {
  WindowRecord* record = FindWindowRecord(hwnd);
  // Controls keep their own state structs in the same record field, so the window procedure is
  // compared before the cast.
  if (!record || record->cls->wc.lpfnWndProc != DialogWindowProc) return nullptr;
  return static_cast<DialogState*>(record->controlState);
}

void RegisterDialogClass() {
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DialogWindowProc;
  wc.hbrBackground = COLOR_BTNFACE + 1;
  wc.lpszClassName = kDialogClass;
  RegisterStandardClass(wc, false);
}

}  // namespace detail

using detail::DialogState;
using detail::DialogStateOf;

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* state = DialogStateOf(hwnd);
  switch (msg) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // Closing acts like pressing Cancel. A disabled Cancel button blocks it; without such a
      // button the command is still posted.
      if (!cancel || IsWindowEnabled(cancel)) {
        PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      }
      return 0;
    }
    case WM_SETFONT:
      if (detail::WindowRecord* record = detail::FindWindowRecord(hwnd)) {
        record->font = static_cast<HFONT>(wParam);
      }
      return 0;
    case WM_GETFONT: {
      detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
      return record ? record->font : 0;
    }
    case DM_GETDEFID:
      // The id is in the low word; DC_HASDEFID in the high word tells the caller that it is valid.
      return state ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (state) detail::SetDefaultButton(hwnd, state, static_cast<int>(wParam));
      return 1;
    case WM_SETFOCUS:
      detail::FocusFirstControl(hwnd);
      return 0;
    case WM_NEXTDLGCTL: {
      // A nonzero low word of lParam makes wParam the window to focus; otherwise wParam is a
      // direction, nonzero for the previous control.
      HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) SetFocus(target);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                               DLGPROC proc, LPARAM param) {
  HWND hwnd = detail::CreateDialogWindow(instance, dialog, owner, proc, param);
  if (hwnd && (dialog.style & WS_VISIBLE)) {
    ShowWindow(hwnd, SW_SHOW);
    // The focus was set while the dialog was hidden, so the widget is given it again now that it
    // can take it.
    detail::FocusWidgetOf(GetFocus());
  }
  return hwnd;
}

HWND CreateDialogParam(HINSTANCE instance, const std::string& templateName, HWND owner,
                       DLGPROC proc, LPARAM param) {
  const DialogTemplate* dialog = FindDialogTemplate(templateName);
  return dialog ? CreateDialogIndirectParam(instance, *dialog, owner, proc, param) : 0;
}

HWND CreateDialog(HINSTANCE instance, const std::string& templateName, HWND owner,
                  DLGPROC proc) {
  return CreateDialogParam(instance, templateName, owner, proc, 0);
}

intptr_t DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner,
                                DLGPROC proc, LPARAM param) {
  HWND hwnd = detail::CreateDialogWindow(instance, dialog, owner, proc, param);
  if (!hwnd) return -1;
  // An owner that was already disabled, perhaps by another dialog, must not be enabled when this
  // one closes.
  bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, false);
  // If WM_INITDIALOG already ended the dialog, it is never shown.
  if (DialogState* state = DialogStateOf(hwnd); state && !state->ended) {
    ShowWindow(hwnd, SW_SHOW);
    detail::FocusWidgetOf(GetFocus());
  }
  detail::RunModalLoop(hwnd);
  DialogState* state = DialogStateOf(hwnd);
  // Read before DestroyWindow, which frees the state. The result is -1 when the loop stopped
  // without EndDialog.
  intptr_t result = state && state->ended ? state->result : -1;
  // The owner is enabled before the dialog goes, so that it can become active again.
  if (disableOwner) EnableWindow(owner, true);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

intptr_t DialogBoxParam(HINSTANCE instance, const std::string& templateName, HWND owner,
                        DLGPROC proc, LPARAM param) {
  const DialogTemplate* dialog = FindDialogTemplate(templateName);
  return dialog ? DialogBoxIndirectParam(instance, *dialog, owner, proc, param) : -1;
}

intptr_t DialogBox(HINSTANCE instance, const std::string& templateName, HWND owner,
                   DLGPROC proc) {
  return DialogBoxParam(instance, templateName, owner, proc, 0);
}

// Safe to call from inside the dialog's own procedure, since the window and its state outlive the
// call.
bool EndDialog(HWND dialog, intptr_t result) {
  DialogState* state = DialogStateOf(dialog);
  if (!state) return false;
  state->ended = true;
  state->result = result;
  ShowWindow(dialog, SW_HIDE);
  PostMessage(dialog, WM_NULL, 0, 0);  // the modal loop looks at the flag after a message
  return true;
}

// Converts in place with the base units of this dialog's own font; GetDialogBaseUnits answers for
// the system font instead.
bool MapDialogRect(HWND dialog, RECT* rect) {
  DialogState* state = DialogStateOf(dialog);
  if (!state || !rect) return false;
  *rect = detail::ToPixels(state->base, rect->left, rect->top, rect->Width(), rect->Height());
  return true;
}

int32_t GetDialogBaseUnits() {
  SIZE base = detail::DialogBaseUnitsOf(GetStockObject(SYSTEM_FONT));
  return static_cast<int32_t>(MAKELONG(base.cx, base.cy));
}

}  // namespace platform
