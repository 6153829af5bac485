// The busy window of the sessions' own notify windows: the "TIMER WAIT" dialog, its animation
// and percentage, and the cursor it saves. Its state is engine-wide: there is one busy window at
// a time whatever session began the wait.
#include "bindings/busy_window.h"

#include <string>

#include "frame/notify.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message_queue.h"

namespace k8::bindings {
namespace {

using namespace platform;

// Shows a small modeless dialog while a wait lasts, driven by the notifications that reach
// BusyNotification. A begin message stores the text and cursor and creates the dialog, whose
// procedure starts a one-second timer. Keep-alive calls then pump that dialog's queued messages,
// so the animation advances as the waiting code calls in. An end message destroys the dialog and
// puts the cursor back. The handlers share one BusyState, and InstallBusyWindow has to run first
// because it registers the template that CreateDialog asks for by name.
constexpr UINT kAnimationTimer = 1;
constexpr UINT kAnimationInterval = 1000;
constexpr int kFrameCount = 6;
constexpr char kDefaultText[] = "The database is busy.";
constexpr char kMaskName[] = "PC_TIMER_MASK";

struct BusyState {
  HWND busyWindow = 0;
  // Set in WM_INITDIALOG and cleared in WM_DESTROY; KeepAlive does nothing while it is 0.
  HWND timerWindow = 0;
  UINT timerInterval = 0;
  std::string text;
  HCURSOR savedCursor = 0;
  int frame = 0;
  int16_t progress = -1;  // tenths of a percent; -1 for none
};

BusyState& Busy() {
  static BusyState state;
  return state;
}

DialogTemplate TimerWaitTemplate() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME | DS_SETFONT;
  t.x = 10;
  t.y = 35;
  t.cx = 164;
  t.cy = 83;
  t.fontFace = "Helv";
  t.pointSize = 8;
  t.items = {
      {"STATIC", "Please Wait", -1, SS_CENTER, 54, 11, 56, 9},
      {"STATIC", "", -1, SS_BLACKFRAME, 50, 7, 64, 17},
      {"STATIC", "", -1, SS_BLACKFRAME, 60, 31, 98, 46},
      {"STATIC", "", kBusyTextId, SS_LEFT, 63, 34, 92, 40},
      {"STATIC", "", kBusyAnimationId, SS_LEFT, 6, 29, 48, 48},
      {"STATIC", "", kBusyPercentId, SS_CENTER, 127, 11, 23, 13},
  };
  return t;
}

std::string FrameName(int frame) { return "PC_" + std::to_string(frame); }

void DrawFrame(HWND dialog, int frame) {
  DrawTransparentBitmap(GetDlgItem(dialog, kBusyAnimationId), FrameName(frame).c_str(), kMaskName,
                        0, 0, -1, -1, RGB(0, 0, 0));
}

void CentreOnScreen(HWND dialog) {
  RECT r;
  GetWindowRect(dialog, &r);
  const int left = (GetSystemMetrics(SM_CXSCREEN) - r.Width()) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - r.Height()) / 2;
  MoveWindow(dialog, left, top, r.Width(), r.Height(), false);
}

BOOL BusyDialogProc(HWND dialog, UINT msg, WPARAM, LPARAM) {
  BusyState& busy = Busy();
  switch (msg) {
    case WM_INITDIALOG:
      CentreOnScreen(dialog);
      SetDlgItemText(dialog, kBusyTextId, busy.text);
      SetTimer(dialog, kAnimationTimer, kAnimationInterval, nullptr);
      busy.timerWindow = dialog;
      busy.timerInterval = kAnimationInterval;
      busy.frame = 0;
      return 1;
    case WM_PAINT:
      DrawFrame(dialog, 1);
      return 0;
    case WM_TIMER:
      // Cycles through 1 to 6, the numbers FrameName turns into resource names: 0 % 6 + 1 is 1,
      // and after frame 6 the sum 6 % 6 + 1 is 1 again.
      busy.frame = busy.frame % kFrameCount + 1;
      DrawFrame(dialog, busy.frame);
      if (busy.progress >= 0) {
        // Integer division drops the tenths: a progress of 456 shows as "45%".
        SetDlgItemText(dialog, kBusyPercentId, std::to_string(busy.progress / 10) + "%");
      }
      return 1;
    case WM_DESTROY:
      KillTimer(busy.timerWindow, kAnimationTimer);
      busy.timerWindow = 0;
      busy.timerInterval = 0;
      return 0;
    default:
      return 0;
  }
}

void SetBusyText(const char* text) {
  BusyState& busy = Busy();
  if (busy.busyWindow == 0) return;
  busy.text = text ? text : "";
  SetDlgItemText(busy.busyWindow, kBusyTextId, busy.text);
  // Sent directly to the dialog procedure, so the picture is drawn before this returns instead of
  // waiting for a queued paint.
  SendMessage(busy.busyWindow, WM_PAINT, 0, 0);
}

void ShowBusyWindow(const char* text) {
  BusyState& busy = Busy();
  if (busy.busyWindow != 0) {
    SetBusyText(text);
    return;
  }
  // A program without windows a user sees (a command-line tool) gets no busy window, and no
  // window layer is started for one.
  if (!IsGuiApplication()) return;
  // Stored before CreateDialog, because WM_INITDIALOG runs inside that call and copies this text
  // into the dialog.
  busy.text = text;
  busy.savedCursor = SetCursor(LoadCursor(0, IDC_WAIT));
  ShowCursor(true);
  busy.progress = -1;
  busy.busyWindow = CreateDialog(0, kBusyTemplateName, 0, BusyDialogProc);
  if (busy.busyWindow == 0) {
    // No window to close later: the cursor goes back at once.
    ShowCursor(false);
    SetCursor(busy.savedCursor);
    return;
  }
  ShowWindow(busy.busyWindow, SW_SHOWNORMAL);
  UpdateWindow(busy.busyWindow);
}

// Handles at most one waiting message of the dialog per call. The counter is stored before the
// dispatch so that a WM_TIMER handled here already shows it; with no message waiting, the counter
// is dropped.
void KeepAlive(int16_t counter) {
  BusyState& busy = Busy();
  if (busy.timerWindow == 0) return;
  MSG msg;
  if (!PeekMessage(&msg, busy.timerWindow, 0, 0, PM_REMOVE)) return;
  busy.progress = counter;
  TranslateMessage(&msg);
  DispatchMessage(&msg);
}

void CloseBusyWindow() {
  BusyState& busy = Busy();
  if (busy.busyWindow == 0) return;
  // WM_DESTROY runs inside this call and stops the timer through timerWindow. A single end message
  // closes the window however many begin messages came before it.
  DestroyWindow(busy.busyWindow);
  ShowCursor(false);
  SetCursor(busy.savedCursor);
  busy.busyWindow = 0;
}

}  // namespace

// What lParam holds depends on the message: a text pointer for begin and progress, a signed 16-bit
// counter for keep-alive. The cast to a pointer is harmless for the counter, as that branch does
// not read through it.
LRESULT BusyNotification(HWND, UINT msg, WPARAM, LPARAM lParam) {
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (msg) {
    case kNotifyBeginWait:
      ShowBusyWindow(text ? text : kDefaultText);
      break;
    case kNotifyKeepAlive:
      KeepAlive(static_cast<int16_t>(lParam & 0xFFFF));
      break;
    case kNotifyProgress:
      SetBusyText(text);
      break;
    case kNotifyEndWait:
      CloseBusyWindow();
      break;
    default:
      break;
  }
  return 0;
}

void InstallBusyWindow() {
  RegisterDialogTemplate(kBusyTemplateName, TimerWaitTemplate());
  SetBusyWindowHandler(BusyNotification);
}

}  // namespace k8::bindings
