// The "K8Table" window and the registration of the grid's three classes; the metrics, scroll
// ranges and title positions that every part of the grid recomputes.
#include <algorithm>

#include "bindings/grid.h"
#include "grid/grid_state.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/scroll_bars.h"

namespace k8::bindings::grid {
namespace {

using namespace platform;

// Answered to WM_GETDLGCODE: the control wants the keys a dialog would take.
constexpr LRESULT kWantsAllKeys = 0x100;

// Gives 0 once WM_DESTROY has cleared the word, so callers check the result with IsWindow or
// through its class name.
HWND DisplayOf(HWND control) { return GetWindowWord(control, kControlDisplayWord); }

// Gives the row area what the title strip leaves: in a control 200 pixels high with a titleHeight
// of 20 it starts at 20 and is 180 high. The height is floored at 0 for a control smaller than its
// titles.
void MoveRowArea(GridState& g) {
  RECT client;
  GetClientRect(g.control, &client);
  MoveWindow(g.display, 0, g.titleHeight, client.Width(),
             std::max(0, client.Height() - g.titleHeight), true);
  // The row area's size counts from now on, whenever its WM_SIZE arrives.
  RECT area;
  GetClientRect(g.display, &area);
  if (area.Width() != g.clientWidth || area.Height() != g.clientHeight) {
    g.clientWidth = area.Width();
    g.clientHeight = area.Height();
    UpdateScrollRanges(g);
  }
}

// Succeeds once per control; a second call returns -1. Measure comes first because MoveRowArea
// needs titleHeight, and from laidOut on WM_SIZE and WM_SETFONT move the row area too.
LRESULT LayOut(HWND control) {
  GridState* g = StateOfControl(control);
  if (!g || g->laidOut) return -1;
  RECT client;
  GetClientRect(control, &client);
  Measure(*g);
  g->clientWidth = client.Width();
  g->clientHeight = client.Height();
  g->laidOut = true;
  MoveRowArea(*g);
  ShowWindow(g->display, SW_SHOW);
  PositionTitles(*g);
  return 0;
}

void FocusChanged(HWND control, bool focus) {
  GridState* g = StateOfControl(control);
  if (!g) return;
  g->hasFocus = focus;
  // Scrolling or a new selection may have moved the rectangle since it was last computed, so it is
  // refreshed before being invalidated. PaintRows then draws or omits the focus frame according to
  // hasFocus.
  ComputeSelectionRects(*g);
  InvalidateRect(g->display, &g->focusRect, true);
}

LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      // The row area builds the grid state in its own WM_CREATE. If that fails, no display window
      // results and the -1 below makes the control's creation fail as well.
      HWND display = CreateWindow(kGridDisplayClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd, 0,
                                  0, nullptr);
      if (display == 0) return -1;
      SetWindowWord(hwnd, kControlDisplayWord, display);
      return 0;
    }
    case WM_DESTROY:
      if (HWND display = DisplayOf(hwnd); IsWindow(display)) DestroyWindow(display);
      // With the word cleared, StateOfControl returns null, so a message that arrives later finds
      // no state to work on.
      SetWindowWord(hwnd, kControlDisplayWord, 0);
      return 0;
    case WM_SIZE:
      if (GridState* g = StateOfControl(hwnd); g && g->laidOut) MoveRowArea(*g);
      return 0;
    case WM_SETFONT:
      SetWindowWord(hwnd, kControlFontWord, static_cast<uint16_t>(wParam));
      if (GridState* g = StateOfControl(hwnd)) {
        Measure(*g);
        UpdateScrollRanges(*g);
        // A non-zero lParam asks for an immediate redraw; without it, the new metrics and scroll
        // ranges are stored but titles and row area stay where they are for now.
        if (lParam != 0) {
          PositionTitles(*g);
          if (g->laidOut) MoveRowArea(*g);
        }
      }
      return 0;
    case WM_GETFONT:
      return GetWindowWord(hwnd, kControlFontWord);
    case WM_GETDLGCODE:
      return kWantsAllKeys;
    case WM_SETFOCUS:
      FocusChanged(hwnd, true);
      return 0;
    case WM_KILLFOCUS:
      FocusChanged(hwnd, false);
      return 0;
    case WM_KEYDOWN:
      if (GridState* g = StateOfControl(hwnd)) HandleKey(*g, static_cast<UINT>(wParam));
      return 0;
    case grid_message::kLayOut:
      return LayOut(hwnd);
    default:
      // Table messages are answered by the row area, which owns the state. kLayOut has its own
      // case above and is not forwarded; without a row area the answer is -1.
      if (msg >= grid_message::kBindTable && msg <= grid_message::kGoToSelectedRow) {
        HWND display = DisplayOf(hwnd);
        return IsWindow(display) ? SendMessage(display, msg, wParam, lParam) : -1;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

GridState* StateOfDisplay(HWND display) {
  // The class is checked before the window word is read, since in a window of another class that
  // word would not hold a grid state handle.
  if (GetClassName(display) != kGridDisplayClass) return nullptr;
  return LookupAs<GridState>(GetWindowWord(display, kDisplayStateWord), HandleKind::kEngineOther);
}

GridState* StateOfControl(HWND control) {
  if (GetClassName(control) != kGridClass) return nullptr;
  return StateOfDisplay(DisplayOf(control));
}

// Takes character width, row height and title height from the control's font, or from the
// context's default font when none is set. The title height is 0 without a title style, which is
// what lets MoveRowArea start the rows at the top.
void Measure(GridState& g) {
  HDC dc = GetDC(g.control);
  HGDIOBJ old = 0;
  if (HFONT font = GetWindowWord(g.control, kControlFontWord)) old = SelectObject(dc, font);
  GetTextMetrics(dc, &g.metrics);
  if (old) SelectObject(dc, old);
  ReleaseDC(g.control, dc);
  g.characterWidth = g.metrics.tmAveCharWidth;
  g.rowHeight = g.metrics.tmHeight + g.metrics.tmExternalLeading;
  g.titleHeight = g.titleStyle != 0 ? g.rowHeight + kTitleExtraHeight : 0;
}

// Counts whole rows: 100 pixels at a row height of 16 give 6, and the partly visible seventh is
// left out. An unmeasured row height gives 0 instead of a division by zero.
int RowsPerPage(const GridState& g) { return g.rowHeight > 0 ? g.clientHeight / g.rowHeight : 0; }

// The multiplications run first, so the factor 5/3 is not cut to 1: 10 characters of width 6 give
// 6 * 10 * 5 / 3 = 100 pixels.
int PixelWidth(const GridState& g, int characters) { return g.characterWidth * characters * 5 / 3; }

void UpdateScrollRanges(GridState& g) {
  // A bar that appears or goes away changes the row area's size (WM_SIZE updates the client
  // size), which may call for the other bar: a few rounds settle it.
  for (int round = 0; round < 3; ++round) {
    const int width = g.clientWidth;
    const int height = g.clientHeight;
    const int perPage = RowsPerPage(g);
    // The highest first row that still fills the page: with 50 rows read and 6 per page it is 44.
    // The position is then pulled back into range, as rows may have gone or the page grown.
    g.verticalMax = g.rowsRead > perPage ? g.rowsRead - perPage : 0;
    g.firstVisibleRow = std::min(g.firstVisibleRow, g.verticalMax);
    g.totalWidth = 0;
    for (const auto& column : g.columns) {
      if (column->shown) g.totalWidth += column->width;
    }
    g.horizontalMax = g.totalWidth >= g.clientWidth ? g.totalWidth - g.clientWidth : 0;
    g.horizontalPosition = std::min(g.horizontalPosition, g.horizontalMax);
    if (!IsWindow(g.display)) return;
    // A range of 0 to 0 hides the bar. Showing or hiding one can send WM_SIZE to the row area
    // before the call returns, changing clientWidth and clientHeight in the middle of this round.
    SetScrollRange(g.display, SB_VERT, 0, g.verticalMax, true);
    SetScrollPos(g.display, SB_VERT, g.firstVisibleRow, true);
    SetScrollRange(g.display, SB_HORZ, 0, g.horizontalMax, true);
    SetScrollPos(g.display, SB_HORZ, g.horizontalPosition, true);
    // Sizes equal to those noted at the start of the round mean that no bar came or went, so the
    // ranges just set are final.
    if (width == g.clientWidth && height == g.clientHeight) return;
  }
}

void PositionTitles(GridState& g) {
  if (g.titleStyle == 0 || g.table == 0) return;
  int total = 0;
  for (const auto& column : g.columns) {
    if (column->shown) total += column->width;
  }
  // A total that differs means the ranges are out of date. They are updated before x is taken,
  // because that may also pull horizontalPosition back.
  if (total != g.totalWidth) UpdateScrollRanges(g);
  // Titles scroll with the rows: at a horizontal position of 30, columns 60 and 40 wide get titles
  // at -30 and 30. Hidden columns keep their window at zero size.
  int x = -g.horizontalPosition;
  for (const auto& column : g.columns) {
    if (column->titleWindow == 0) continue;
    if (column->shown) {
      MoveWindow(column->titleWindow, x, 0, column->width, g.titleHeight, true);
      x += column->width;
    } else {
      MoveWindow(column->titleWindow, x, 0, 0, 0, true);
    }
    InvalidateRect(column->titleWindow, nullptr, true);
  }
}

// The ranges go first: they may clamp the horizontal position from which the titles and the
// repainted rows are placed.
void ColumnsChanged(GridState& g) {
  UpdateScrollRanges(g);
  PositionTitles(g);
  InvalidateRect(g.display, nullptr, true);
}

}  // namespace k8::bindings::grid

namespace k8::bindings {
namespace {

const GridCalls*& RegisteredCalls() {
  static const GridCalls* calls = nullptr;
  return calls;
}

}  // namespace

const GridCalls* GridCallsInUse() { return RegisteredCalls(); }

bool RegisterGridClasses(const GridCalls& calls) {
  using namespace platform;
  static GridCalls kept;
  // The calls are copied into static storage, so the caller's structure need not outlive this
  // call. Grids keep a pointer to this copy, so a later registration changes the calls for
  // existing grids too.
  kept = calls;
  RegisteredCalls() = &kept;
  const uint16_t common = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
  struct {
    const char* name;
    uint16_t style;
    int extraBytes;
    WNDPROC proc;
  } const classes[] = {
      {kGridClass, static_cast<uint16_t>(common | CS_DBLCLKS), grid::kControlExtraBytes,
       grid::ControlProc},
      {kGridTitleClass, common, grid::kTitleExtraBytes, grid::TitleProc},
      {kGridDisplayClass, static_cast<uint16_t>(common | CS_DBLCLKS), grid::kDisplayExtraBytes,
       grid::DisplayProc},
  };
  bool all = true;
  for (const auto& c : classes) {
    WNDCLASS wc;
    wc.style = c.style;
    wc.lpfnWndProc = c.proc;
    wc.cbWndExtra = c.extraBytes;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = c.name;
    // A class that is already registered counts as success. With all as the right operand, the
    // remaining classes are still tried after one has failed.
    all = (RegisterClass(wc) || GetClassInfo(c.name, nullptr)) && all;
  }
  return all;
}

}  // namespace k8::bindings
