// Reaching a dialog's controls by id.
#include <cstdlib>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "window/window_internal.h"

namespace platform {

// The id is cut to 16 bits before the comparison, so -1 looks for a control with id 65535. Only
// direct children are searched, and the first in the child list wins when ids repeat. An unknown
// dialog and a missing control both give 0.
HWND GetDlgItem(HWND dialog, int id) {
  detail::WindowRecord* record = detail::FindWindowRecord(dialog);
  if (!record) return 0;
  for (HWND child : record->children) {
    if (GetDlgCtrlID(child) == static_cast<uint16_t>(id)) return child;
  }
  return 0;
}

bool SetDlgItemText(HWND dialog, int id, const std::string& text) {
  HWND item = GetDlgItem(dialog, id);
  return item && SetWindowText(item, text);
}

std::string GetDlgItemText(HWND dialog, int id) { return GetWindowText(GetDlgItem(dialog, id)); }

int GetDlgItemText(HWND dialog, int id, char* buffer, int maxCount) {
  return GetWindowText(GetDlgItem(dialog, id), buffer, maxCount);
}

// With isSigned false the same bits are written as an unsigned number, so -1 becomes "4294967295".
bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned) {
  std::string text =
      isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value));
  return SetDlgItemText(dialog, id, text);
}

// A return of 0 can be a real zero or a failure; translated tells them apart and may be null.
int GetDlgItemInt(HWND dialog, int id, bool* translated, bool isSigned) {
  std::string text = GetDlgItemText(dialog, id);
  size_t start = text.find_first_not_of(' ');
  bool ok = start != std::string::npos;
  char* end = nullptr;
  long value = ok ? std::strtol(text.c_str() + start, &end, 10) : 0;
  // At least one digit must have been read, and nothing but spaces may follow it: " 42 " gives 42,
  // while "42x", "abc" and an empty text fail.
  ok = ok && end != text.c_str() + start && text.find_first_not_of(' ', end - text.c_str()) ==
                                                std::string::npos;
  if (ok && !isSigned && value < 0) ok = false;
  if (translated) *translated = ok;
  return ok ? static_cast<int>(value) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, msg, wParam, lParam) : 0;
}

bool CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return false;
  SendMessage(item, BM_SETCHECK, check, 0);
  return true;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

// Ids in the range that have no control are skipped. The others are cleared even when check
// matches none of them, and the result is then false.
bool CheckRadioButton(HWND dialog, int first, int last, int check) {
  bool found = false;
  for (int id = first; id <= last; ++id) {
    if (HWND item = GetDlgItem(dialog, id)) {
      SendMessage(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
      found = found || id == check;
    }
  }
  return found;
}

}  // namespace platform
