// The state the dialog manager keeps per dialog.
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "platform/msgbox.h"

namespace platform::detail {

struct DialogState {
  DLGPROC proc = nullptr;
  intptr_t result = 0;
  bool ended = false;
  bool adopted = false;  // the dialog window took ownership (WM_NCCREATE)
  HFONT font = 0;        // made from the template; deleted with the dialog
  SIZE base{1, 1};       // dialog base units of the font
  int defaultId = IDOK;
};

DialogState* DialogStateOf(HWND hwnd);
// The window class of dialogs without a class of their own.
constexpr const char* kDialogClass = "#32770";

}  // namespace platform::detail
