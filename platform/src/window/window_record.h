// The window records and the class table of the layer's core: what the core keeps for every
// window (whether or not a Qt widget realizes it) and shares with the Qt window layer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform::detail {

struct WindowRecord;
struct WindowQtState;

// A registered class. Records share it, so a class outlives its windows.
struct ClassEntry {
  WNDCLASS wc;
  std::vector<uint8_t> extra;  // cbClsExtra bytes
  bool standard = false;       // one of the layer's own classes (controls, dialogs)
  bool nativeWidget = false;   // realized by its own Qt widget (the controls), not through WM_PAINT
  int liveWindows = 0;
};

// The scroll bar a window with WS_HSCROLL / WS_VSCROLL carries (not the SCROLLBAR control).
// It is shown while the range is not empty.
struct WindowScrollBar {
  int min = 0;
  int max = 0;
  int pos = 0;
  bool Shown() const { return max > min; }
};

struct WindowRecord {
  HWND handle = 0;
  std::shared_ptr<ClassEntry> cls;
  WNDPROC proc = nullptr;
  uint32_t style = 0;  // WS_VISIBLE and WS_DISABLED follow the window's state
  HWND parent = 0;     // child windows
  HWND owner = 0;      // top-level windows
  HANDLE16 id = 0;
  HINSTANCE instance = 0;
  HMENU menu = 0;
  std::string text;
  RECT rect;                   // in the parent's client coordinates (screen for top-level)
  std::vector<HWND> children;  // in creation order: the first is GW_CHILD
  std::vector<HWND> owned;     // top-level windows owned by this one
  std::vector<uint8_t> extra;  // cbWndExtra bytes
  void* userData = nullptr;
  void* controlState = nullptr;  // the state struct of a standard control, owned by it
  HFONT font = 0;
  bool redraw = true;            // WM_SETREDRAW
  bool destroying = false;
  bool erasePending = false;
  WindowScrollBar hscroll;
  WindowScrollBar vscroll;
  // The Qt window layer's part of the record (widget, backing image, update region); made by
  // that layer when it first needs it, so that records of a program without windows stay Qt-free.
  mutable WindowQtState* qt = nullptr;
  bool hasHelpTopic = false;     // F1 opens helpKeyword's topic of helpFile (SetHelpTopic)
  std::string helpFile;
  std::string helpKeyword;

  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Names of classes, templates, menus and files compare without regard to case.
K8_PLATFORM_API std::string UpperCase(std::string text);
K8_PLATFORM_API std::string LowerCase(std::string text);

K8_PLATFORM_API WindowRecord* FindWindowRecord(HWND hwnd);
// Every live window in creation order (for the queue's paint search, timers, tests).
K8_PLATFORM_API std::vector<HWND> AllWindows();

// The standard control classes are registered on first use of one of their names; that loads
// the Qt window layer, which realizes them.
void EnsureStandardClasses();
// nativeWidget: the class realizes its windows itself (in WM_CREATE) as native Qt widgets.
K8_PLATFORM_API bool RegisterStandardClass(const WNDCLASS& wc, bool nativeWidget);

// Width of the scroll bars a window carries (WS_HSCROLL / WS_VSCROLL).
constexpr int kScrollBarThickness = 16;

// A child window with WS_BORDER has a one-pixel frame outside its client area.
K8_PLATFORM_API int BorderOf(const WindowRecord* record);
// The client area's size (left and top 0): the window less its frame, menu bar and scroll bars.
K8_PLATFORM_API RECT ClientRectOf(const WindowRecord* record);

}  // namespace platform::detail
