// The window core: window classes with their procedures, window records, SendMessage, the
// geometry, visibility, focus and capture of windows.
//
// A window is a record in this layer (handle, class, procedure, style, extra words, parent,
// text, rectangle, children). When a Qt application runs (see platform/app.h) windows are
// realized as widgets: the standard controls as native Qt widgets, every other class as a widget
// showing the window's backing image. A program without a Qt application (a command-line tool,
// most tests) creates, messages and destroys windows all the same; they stay records.
//
// Coordinates: a child window's rectangle is in its parent's client coordinates, a top-level
// window's in screen coordinates. A top-level window's rectangle is its widget's geometry (the
// window manager's frame lies outside); its menu bar and a window's own scroll bars lie inside it
// and outside the client area.
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"

namespace platform {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HDC = HANDLE16;
using HGDIOBJ = HANDLE16;
using HFONT = HANDLE16;
using HBRUSH = HANDLE16;
using HPEN = HANDLE16;
using HBITMAP = HANDLE16;
using HCURSOR = HANDLE16;
using HICON = HANDLE16;
using HMENU = HANDLE16;
using HINSTANCE = HANDLE16;
using COLORREF = uint32_t;

struct POINT {
  int x = 0;
  int y = 0;
  bool operator==(const POINT&) const = default;
};
struct SIZE {
  int cx = 0;
  int cy = 0;
  bool operator==(const SIZE&) const = default;
};
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const RECT&) const = default;
};

// Packing of two 16-bit values into a message parameter, as the Windows messages carry them.
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<int32_t>((static_cast<uint32_t>(high) & 0xFFFF) << 16 |
                                                  (static_cast<uint32_t>(low) & 0xFFFF)));
}
constexpr LPARAM MAKELONG(int low, int high) { return MAKELPARAM(low, high); }
constexpr uint16_t LOWORD(intptr_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
constexpr uint16_t HIWORD(intptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFF); }
// Signed coordinates from a mouse message's lParam.
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<int16_t>(LOWORD(v)); }
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<int16_t>(HIWORD(v)); }

// Messages (Windows numbers).
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;
// WM_SYSCOMMAND wParam.
constexpr WPARAM SC_CLOSE = 0xF060;

// Window styles (Windows values).
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_DLGFRAME = 0x00400000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_MAXIMIZE = 0x01000000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_MINIMIZE = 0x20000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr uint32_t WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Class styles.
constexpr uint16_t CS_VREDRAW = 0x0001;
constexpr uint16_t CS_HREDRAW = 0x0002;
constexpr uint16_t CS_DBLCLKS = 0x0008;
constexpr uint16_t CS_GLOBALCLASS = 0x4000;

constexpr int CW_USEDEFAULT = INT16_MIN;

struct WNDCLASS {
  uint16_t style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HANDLE16 hInstance = 0;
  HANDLE16 hIcon = 0;
  HANDLE16 hCursor = 0;
  HANDLE16 hbrBackground = 0;
  std::string lpszMenuName;
  std::string lpszClassName;
};

// Registers a class; false when a class of that name (compared without case) already exists.
K8_PLATFORM_API bool RegisterClass(const WNDCLASS& wc);
// False while windows of the class exist, or for the standard control classes.
K8_PLATFORM_API bool UnregisterClass(const std::string& className);
K8_PLATFORM_API bool GetClassInfo(const std::string& className, WNDCLASS* out);

// Creates a window record; sends WM_NCCREATE and WM_CREATE (a procedure answering -1 to WM_CREATE
// destroys the window and CreateWindow returns 0). lpParam is passed through WM_CREATE's lParam.
// For a child window (WS_CHILD) menuOrId is its id; for a top-level window a menu (0: the class
// menu). A top-level window's parent is its owner. WS_VISIBLE shows the window once created.
K8_PLATFORM_API HWND CreateWindow(const std::string& className, const std::string& windowName,
                                  uint32_t style, int x, int y, int width, int height,
                                  HWND parent, HANDLE16 menuOrId, HANDLE16 instance,
                                  void* lpParam);
// Sends WM_DESTROY and WM_NCDESTROY, destroys the children and owned windows first, releases the
// handle.
K8_PLATFORM_API bool DestroyWindow(HWND hwnd);
K8_PLATFORM_API bool IsWindow(HWND hwnd);

// Calls the window's procedure directly and returns its result (0 for a window that is gone).
K8_PLATFORM_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
K8_PLATFORM_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
K8_PLATFORM_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam,
                                       LPARAM lParam);

K8_PLATFORM_API std::string GetClassName(HWND hwnd);
// The parent of a child window, the owner of a top-level window.
K8_PLATFORM_API HWND GetParent(HWND hwnd);
K8_PLATFORM_API uint32_t GetWindowStyle(HWND hwnd);
// Changes the style bits the layer keeps; visibility and enabling go through ShowWindow and
// EnableWindow.
K8_PLATFORM_API uint32_t SetWindowStyle(HWND hwnd, uint32_t style);
K8_PLATFORM_API bool SetWindowText(HWND hwnd, const std::string& text);
K8_PLATFORM_API std::string GetWindowText(HWND hwnd);
K8_PLATFORM_API int GetWindowTextLength(HWND hwnd);
// Windows form: copies at most maxCount - 1 characters and a terminating zero; returns the count.
K8_PLATFORM_API int GetWindowText(HWND hwnd, char* buffer, int maxCount);
// The id of a child window.
K8_PLATFORM_API int GetDlgCtrlID(HWND hwnd);
K8_PLATFORM_API bool IsChild(HWND parent, HWND hwnd);

// Extra window words (cbWndExtra bytes, addressed by byte offset as on Windows). The negative
// offsets below reach the record itself.
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
K8_PLATFORM_API uint16_t GetWindowWord(HWND hwnd, int offset);
K8_PLATFORM_API uint16_t SetWindowWord(HWND hwnd, int offset, uint16_t value);
K8_PLATFORM_API int32_t GetWindowLong(HWND hwnd, int offset);
K8_PLATFORM_API int32_t SetWindowLong(HWND hwnd, int offset, int32_t value);
// A pointer-wide slot per window for C++ state of a window procedure.
K8_PLATFORM_API void* GetWindowUserData(HWND hwnd);
K8_PLATFORM_API void SetWindowUserData(HWND hwnd, void* data);

// Class words: cbClsExtra bytes by offset, and the negative offsets below.
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_STYLE = -26;
K8_PLATFORM_API uint16_t GetClassWord(HWND hwnd, int offset);
K8_PLATFORM_API uint16_t SetClassWord(HWND hwnd, int offset, uint16_t value);

// Replaces the window procedure (subclassing); returns the previous one.
K8_PLATFORM_API WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
K8_PLATFORM_API WNDPROC GetWindowProc(HWND hwnd);

// Related windows.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
K8_PLATFORM_API HWND GetWindow(HWND hwnd, UINT relation);

// Showing, enabling, moving.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
// Sends WM_SHOWWINDOW; answers whether the window was visible before.
K8_PLATFORM_API bool ShowWindow(HWND hwnd, int command);
// The window and all its parents are visible.
K8_PLATFORM_API bool IsWindowVisible(HWND hwnd);
// Sends WM_ENABLE when the state changes; answers whether the window was disabled before.
K8_PLATFORM_API bool EnableWindow(HWND hwnd, bool enable);
K8_PLATFORM_API bool IsWindowEnabled(HWND hwnd);
// Sends WM_MOVE and WM_SIZE (with the client size) when they change.
K8_PLATFORM_API bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
K8_PLATFORM_API bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width,
                                  int height, UINT flags);
K8_PLATFORM_API bool BringWindowToTop(HWND hwnd);
// In screen coordinates.
K8_PLATFORM_API bool GetWindowRect(HWND hwnd, RECT* rect);
// Always at 0,0.
K8_PLATFORM_API bool GetClientRect(HWND hwnd, RECT* rect);
K8_PLATFORM_API bool ClientToScreen(HWND hwnd, POINT* point);
K8_PLATFORM_API bool ScreenToClient(HWND hwnd, POINT* point);

// Focus and activation. SetFocus sends WM_KILLFOCUS to the window losing the focus and
// WM_SETFOCUS to the window gaining it, and answers the previous focus window.
K8_PLATFORM_API HWND SetFocus(HWND hwnd);
K8_PLATFORM_API HWND GetFocus();
K8_PLATFORM_API HWND GetActiveWindow();
K8_PLATFORM_API HWND SetActiveWindow(HWND hwnd);
// Mouse capture: while set, mouse messages go to that window in its client coordinates.
K8_PLATFORM_API HWND SetCapture(HWND hwnd);
K8_PLATFORM_API bool ReleaseCapture();
K8_PLATFORM_API HWND GetCapture();

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
K8_PLATFORM_API int GetSystemMetrics(int index);

}  // namespace platform
