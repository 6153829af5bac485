// How the layer's core and its Qt window layer (a library of its own) meet. The core keeps the
// handle registry, the window records and the class table; the Qt layer realizes windows as
// widgets and implements drawing, controls, dialogs, the message queue, printing and the shell
// dialogs. The core loads it when a program first needs one of those: a call forwarded through
// this table, or a standard control class. The Qt layer attaches its table when it is loaded
// (also when a program links it directly).
#pragma once
#include <string>

#include "platform/app.h"
#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "platform/printing.h"
#include "platform/scroll_bars.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "window/window_record.h"

namespace platform::detail {

struct QtHalf {
  // What the core asks of the layer about its own records.
  bool (*GuiAvailable)();
  void (*RegisterStandardClasses)();
  void (*RealizeWindow)(WindowRecord* record);        // a widget for a new window
  void (*WindowTextChanged)(WindowRecord* record);    // the title of its widget follows
  void (*ClassLookChanged)(const ClassEntry* cls);    // cursor or background of a class
  void (*ReleaseWindowState)(WindowRecord* record);   // the record's widget and image go
  void (*WindowDestroyed)(HWND hwnd);                 // queue, timers and focus forget it
  void (*DeleteDiscardedWidgets)();                   // when no Qt handler runs
  int (*MenuBarHeight)(const WindowRecord* record);
  bool (*EraseBackground)(HWND hwnd, HDC hdc);
  int (*ShowMessageBox)(const MessageBoxCall& call);  // the GUI form of MessageBox
  void (*Beep)();
  void (*AddResources)(const unsigned char* rccData);  // a module's pictures
  // The forwarded public calls.
#define K8_QT_CALL(field, result, name, parameters, arguments) result(*field) parameters;
#include "qt_half_calls.h"
#undef K8_QT_CALL
};

// Called by the Qt layer as it is loaded.
K8_PLATFORM_API void AttachQtHalf(const QtHalf* half);
// The Qt layer when it is loaded, else nullptr (nothing is loaded).
const QtHalf* LoadedQtHalf();
// The Qt layer, loaded now if need be. A program that cannot load it cannot go on (it asked for
// a window service): the reason goes to stderr and the program ends.
const QtHalf& QtHalfNow();

}  // namespace platform::detail
