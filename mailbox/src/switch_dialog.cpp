// DLGPROC_SWITCHTASKDLG ("Switch To Internet Program"): starts the program configured for the
// chosen Internet type.
#include <cstdio>
#include <string>

#include "companion.h"
#include "dialogs.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "program.h"
#include "resource_ids.h"

using namespace platform;

namespace mailbox {
namespace {

// Ties a radio button's control id to the type that indexes Program::programPaths, so the id order
// and the type order need not agree.
struct SwitchRadio {
  int id;
  int type;
};
// In the order the dialog offers the types.
constexpr SwitchRadio kSwitchRadios[] = {
    {kSwWebRadio, kWorldWideWeb}, {kSwMailRadio, kEMail}, {kSwNewsRadio, kNewsGroups},
    {kSwFtpRadio, kFtp},          {kSwGopherRadio, kGopher},
};

// Relies on the path texts having consecutive ids in the same order as the radio buttons: the
// button at kSwWebRadio + 2 shows its path in kSwFirstPathText + 2. Renumbering one group means
// renumbering the other.
int PathTextOf(int radioId) { return kSwFirstPathText + (radioId - kSwWebRadio); }

// Starts with everything disabled, then enables only the types that have a program path. With no
// paths configured, only Help and Cancel remain useful.
void OnInit(HWND dialog) {
  Program& p = TheProgram();
  p.switchDialog = dialog;
  EnableWindow(GetDlgItem(dialog, kSwSwitch), false);
  for (const SwitchRadio& radio : kSwitchRadios) {
    EnableWindow(GetDlgItem(dialog, radio.id), false);
  }
  for (const SwitchRadio& radio : kSwitchRadios) {
    const std::string& path = p.programPaths[radio.type];
    if (path.empty()) continue;
    EnableWindow(GetDlgItem(dialog, radio.id), true);
    SetDlgItemText(dialog, PathTextOf(radio.id), path);
  }
}

// Switch stays disabled until a type with a program is checked, so it never offers a path that
// was not chosen.
void OnTypeChecked(HWND dialog) {
  for (const SwitchRadio& radio : kSwitchRadios) {
    if (IsDlgButtonChecked(dialog, radio.id)) EnableWindow(GetDlgItem(dialog, kSwSwitch), true);
  }
}

// Looks up the path of the checked type, asks for confirmation and starts the program. Every early
// return leaves the dialog open, so the user can choose again or cancel.
void StartProgram(HWND dialog) {
  Program& p = TheProgram();
  std::string path;
  for (int id = kSwWebRadio; id <= kSwNewsRadio && path.empty(); ++id) {
    if (!IsDlgButtonChecked(dialog, id)) continue;
    for (const SwitchRadio& radio : kSwitchRadios) {
      if (radio.id == id) path = p.programPaths[radio.type];
    }
  }
  if (path.empty()) return;
  char question[512];
  std::snprintf(question, sizeof question, "Want to activate %s now?", path.c_str());
  if (MessageBox(GetFocus(), question, "Confirm Application Startup",
                 MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  // The path is one program name, started directly (no shell, no arguments); quotes keep a path
  // with blanks together.
  UINT started = path.find('"') == std::string::npos
                     ? WinExec("\"" + path + "\"", SW_SHOWNORMAL)
                     : 0;
  // WinExec reports success with a value above 32. A path containing a quote was given 0 without
  // being started, so it ends in the same error message.
  if (started <= 32) {
    char message[512];
    std::snprintf(message, sizeof message, "Cannot start %s ", path.c_str());
    MessageBox(GetFocus(), message, "Application Error", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Recorded only after a successful start. The dialog result is 0 for a start and a cancel alike,
  // so it cannot tell them apart.
  p.lastStartedProgram = started;
  EndDialog(dialog, 0);
}

void OnCommand(HWND dialog, int id, UINT code) {
  if (code != BN_CLICKED) return;
  switch (id) {
    case kSwSwitch: StartProgram(dialog); break;
    case kSwHelp: companion::ShowHelp(kHelpFile, kStartingTopic); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    default:
      if (id >= kSwWebRadio && id <= kSwNewsRadio) OnTypeChecked(dialog);
      break;
  }
}

}  // namespace
}  // namespace mailbox

using namespace mailbox;

BOOL DLGPROC_SWITCHTASKDLG(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInit(hwnd);
      SetHelpTopic(hwnd, kHelpFile, kStartingTopic);
      return 1;
    case WM_COMMAND:
      OnCommand(hwnd, static_cast<int>(CommandId(wParam)), CommandCode(lParam));
      return 1;
    case WM_CLOSE:
      EndDialog(hwnd, 0);
      return 1;
    case WM_DESTROY:
      // The comparison keeps a handle that another instance of the dialog has stored since.
      if (TheProgram().switchDialog == hwnd) TheProgram().switchDialog = 0;
      return 1;
    default:
      return 0;
  }
}
