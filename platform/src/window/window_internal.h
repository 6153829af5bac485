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
#include "window/window_record.h"

class QDialog;

namespace platform::detail {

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
// The Qt part of a window record, made on first use.
struct WindowQtState {
  QRegion update;                   // client coordinates
  QPointer<QWidget> widget;         // set while realized
  std::unique_ptr<QImage> surface;  // backing image of the client area, made on first drawing
};
WindowQtState& QtState(const WindowRecord* record);

// True when a Qt Widgets application exists: windows are then realized as widgets.
bool GuiAvailable();
// Makes sure a QGuiApplication exists for drawing and fonts (an offscreen one in a program
// without a Qt application); false when that is impossible (a plain QCoreApplication runs).
bool EnsureGuiForDrawing();

// Registers the standard control and dialog classes (the core asks for it on first use).
void RegisterStandardClasses();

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
// Where the client area lies inside the window's widget.
QPoint ClientOffset(const WindowRecord* record);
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
