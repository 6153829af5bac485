// Ordinals 42, 47, 50, 61 and 109: closing a window and driving the standard controls.
#include "K8LIB200.h"
#include "platform/controls.h"
#include "platform/message_queue.h"
#include "window_checks.h"

using namespace platform;
using k8lib::IsWindowOfClass;

extern "C" {

K8LIB_API int16_t K8_CLOSEWINDOW(K8LIB_HANDLE window) {
  if (!IsWindowOfClass(window)) return 0;
  // Posted, not sent: the window is usually closed from one of its own commands, which must
  // finish before the window goes.
  return PostMessage(window, WM_CLOSE, 0, 0) ? 1 : 0;
}

K8LIB_API int16_t K8_SETBUTTONCHECK(K8LIB_HANDLE button, int16_t check) {
  if (!IsWindowOfClass(button, "BUTTON") || check < 0) return 0;
  SendMessage(button, BM_SETCHECK, static_cast<WPARAM>(check), 0);
  return 1;
}

K8LIB_API int16_t K8_SETEDITSELECTION(K8LIB_HANDLE edit, int16_t start, int16_t end) {
  if (!IsWindowOfClass(edit, "EDIT")) return 0;
  SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(start)), end);
  return 1;
}

K8LIB_API int16_t K8_CLEARLIST(K8LIB_HANDLE listBox) {
  if (IsWindowOfClass(listBox, "LISTBOX")) {
    SendMessage(listBox, LB_RESETCONTENT, 0, 0);
    return 1;
  }
  if (IsWindowOfClass(listBox, "COMBOBOX")) {
    SendMessage(listBox, CB_RESETCONTENT, 0, 0);
    return 1;
  }
  return 0;
}

K8LIB_API int16_t K8_RUNBUTTONCOMMAND(K8LIB_HANDLE button, int32_t /*reserved*/) {
  if (!IsWindowOfClass(button, "BUTTON")) return 0;
  HWND parent = GetParent(button);
  if (parent == 0) return 0;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
              MAKELPARAM(button, BN_CLICKED));
  return 1;
}

}  // extern "C"
