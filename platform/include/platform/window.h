// The window core: window classes with their procedures, window records, SendMessage.
//
// A window is a record in this layer (handle, class, procedure, style, extra words, parent,
// text, rectangle, children). Windows are invisible records until shown; the Qt side realizes
// visible ones as widgets. A program without a Qt application (a command-line tool, most tests)
// can create, message and destroy windows all the same.
#pragma once
#include <cstdint>
#include <string>
#include "platform/types.h"

namespace platform {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// Messages (Windows numbers).
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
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
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;

// Window styles (Windows values).
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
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

// Class styles.
constexpr uint16_t CS_VREDRAW = 0x0001;
constexpr uint16_t CS_HREDRAW = 0x0002;
constexpr uint16_t CS_DBLCLKS = 0x0008;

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
K8_PLATFORM_API bool UnregisterClass(const std::string& className);
K8_PLATFORM_API bool GetClassInfo(const std::string& className, WNDCLASS* out);

// Creates a window record; sends WM_NCCREATE and WM_CREATE (a procedure answering -1 to WM_CREATE
// destroys the window and CreateWindow returns 0). lpParam is passed through WM_CREATE's lParam.
K8_PLATFORM_API HWND CreateWindow(const std::string& className, const std::string& windowName,
                                  uint32_t style, int x, int y, int width, int height,
                                  HWND parent, HANDLE16 menuOrId, HANDLE16 instance,
                                  void* lpParam);
// Sends WM_DESTROY and WM_NCDESTROY, destroys the children first, releases the handle.
K8_PLATFORM_API bool DestroyWindow(HWND hwnd);
K8_PLATFORM_API bool IsWindow(HWND hwnd);

// Calls the window's procedure directly and returns its result (0 for a window that is gone).
K8_PLATFORM_API LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
K8_PLATFORM_API LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
K8_PLATFORM_API LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam,
                                       LPARAM lParam);

K8_PLATFORM_API std::string GetClassName(HWND hwnd);
K8_PLATFORM_API HWND GetParent(HWND hwnd);
K8_PLATFORM_API uint32_t GetWindowStyle(HWND hwnd);
K8_PLATFORM_API bool SetWindowText(HWND hwnd, const std::string& text);
K8_PLATFORM_API std::string GetWindowText(HWND hwnd);

// Extra window words (cbWndExtra bytes, addressed by byte offset as on Windows).
K8_PLATFORM_API uint16_t GetWindowWord(HWND hwnd, int offset);
K8_PLATFORM_API uint16_t SetWindowWord(HWND hwnd, int offset, uint16_t value);
K8_PLATFORM_API int32_t GetWindowLong(HWND hwnd, int offset);
K8_PLATFORM_API int32_t SetWindowLong(HWND hwnd, int offset, int32_t value);
// A pointer-wide slot per window for C++ state of a window procedure.
K8_PLATFORM_API void* GetWindowUserData(HWND hwnd);
K8_PLATFORM_API void SetWindowUserData(HWND hwnd, void* data);

// Replaces the window procedure (subclassing); returns the previous one.
K8_PLATFORM_API WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
K8_PLATFORM_API WNDPROC GetWindowProc(HWND hwnd);

}  // namespace platform
