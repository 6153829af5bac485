/*
 * Gives the address book a set of window, drawing and help services. Most functions first look for
 * the service in the K8LIB200 library by its ordinal and, if it is not there, do the job with
 * platform calls, so callers need not know which one ran. The last two, which set a window up and
 * undo that, have no substitute and do nothing without the library.
 */
#include "companion.h"

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/module.h"
#include "platform/shell.h"

namespace mailbox::companion {
namespace {

using namespace platform;

// The services' signatures, with the arguments the address book passes.
using PaintButtonBitmapProc = int16_t (*)(HWND, HBITMAP, int32_t, uint32_t);
using WindowProc = int16_t (*)(HWND);
using HelpProc = int16_t (*)(const char*, uint16_t, const char*);
using ButtonStateProc = int16_t (*)(HWND, int16_t);
using SelectProc = int16_t (*)(HWND, int16_t, int16_t);
using FontProc = HFONT (*)(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                           int16_t, int16_t, const char*);
using ClickProc = int16_t (*)(HWND, int32_t);
using DecorateProc = int16_t (*)(HWND, HDC, int16_t, int16_t);
using SetUpProc = int16_t (*)(HWND, int16_t);

constexpr int kToolbarHeight = 30;

// The library is loaded on first use and kept, once for each signature, as each instantiation has
// its own static. An ordinal carries no type, so Fn must match the service exactly; a wrong
// pairing still compiles.
template <typename Fn>
Fn Service(uint16_t ordinal) {
  static HMODULE library = LoadLibrary("K8LIB200");
  return library ? GetProcByOrdinal<Fn>(library, ordinal) : nullptr;
}

}  // namespace

void PaintButtonBitmap(HWND button, HBITMAP bitmap) {
  if (auto service = Service<PaintButtonBitmapProc>(23)) {
    service(button, bitmap, 3, SRCCOPY);
    return;
  }
  HDC dc = GetDC(button);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BITMAP info;
  GetObject(bitmap, sizeof info, &info);
  RECT face;
  GetClientRect(button, &face);
  // The whole bitmap is stretched over the client area: a 40 x 25 picture on an 80 x 50 face is
  // doubled.
  StretchBlt(dc, 0, 0, face.Width(), face.Height(), memory, 0, 0, info.bmWidth, info.bmHeight,
             SRCCOPY);
  // The bitmap belongs to the caller, so it is taken out of the memory context before that is
  // deleted, and is not deleted itself.
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(button, dc);
}

void CloseWindow(HWND window) {
  if (auto service = Service<WindowProc>(42)) {
    service(window);
    return;
  }
  // Sending, unlike posting, returns only after the window has dealt with the message.
  SendMessage(window, WM_CLOSE, 0, 0);
}

void ShowHelp(const char* helpFile, const char* keyword) {
  if (auto service = Service<HelpProc>(43)) {
    service(helpFile, HELP_KEY, keyword);
    return;
  }
  WinHelp(0, helpFile, HELP_KEY, std::string(keyword));
}

void UncheckButton(HWND button) {
  if (auto service = Service<ButtonStateProc>(47)) {
    service(button, 0);
    return;
  }
  // Setting the check state sends no click to the parent, so unchecking a button this way does not
  // start its command.
  SendMessage(button, BM_SETCHECK, BST_UNCHECKED, 0);
}

void SelectAllText(HWND edit) {
  if (auto service = Service<SelectProc>(50)) {
    service(edit, 0, -1);
    return;
  }
  SendMessage(edit, EM_SETSEL, 0, -1);
}

void ClearListBox(HWND listBox) {
  if (auto service = Service<WindowProc>(61)) {
    service(listBox);
    return;
  }
  SendMessage(listBox, LB_RESETCONTENT, 0, 0);
}

// The font is not kept or deleted here. Both ways of making it share the constants below, so a
// change affects them alike.
HFONT MakeArialFont(int height, int weight, bool italic) {
  constexpr int kOutPrecision = 3, kClipPrecision = 2, kSwissVariable = 34;
  if (auto service = Service<FontProc>(103)) {
    return service(static_cast<int16_t>(height), static_cast<int16_t>(weight), italic ? 255 : 0,
                   0, 0, 0, kOutPrecision, kClipPrecision, kSwissVariable, "Arial");
  }
  return CreateFont(height, 0, 0, 0, weight, italic ? 255 : 0, 0, 0, 0, kOutPrecision,
                    kClipPrecision, 0, kSwissVariable, "Arial");
}

void ClickButton(HWND button) {
  if (auto service = Service<ClickProc>(109)) {
    service(button, 0);
    return;
  }
  // A disabled button takes no clicks, as on Windows.
  if (IsWindowEnabled(button)) {
    // Mimics the notification of a real click: the control id in wParam, the button and BN_CLICKED
    // packed into lParam, where the dialog procedures read the code.
    SendMessage(GetParent(button), WM_COMMAND, GetDlgCtrlID(button),
                MAKELPARAM(button, BN_CLICKED));
  }
}

void DrawToolbarBand(HWND window, HDC dc) {
  if (auto service = Service<DecorateProc>(113)) {
    service(window, dc, 1, kToolbarHeight);
    return;
  }
  RECT client;
  GetClientRect(window, &client);
  // FillRect leaves out the bottom edge, so the band covers rows 0 to 29; the light line lies on
  // row 0 and the shadow on row 29.
  RECT band{0, 0, client.right, kToolbarHeight};
  FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ old = SelectObject(dc, light);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, client.right, 0);
  SelectObject(dc, shadow);
  MoveToEx(dc, 0, kToolbarHeight - 1, nullptr);
  LineTo(dc, client.right, kToolbarHeight - 1);
  // The old pen goes back first, because a pen still selected into a context must not be deleted.
  // The system brush above is not ours to delete.
  SelectObject(dc, old);
  DeleteObject(light);
  DeleteObject(shadow);
}

void SetUpWindow(HWND window) {
  if (auto service = Service<SetUpProc>(120)) service(window, 20);
}

void UndoWindowSetUp(HWND window) {
  if (auto service = Service<WindowProc>(122)) service(window);
}

}  // namespace mailbox::companion
