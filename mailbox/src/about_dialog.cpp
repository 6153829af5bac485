// DLGPROC_HELPABOUT (with the free system resources) and DLGPROC_CREDITDLG.
#include <string>

#include "dialogs.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;
using namespace mailbox;

// Returns 1 for messages it has dealt with and 0 to leave them to the dialog's default handling.
// The program's aboutDialog field holds the window from WM_INITDIALOG until WM_DESTROY.
BOOL DLGPROC_HELPABOUT(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      TheProgram().aboutDialog = hwnd;
      SetHelpTopic(hwnd, kHelpFile, "");
      // The three percentages are read once, when the box opens, and are not refreshed while it is
      // up.
      SetDlgItemText(hwnd, kAbSystemResources,
                     std::to_string(GetFreeSystemResources(GFSR_SYSTEMRESOURCES)) + "%");
      SetDlgItemText(hwnd, kAbGdiResources,
                     std::to_string(GetFreeSystemResources(GFSR_GDIRESOURCES)) + "%");
      SetDlgItemText(hwnd, kAbUserResources,
                     std::to_string(GetFreeSystemResources(GFSR_USERRESOURCES)) + "%");
      return 1;
    case WM_COMMAND:
      if (CommandCode(lParam) != BN_CLICKED) return 0;
      if (CommandId(wParam) == IDOK || CommandId(wParam) == IDCANCEL) EndDialog(hwnd, 0);
      // The credits box gets this dialog as its parent, and the about box is not ended by the
      // command.
      if (CommandId(wParam) == kAbCredits) RunCreditsBox(hwnd);
      return 1;
    case WM_CLOSE:
      EndDialog(hwnd, 0);
      return 1;
    case WM_DESTROY:
      // Cleared only if the field still names this window, so the handle of another about box is
      // kept.
      if (TheProgram().aboutDialog == hwnd) TheProgram().aboutDialog = 0;
      return 1;
    default:
      return 0;
  }
}

// Follows the about box's pattern with its own field, creditsDialog. Unlike there, WM_COMMAND
// returns 1 even for notifications other than a click.
BOOL DLGPROC_CREDITDLG(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      TheProgram().creditsDialog = hwnd;
      SetHelpTopic(hwnd, kHelpFile, "");
      return 1;
    case WM_COMMAND:
      if (CommandCode(lParam) == BN_CLICKED &&
          (CommandId(wParam) == IDOK || CommandId(wParam) == IDCANCEL)) {
        EndDialog(hwnd, 0);
      }
      return 1;
    case WM_CLOSE:
      EndDialog(hwnd, 0);
      return 1;
    case WM_DESTROY:
      if (TheProgram().creditsDialog == hwnd) TheProgram().creditsDialog = 0;
      return 1;
    default:
      return 0;
  }
}
