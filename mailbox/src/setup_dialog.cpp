// DLGPROC_SETUPINFO ("Specify Your Internet Software"): the program of each Internet type,
// chosen through the open-file dialog, and the favourite place count.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs.h"
#include "main_window.h"
#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "program.h"
#include "resource_ids.h"
#include "settings.h"

using namespace platform;

namespace mailbox {
namespace {

// Ties a radio button to its Internet type code, which also serves as index into programPaths and
// programTitles.
struct SetupRadio {
  int id;
  int type;
};
// Both OnCommand and FindProgram walk this table, so a radio missing here would neither show its
// path nor receive a chosen program.
constexpr SetupRadio kSetupRadios[] = {
    {kSuMailRadio, kEMail}, {kSuWebRadio, kWorldWideWeb}, {kSuGopherRadio, kGopher},
    {kSuFtpRadio, kFtp},    {kSuNewsRadio, kNewsGroups},
};

// Set by OnInit and replaced by OnTypeChosen. FindProgram passes a pointer into it to the
// open-file dialog, so it must stay unchanged while that dialog is up.
std::string g_fileDialogTitle;

// True for an empty text as well, so callers check the length themselves. The cast is needed
// because isdigit is undefined for negative char values.
bool AllDigits(const std::string& text) {
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Every character must be a decimal digit; a text that is not is reported and the field emptied.
bool CheckCount(HWND dialog, const std::string& text) {
  if (AllDigits(text)) return true;
  char message[256];
  std::snprintf(message, sizeof message,
                "%s is not an integer!  You must input a whole number less than 1,000.",
                text.c_str());
  SetDlgItemText(dialog, kSuCountField, "");
  MessageBox(GetFocus(), message, "Not A Number", MB_OK | MB_ICONINFORMATION);
  return false;
}

// Find stays disabled until a radio is chosen, because the program found is stored under the
// checked type. OK waits for a path in the field.
void OnInit(HWND dialog) {
  Program& p = TheProgram();
  p.setupDialog = dialog;
  EnableWindow(GetDlgItem(dialog, kSuFind), false);
  EnableWindow(GetDlgItem(dialog, IDOK), false);
  g_fileDialogTitle = "Select Internet Software";
  p.favoriteCount = ReadFavoriteCount();
  if (p.favoriteCount.empty()) p.favoriteCount = "10";
  CheckCount(dialog, p.favoriteCount);
  SetDlgItemText(dialog, kSuCountField, p.favoriteCount);
}

// A non-empty path needs no step for OK here: setting the text raises EN_CHANGE, and OnCommand
// then enables the button.
void OnTypeChosen(HWND dialog, int type) {
  SetDlgItemText(dialog, kSuPathField, TheProgram().programPaths[type]);
  if (GetWindowTextLength(GetDlgItem(dialog, kSuPathField)) == 0) {
    EnableWindow(GetDlgItem(dialog, IDOK), false);
  }
  EnableWindow(GetDlgItem(dialog, kSuFind), true);
  g_fileDialogTitle = TypeOf(type).fileDialogTitle;
}

// Runs when the count field loses the focus and judges mainly by length. "250" is stored and
// written; "1000" has four characters and is refused; "5" or an empty field becomes "10", which is
// then stored like a typed value.
void EnterCount(HWND dialog) {
  Program& p = TheProgram();
  std::string text = GetDlgItemText(dialog, kSuCountField);
  // Nine characters are still over the limit of three, so the cut never turns a refused text into
  // an accepted one.
  if (text.size() > 9) text.resize(9);
  CheckCount(dialog, text);
  HWND field = GetDlgItem(dialog, kSuCountField);
  if (text.size() >= 4) {
    SetDlgItemText(dialog, kSuCountField, "");
    MessageBox(GetFocus(), "A number less than 1,000 is required!", "Number Too High",
               MB_OK | MB_ICONINFORMATION);
    SetFocus(field);
  }
  if (text.size() <= 1) {
    text = "10";
    SetDlgItemText(dialog, kSuCountField, text);
    MessageBox(GetFocus(), "Can't be less than 10, so default of 10 is being used.",
               "Need A Number", MB_OK | MB_ICONINFORMATION);
    SetFocus(field);
  }
  // Refused texts are still in the variable at this point, so length and digits are tested again:
  // "12a" has the right length but is not saved.
  if ((text.size() == 2 || text.size() == 3) && AllDigits(text)) {
    p.favoriteCount = text;
    WriteSetting("Favorite", "Count", text);
  }
}

// Stores the chosen program under the checked radio's type, in memory and in the settings file,
// and enables that type's button in the main window. If the user cancels, the stored paths and
// titles stay as they are.
void FindProgram(HWND dialog) {
  Program& p = TheProgram();
  // The filter pairs with "+" for the zero separators; a second pair lets host programs, which
  // have no ".exe" ending, be chosen as well.
  char filter[64] = {};
  // The text takes 52 of the 64 zeroed bytes. Its last "+" becomes a zero followed by more zeros,
  // and that double zero ends the filter list. A label or pattern must not contain "+" itself.
  std::snprintf(filter, sizeof filter, "%s", "Program Files (*.exe)+*.exe;*.com+All Files (*.*)+*+");
  for (char& c : filter) {
    if (c == '+') c = '\0';
  }
  char file[256] = "";
  char title[63] = "";
  OPENFILENAME request;
  request.hwndOwner = p.mainWindow;
  request.lpstrFilter = filter;
  request.nFilterIndex = 1;
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrFileTitle = title;
  request.nMaxFileTitle = sizeof title;
  request.lpstrInitialDir = nullptr;
  request.lpstrTitle = g_fileDialogTitle.c_str();
  request.lpstrDefExt = nullptr;
  request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  bool chosen = GetOpenFileName(&request);
  for (const SetupRadio& radio : kSetupRadios) {
    if (!chosen || !IsDlgButtonChecked(dialog, radio.id)) continue;
    const char* key = TypeOf(radio.type).settingsKey;
    p.programPaths[radio.type] = file;
    WriteSetting("Applications", key, file);
    p.programTitles[radio.type] = title;
    WriteSetting("Titles", key, title);
    EnableWindow(GetDlgItem(p.mainWindow, TypeButtonId(radio.type)), true);
  }
  SetDlgItemText(dialog, kSuPathField, chosen ? file : "");
}

// The two edit fields come first because their notifications are not clicks and the BN_CLICKED
// test would drop them. OK and Cancel both merely close the dialog: paths and count were written
// when they changed, so Cancel takes nothing back.
void OnCommand(HWND dialog, int id, UINT code) {
  if (id == kSuPathField) {
    if (code == EN_CHANGE) {
      EnableWindow(GetDlgItem(dialog, IDOK),
                   GetWindowTextLength(GetDlgItem(dialog, kSuPathField)) > 0);
    }
    return;
  }
  if (id == kSuCountField) {
    if (code == EN_KILLFOCUS) EnterCount(dialog);
    return;
  }
  if (code != BN_CLICKED) return;
  for (const SetupRadio& radio : kSetupRadios) {
    if (id == radio.id) OnTypeChosen(dialog, radio.type);
  }
  if (id == kSuFind) FindProgram(dialog);
  if (id == IDOK || id == IDCANCEL) EndDialog(dialog, 0);
}

}  // namespace
}  // namespace mailbox

using namespace mailbox;

// Answers 1 for messages it handles and 0 to leave the rest to default handling. The handle in the
// program state is cleared on WM_DESTROY only if it is still this dialog's own.
BOOL DLGPROC_SETUPINFO(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInit(hwnd);
      SetHelpTopic(hwnd, kHelpFile, kSetupTopic);
      return 1;
    case WM_COMMAND:
      OnCommand(hwnd, static_cast<int>(CommandId(wParam)), CommandCode(lParam));
      return 1;
    case WM_CLOSE:
      EndDialog(hwnd, 0);
      return 1;
    case WM_DESTROY:
      if (TheProgram().setupDialog == hwnd) TheProgram().setupDialog = 0;
      return 1;
    default:
      return 0;
  }
}
