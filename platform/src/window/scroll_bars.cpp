// The scroll bars of windows (WS_HSCROLL, WS_VSCROLL); SB_CTL goes to the SCROLLBAR control.
#include "platform/scroll_bars.h"

#include <algorithm>

#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Keeps the range and position of a window's own scroll bars in its record and forwards SB_CTL to
// the control as messages or a show or hide call. Setters change the record first and then let
// SyncWindowScrollBars bring the visible bars in line. Changes that can show or hide a bar go
// through BarsChanged, which needs the client rect from before the change, so callers read it
// first. Any bar value other than SB_HORZ and SB_VERT gives null here.
WindowScrollBar* BarOf(WindowRecord* record, int bar) {
  if (bar == SB_HORZ) return &record->hscroll;
  if (bar == SB_VERT) return &record->vscroll;
  return nullptr;
}

// A bar that appears or goes away changes the client area: the window hears of it.
void BarsChanged(WindowRecord* record, const RECT& clientBefore) {
  HWND hwnd = record->handle;
  // Only the two scroll bits are rewritten, so the style agrees with the bars.
  record->style = (record->style & ~(WS_HSCROLL | WS_VSCROLL)) |
                  (record->hscroll.Shown() ? WS_HSCROLL : 0) |
                  (record->vscroll.Shown() ? WS_VSCROLL : 0);
  SyncWindowScrollBars(record);
  RECT after = ClientRectOf(record);
  if (after == clientBefore) return;
  // Comes before WM_SIZE, so the image and update region already fit the new size when the
  // window's handler runs.
  ClientSizeChanged(record, clientBefore);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.right, after.bottom));
}

}  // namespace
}  // namespace detail

int SetScrollPos(HWND hwnd, int bar, int pos, bool) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, pos, 0));
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  detail::WindowScrollBar* state = record ? detail::BarOf(record, bar) : nullptr;
  if (!state) return 0;
  int old = state->pos;
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires. With 0 to 100, a position of 150 becomes 100.
  state->pos = std::clamp(pos, state->min, std::max(state->min, state->max));
  detail::SyncWindowScrollBars(record);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  detail::WindowScrollBar* state = record ? detail::BarOf(record, bar) : nullptr;
  return state ? state->pos : 0;
}

bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool) {
  if (bar == SB_CTL) {
    SendMessage(hwnd, SBM_SETRANGE, static_cast<WPARAM>(min), max);
    return IsWindow(hwnd);
  }
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  detail::WindowScrollBar* state = record ? detail::BarOf(record, bar) : nullptr;
  if (!state) return false;
  RECT before = detail::ClientRectOf(record);
  state->min = min;
  // A maximum below the minimum is raised to it: 10 and 5 give the range 10 to 10.
  state->max = std::max(min, max);
  // A smaller range pulls the position in: 80 becomes 50 when the range is now 0 to 50.
  state->pos = std::clamp(state->pos, state->min, state->max);
  detail::BarsChanged(record, before);
  return true;
}

bool GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
  if (bar == SB_CTL) {
    // The pointers themselves travel as message parameters for the control to fill.
    SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
    return IsWindow(hwnd);
  }
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  detail::WindowScrollBar* state = record ? detail::BarOf(record, bar) : nullptr;
  if (!state) return false;
  if (min) *min = state->min;
  if (max) *max = state->max;
  return true;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show) {
  detail::WindowRecord* record = detail::FindWindowRecord(hwnd);
  if (!record) return false;
  if (bar == SB_CTL) {
    // For SB_CTL the handle is the scroll bar control itself, so the whole window is shown or
    // hidden.
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return true;
  }
  RECT before = detail::ClientRectOf(record);
  for (int which : {SB_HORZ, SB_VERT}) {
    if (bar != which && bar != SB_BOTH) continue;
    detail::WindowScrollBar* state = detail::BarOf(record, which);
    // A bar already shown keeps its range and position; a newly shown one starts with 0 to 100.
    if (show && !state->Shown()) {
      state->min = 0;
      state->max = 100;
    } else if (!show) {
      // Hiding empties the range, so the old range and position are lost and showing the bar again
      // does not restore them.
      state->min = state->max = state->pos = 0;
    }
  }
  detail::BarsChanged(record, before);
  return true;
}

}  // namespace platform
