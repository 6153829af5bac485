// Dialogs from templates: C++ data in dialog units with the template's font.
//
// Dialog units convert to pixels from the template font as on Windows: x * (average width of the
// letters A-Z and a-z) / 4 and y * (character cell height) / 8. A dialog's position is relative to
// its owner's client area (the screen without owner); its size is the size of its client area.
// DialogBox runs a nested message loop until EndDialog; CreateDialog makes a modeless dialog that
// the program feeds through IsDialogMessage. The dialog manager's keys: Tab and Shift+Tab move
// between WS_TABSTOP controls, the arrows within a WS_GROUP run (checking automatic radio
// buttons), Enter presses the focused push button or else the default one, Esc sends IDCANCEL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/message_queue.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr uint32_t DS_ABSALIGN = 0x01;
constexpr uint32_t DS_SYSMODAL = 0x02;
constexpr uint32_t DS_SETFONT = 0x40;
constexpr uint32_t DS_MODALFRAME = 0x80;
constexpr uint32_t DS_CENTER = 0x0800;

struct DialogItemTemplate {
  std::string className;  // "BUTTON", "EDIT", "LISTBOX", ... or a registered class
  std::string text;
  int id = -1;
  uint32_t style = 0;  // WS_CHILD is implied, and WS_VISIBLE unless visible is false
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  bool visible = true;
};

struct DialogTemplate {
  uint32_t style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::string caption;
  std::string fontFace = "System";  // the face and size given with DS_SETFONT
  int pointSize = 10;
  std::vector<DialogItemTemplate> items;
};

// Registers a template under its resource name (compared without case); a later one replaces it.
K8_PLATFORM_API void RegisterDialogTemplate(const std::string& name,
                                            const DialogTemplate& dialog);
K8_PLATFORM_API const DialogTemplate* FindDialogTemplate(const std::string& name);

// Modal: answers the EndDialog result, or -1 when the dialog could not be made.
K8_PLATFORM_API intptr_t DialogBox(HINSTANCE instance, const std::string& templateName,
                                   HWND owner, DLGPROC proc);
K8_PLATFORM_API intptr_t DialogBoxParam(HINSTANCE instance, const std::string& templateName,
                                        HWND owner, DLGPROC proc, LPARAM param);
K8_PLATFORM_API intptr_t DialogBoxIndirectParam(HINSTANCE instance,
                                                const DialogTemplate& dialog, HWND owner,
                                                DLGPROC proc, LPARAM param);
// Modeless: shown when the template has WS_VISIBLE; 0 on failure.
K8_PLATFORM_API HWND CreateDialog(HINSTANCE instance, const std::string& templateName,
                                  HWND owner, DLGPROC proc);
K8_PLATFORM_API HWND CreateDialogParam(HINSTANCE instance, const std::string& templateName,
                                       HWND owner, DLGPROC proc, LPARAM param);
K8_PLATFORM_API HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dialog,
                                               HWND owner, DLGPROC proc, LPARAM param);
// Ends a modal dialog's loop with result (the dialog is hidden, then destroyed by DialogBox); a
// modeless dialog is hidden and stays until DestroyWindow.
K8_PLATFORM_API bool EndDialog(HWND dialog, intptr_t result);
// Handles msg for the dialog when it is meant for the dialog or one of its controls (the keys
// above; everything else is translated and dispatched). False for other messages.
K8_PLATFORM_API bool IsDialogMessage(HWND dialog, MSG* msg);
K8_PLATFORM_API LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// DM_GETDEFID answers MAKELONG(id, DC_HASDEFID).
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr uint16_t DC_HASDEFID = 0x534B;

K8_PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
K8_PLATFORM_API bool SetDlgItemText(HWND dialog, int id, const std::string& text);
K8_PLATFORM_API std::string GetDlgItemText(HWND dialog, int id);
// Windows form: at most maxCount - 1 characters and a zero; answers the count.
K8_PLATFORM_API int GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount);
K8_PLATFORM_API bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned);
// translated: false when the text is not a number.
K8_PLATFORM_API int GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned);
K8_PLATFORM_API LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam,
                                           LPARAM lParam);
K8_PLATFORM_API bool CheckDlgButton(HWND dialog, int id, UINT check);
K8_PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks the radio button check and unchecks the others with ids first to last.
K8_PLATFORM_API bool CheckRadioButton(HWND dialog, int first, int last, int check);
K8_PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, bool previous);
K8_PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, bool previous);
// Dialog units of the dialog's font to pixels.
K8_PLATFORM_API bool MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: width in the low word, height in the high word.
K8_PLATFORM_API int32_t GetDialogBaseUnits();

}  // namespace platform
