// The "SCROLLBAR" control: its range and position, and the user's actions as WM_HSCROLL /
// WM_VSCROLL to the parent.
#include <QScrollBar>

#include <algorithm>

#include "controls/controls_internal.h"
#include "platform/scroll_bars.h"
#include "window/window_widget.h"

namespace platform::detail {
namespace {

// Holds the values the SBM_ messages read and write, with or without a widget. SBM_SETRANGE and
// SBM_SETPOS keep min <= pos <= max.
struct ScrollBarState {
  int min = 0;
  int max = 100;
  int pos = 0;
};

ScrollBarState* StateOf(HWND hwnd) { return ControlState<ScrollBarState>(hwnd); }
bool Vertical(HWND hwnd) { return (GetWindowStyle(hwnd) & SBS_VERT) != 0; }

void ShowState(HWND hwnd) {
  ScrollBarState* state = StateOf(hwnd);
  auto* bar = ControlWidget<QScrollBar>(hwnd);
  if (!state || !bar) return;
  // Setting the range and value from code must not set off the signals that report the user's
  // scrolling.
  QSignalBlocker block(bar);
  bar->setRange(state->min, state->max);
  // A page is an eighth of the range, at least 1: 0 to 100 gives 101 / 8 = 12, while 0 to 3 would
  // give 0 and is raised to 1.
  bar->setPageStep(std::max(1, (state->max - state->min + 1) / 8));
  bar->setSliderPosition(state->pos);
  bar->setValue(state->pos);
}

LRESULT OnCreate(HWND hwnd) {
  CreateControlState<ScrollBarState>(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  if (GuiAvailable()) {
    auto* bar = new QScrollBar(Vertical(hwnd) ? Qt::Vertical : Qt::Horizontal,
                               ParentWidgetFor(record));
    ConnectScrollBar(bar, record->parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, hwnd);
    RealizeControl(hwnd, bar);
    // ShowState finds the bar through the window, so it has to come after RealizeControl.
    ShowState(hwnd);
  }
  return 0;
}

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonMessage(hwnd, msg, wParam, lParam, &common)) return common;
  if (msg == WM_NCCREATE) return 1;
  if (msg == WM_CREATE) return OnCreate(hwnd);
  if (msg == WM_NCDESTROY) {
    DeleteControlState<ScrollBarState>(hwnd);
    return 0;
  }
  ScrollBarState* state = StateOf(hwnd);
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case SBM_SETPOS: {
      int old = state->pos;
      // A position outside the range goes to the nearer end. std::clamp needs min <= max, which
      // SBM_SETRANGE sees to.
      state->pos = std::clamp(static_cast<int>(static_cast<intptr_t>(wParam)), state->min,
                              state->max);
      ShowState(hwnd);
      return old;
    }
    case SBM_GETPOS: return state->pos;
    case SBM_SETRANGE:
      state->min = static_cast<int>(static_cast<intptr_t>(wParam));
      // A maximum below the minimum is raised to it: 10 and 5 become the range 10 to 10, and the
      // position follows to 10.
      state->max = std::max(state->min, static_cast<int>(lParam));
      state->pos = std::clamp(state->pos, state->min, state->max);
      ShowState(hwnd);
      return 0;
    case SBM_GETRANGE:
      // Either pointer may be null when the caller wants only one end of the range.
      if (wParam) *reinterpret_cast<int*>(wParam) = state->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = state->max;
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterScrollBarClass() { RegisterControlClass("SCROLLBAR", ScrollBarProc); }

}  // namespace platform::detail
