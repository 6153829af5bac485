// The program's modal dialogs, each run from its template through its exported procedure.
#pragma once
#include "platform/dialog.h"
#include "platform/window.h"

// Expands to the head of a definition as well as of a declaration. The C linkage and default
// visibility keep the plain name exported, so use it outside any namespace.
#define MAILBOX_DLGPROC(name)                                                                   \
  extern "C" __attribute__((visibility("default"))) platform::BOOL name(                        \
      platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam, platform::LPARAM lParam)
MAILBOX_DLGPROC(DLGPROC_LISTEDIT);
MAILBOX_DLGPROC(DLGPROC_ADDNEWTYPES);
MAILBOX_DLGPROC(DLGPROC_SETUPINFO);
MAILBOX_DLGPROC(DLGPROC_SWITCHTASKDLG);
MAILBOX_DLGPROC(DLGPROC_HELPABOUT);
MAILBOX_DLGPROC(DLGPROC_CREDITDLG);

namespace mailbox {

// Runs a dialog template modally with its procedure; answers the dialog's result.
intptr_t RunDialog(const char* templateName, platform::HWND owner, platform::DLGPROC proc);

// Each wrapper ties a template name to its own procedure, so a caller cannot mix them up.
inline intptr_t RunListEditDialog(platform::HWND owner) {
  return RunDialog("LISTEDIT", owner, DLGPROC_LISTEDIT);
}
// Needs the LISTEDIT dialog to be open underneath: the procedure writes to the types table which
// that dialog opens and adds to its user type list.
inline intptr_t RunAddTypesDialog(platform::HWND owner) {
  return RunDialog("ADDNEWTYPES", owner, DLGPROC_ADDNEWTYPES);
}
inline intptr_t RunSetupDialog(platform::HWND owner) {
  return RunDialog("SETUPINFO", owner, DLGPROC_SETUPINFO);
}
inline intptr_t RunSwitchDialog(platform::HWND owner) {
  return RunDialog("SWITCHTASKDLG", owner, DLGPROC_SWITCHTASKDLG);
}
inline intptr_t RunAboutBox(platform::HWND owner) {
  return RunDialog("HELPABOUT", owner, DLGPROC_HELPABOUT);
}
inline intptr_t RunCreditsBox(platform::HWND owner) {
  return RunDialog("CREDITDLG", owner, DLGPROC_CREDITDLG);
}

}  // namespace mailbox
