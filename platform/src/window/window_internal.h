// What the layer's window, control, dialog and drawing modules share about window records.
// Nothing here is exported.
#pragma once
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

class QDialog;

namespace platform::detail {

struct WindowRecord;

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
  QRegion update;                // client coordinates
  bool erasePending = false;
  WindowScrollBar hscroll;
  WindowScrollBar vscroll;
  QPointer<QWidget> widget;      // set while realized
  std::unique_ptr<QImage> surface;  // backing image of the client area, made on first drawing
  bool hasHelpTopic = false;     // F1 opens helpKeyword's topic of helpFile (SetHelpTopic)
  std::string helpFile;
  std::string helpKeyword;

  bool Visible() const { return (style & WS_VISIBLE) != 0; }
  bool Enabled() const { return (style & WS_DISABLED) == 0; }
  bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Texts of the system are single-byte in the ANSI code page 1252 (platform/code_page.h); these
// are the one conversion to and from Qt's texts. Every byte maps to one QChar, so lengths and
// positions stay byte counts.
QString QtText(const std::string& text);
QString QtText(const char* text, int length);
// Texts typed or pasted by the user: false, with the first character the code page has no place
// for in *unmapped, when the text cannot be stored as it is.
bool AnsiTextChecked(const QString& text, std::string* out, QString* unmapped);
// Texts from the host (font and printer names, the clipboard): a character without a place in
// the code page becomes "?", as Windows' own conversion does.
std::string AnsiText(const QString& text);
// Names of classes, templates, menus and files compare without regard to case.
std::string UpperCase(std::string text);
std::string LowerCase(std::string text);

WindowRecord* FindWindowRecord(HWND hwnd);
// Every live window in creation order (for the queue's paint search, timers, tests).
std::vector<HWND> AllWindows();

// True when a Qt Widgets application exists: windows are then realized as widgets.
bool GuiAvailable();
// Makes sure a QGuiApplication exists for drawing and fonts (an offscreen one in a program
// without a Qt application); false when that is impossible (a plain QCoreApplication runs).
bool EnsureGuiForDrawing();

// The standard control classes are registered on first use of the class table.
void EnsureStandardClasses();
// nativeWidget: the class realizes its windows itself (in WM_CREATE) as native Qt widgets.
bool RegisterStandardClass(const WNDCLASS& wc, bool nativeWidget);

// Realizing: the widget becomes the window's; it is placed, shown, enabled and given the
// window's font and class cursor. The widget's parent must already be ParentWidgetFor(record).
void AttachWidget(WindowRecord* record, QWidget* widget);
// The widget a window's widget goes into: the parent's for child windows; nullptr for top-level
// windows (owned ones are kept above their owner's window instead).
QWidget* ParentWidgetFor(const WindowRecord* record);
// The window a widget (or one of its inner widgets) belongs to, or 0.
HWND WindowOfWidget(const QWidget* widget);
// Raises a widget (not a top-level one on the offscreen platform, which has no stacking).
void RaiseWidget(QWidget* widget);
// Applies the record's rectangle to its widget.
void PlaceWidget(WindowRecord* record);
// Where the client area lies inside the window's widget, and its size.
QPoint ClientOffset(const WindowRecord* record);
RECT ClientRectOf(const WindowRecord* record);
// The client area in screen coordinates.
POINT ClientOriginOnScreen(const WindowRecord* record);

// Painting state. Invalidating wakes a waiting GetMessage, since WM_PAINT may now be due.
void WakeWaitingLoops();
void InvalidateRegion(WindowRecord* record, const QRegion& region, bool erase);
// The backing image, made (filled with the background) or resized on demand.
QImage* SurfaceOf(WindowRecord* record);
// The client area changed size: the surface follows and the window is invalidated as its class
// styles say (all with CS_HREDRAW / CS_VREDRAW, else the new strips).
void ClientSizeChanged(WindowRecord* record, const RECT& before);
// Shows the surface's changes on the widget.
void SurfaceChanged(WindowRecord* record, const QRect& area);
// The colour the class background brush stands for (window colour when none).
QColor BackgroundColorOf(const WindowRecord* record);
// Windows whose contents this layer draws through WM_PAINT (not the native controls).
bool PaintsThroughMessages(const WindowRecord* record);

// Font changes of a window reach its widget (WM_SETFONT of the controls and dialogs).
void ApplyFontToWidget(WindowRecord* record);

// Follows Qt's focus moves from then on (once a widget exists).
void StartFocusTracking();
// Layer-level focus change, shared by SetFocus and the widgets' own focus moves.
void MoveFocus(HWND hwnd, bool fromWidget);
// Window capture follows the widgets' mouse grab.
void CaptureLost(HWND hwnd);

// Entries from Qt into the layer (widget events, signals) are counted, so that widgets are only
// deleted when no Qt handler of theirs is running.
class QtEntry {
 public:
  QtEntry();
  ~QtEntry();
  QtEntry(const QtEntry&) = delete;
  QtEntry& operator=(const QtEntry&) = delete;
};
bool InsideQtEntry();
// Hides a destroyed window's widget and deletes it now, or at the next safe point.
void DiscardWidget(QWidget* widget);
void DeleteDiscardedWidgets();

// Scroll bar state of a window's WS_HSCROLL / WS_VSCROLL bar reached its widget.
void SyncWindowScrollBars(WindowRecord* record);

// The menu bar of a top-level window (menu.cpp).
void AttachMenuBar(WindowRecord* record);
int MenuBarHeight(const WindowRecord* record);

// Realizes a window of a class with its own procedure: a widget showing its backing image.
QWidget* MakeWindowWidget(WindowRecord* record);
// The class cursor or background changed: the class's widgets follow.
void ClassLookChanged(const ClassEntry* cls);
// Erases the clip area of hdc with the window's class background (DefWindowProc's WM_ERASEBKGND).
bool EraseBackground(HWND hwnd, HDC hdc);

// A destroyed window leaves the other modules' tables.
void ForgetWindowInQueue(HWND hwnd);
void ForgetWindowFocus(HWND hwnd);

// Shows one of Qt's own dialogs application-modal and dispatches the program's messages until it
// closes, as the program's windows go on working behind a common dialog on Windows. False when
// the quit message came meanwhile (the dialog is rejected and the quit posted again).
bool RunQtDialog(QDialog* dialog);

// Key messages that the dialog manager (IsDialogMessage) needs from a native control's widget:
// the widget does not act on them itself, they are posted as WM_KEYDOWN to the control.
bool ControlWantsKey(HWND hwnd, UINT virtualKey);

}  // namespace platform::detail
