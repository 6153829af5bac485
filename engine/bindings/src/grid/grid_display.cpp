// The row area ("K8TableDisplay"): the grid state's lifetime, the application's messages,
// selection, painting, scrolling, the mouse and the keyboard.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "grid/grid_state.h"
#include "platform/global_memory.h"
#include "platform/handles.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/msgbox.h"
#include "platform/scroll_bars.h"

namespace k8::bindings::grid {
namespace {

using namespace platform;

// Runs the grid's row area. DisplayProc creates the state in WM_CREATE, finds it again through a
// handle kept in a window word, and passes messages on to painting, scrolling, mouse or table
// requests; keys come in from the control through HandleKey. Row indexes count the cached rows,
// and column indexes count hidden columns too. Mouse and keyboard both change the selection
// through Select, which repaints but does not tell the application, so they call Notify
// afterwards. Scroll positions pass through the two Scroll functions, which clamp them to the
// ranges set by UpdateScrollRanges.
constexpr char kCaption[] = "Table Viewer";
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);

// The cast restores the sign of a 16-bit half: 0xFFFF becomes -1, which is how a message can carry
// the "no row, no column" pair to Select.
int16_t LowSigned(LPARAM v) { return static_cast<int16_t>(LOWORD(v)); }
int16_t HighSigned(LPARAM v) { return static_cast<int16_t>(HIWORD(v)); }

int CachedRowCount(const GridState& g) { return static_cast<int>(g.rows.size()); }
int ColumnCount(const GridState& g) { return static_cast<int>(g.columns.size()); }

bool CreateState(HWND display) {
  HWND control = GetParent(display);
  // Without the library's calls (classes registered by hand) the control cannot read tables.
  if (GridCallsInUse() == nullptr) return false;
  auto* g = new (std::nothrow) GridState();
  if (!g) {
    MessageBox(0, "Out of memory", kCaption, MB_TASKMODAL | MB_ICONSTOP);
    return false;
  }
  // The state is reached through a handle because a window word has 16 bits, too few for a
  // pointer. If no handle can be had, the state is deleted and the window's creation fails.
  g->handle = RegisterHandle(HandleKind::kEngineOther, g);
  if (g->handle == 0) {
    delete g;
    return false;
  }
  g->calls = GridCallsInUse();
  g->control = control;
  g->display = display;
  // The low 16 bits of a window style belong to the window class; here they carry the grid's
  // options.
  const uint32_t style = GetWindowStyle(control) & 0xFFFF;
  for (uint32_t bit : {kGridTitlesFlat, kGridTitlesRaised, kGridTitlesButton}) {
    // The first bit found decides, so with several title styles set, flat goes before raised and
    // raised before button.
    if (style & bit) {
      g->titleStyle = static_cast<int>(bit);
      break;
    }
  }
  g->selectionAllowed = (style & kGridNoSelection) == 0;
  // Cell selection depends on selection being allowed at all; kGridNoSelection overrides it.
  g->cellSelection = g->selectionAllowed && (style & kGridCellSelection) != 0;
  g->resizable = (style & kGridFixedWidths) == 0;
  g->gridLines = (style & kGridLines) != 0;
  SetWindowWord(display, kDisplayStateWord, g->handle);
  Measure(*g);
  return true;
}

void DestroyState(HWND display) {
  GridState* g = StateOfDisplay(display);
  if (!g) return;
  ReleaseColumns(*g);
  ClearCache(*g, RowPool::kFirstBlockSize);
  // The word is cleared before the handle is released and the state deleted, so StateOfDisplay
  // cannot lead to a state that is gone.
  SetWindowWord(display, kDisplayStateWord, 0);
  ReleaseHandle(g->handle);
  delete g;
}

// Places a row relative to the first visible one: with a row height of 16 and first visible row 2,
// row 5 spans 48 to 64. Row -1 lies above the area, so "no selection" yields a rectangle that is
// out of sight. With cell selection the rectangle covers one column, otherwise the width of all
// shown columns.
RECT RowRect(const GridState& g, int row, int column) {
  RECT r;
  r.top = g.rowHeight * (row - g.firstVisibleRow);
  r.bottom = r.top + g.rowHeight;
  if (g.cellSelection) {
    const int c = std::max(column, 0);
    r.left = ColumnLeft(g, c);
    r.right = r.left + (c < ColumnCount(g) ? g.columns[static_cast<size_t>(c)]->width : 0);
  } else {
    r.left = -g.horizontalPosition;
    r.right = r.left + g.totalWidth;
  }
  return r;
}

// Select calls this both before and after it changes the selection: the first call invalidates the
// old place, the second the new one. Leaving out the first would keep the old highlight on the
// screen.
void RepaintSelection(GridState& g) {
  ComputeSelectionRects(g);
  InvalidateRect(g.display, &g.selectionRect, true);
  InvalidateRect(g.display, &g.focusRect, true);
}

// The column index (column order) under x of the row area, or -1.
int ColumnAtX(const GridState& g, int x) {
  int left = -g.horizontalPosition;
  for (int i = 0; i < ColumnCount(g); ++i) {
    const ColumnRecord& column = *g.columns[static_cast<size_t>(i)];
    if (!column.shown) continue;
    // The right edge is exclusive, so a point on the border between two columns belongs to the
    // right-hand one.
    if (x >= left && x < left + column.width) return i;
    left += column.width;
  }
  return -1;
}

void PaintRows(GridState& g, HDC dc) {
  HGDIOBJ oldFont = 0;
  if (HFONT font = GetWindowWord(g.control, kControlFontWord)) oldFont = SelectObject(dc, font);
  // Refreshed at each paint, because scrolling or new column widths move the rectangles without a
  // change of selection.
  ComputeSelectionRects(g);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
  HPEN linePen = 0;
  HGDIOBJ oldPen = 0;
  if (g.gridLines) {
    linePen =
        CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOW) == kLightGrey ? kDarkGrey : kLightGrey);
    oldPen = SelectObject(dc, linePen);
  }
  const int highlighted = g.selectedRow;
  // With nothing selected the focus frame goes to row 0 and column 0, matching the rectangle made
  // by ComputeSelectionRects.
  const int focusRow = g.selectedRow >= 0 ? g.selectedRow : 0;
  const int focusColumn = g.selectedColumn >= 0 ? g.selectedColumn : 0;
  for (int row = g.firstVisibleRow; row < CachedRowCount(g); ++row) {
    const int y = (row - g.firstVisibleRow) * g.rowHeight;
    if (y >= g.clientHeight) break;
    const bool isHighlighted = row == highlighted;
    // One fill before the cells is enough, since selectionRect already covers either the whole row
    // or the selected cell; the texts are drawn transparently on top.
    if (isHighlighted) FillRect(dc, &g.selectionRect, highlight);
    int x = -g.horizontalPosition;
    bool focusColumnShown = false;
    for (int c = 0; c < ColumnCount(g); ++c) {
      const ColumnRecord& column = *g.columns[static_cast<size_t>(c)];
      if (!column.shown) continue;
      const char* cell = CellText(g, static_cast<size_t>(row), static_cast<size_t>(c));
      // A cell without text here means that its memory could not be reached. The rest of this row
      // is skipped after the message, and the next row is still tried.
      if (!cell) {
        ShowMemoryLockError();
        break;
      }
      focusColumnShown = focusColumnShown || c == focusColumn;
      const bool inverse = isHighlighted && (!g.cellSelection || c == g.selectedColumn);
      SetTextColor(dc, inverse ? highlightText : text);
      // Leaves two pixels on either side, so that text does not touch the grid line or the
      // neighbouring cell.
      RECT cellRect{x + 2, y, x + column.width - 2, y + g.rowHeight};
      const UINT align = column.dataAlignment == kAlignRight    ? DT_RIGHT
                         : column.dataAlignment == kAlignCentre ? DT_CENTER
                                                                : DT_LEFT;
      DrawText(dc, cell, -1, &cellRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
      if (g.gridLines) {
        MoveToEx(dc, x + column.width - 1, y, nullptr);
        LineTo(dc, x + column.width - 1, y + g.rowHeight - 1);
        // LineTo leaves out its end point, so ending at x - 1 still colours the pixel at x, the
        // cell's left edge.
        LineTo(dc, x - 1, y + g.rowHeight - 1);
      }
      x += column.width;
    }
    // With cell selection the frame is left out when the focus column is hidden, as it would
    // otherwise surround a cell that is not drawn.
    if (g.hasFocus && row == focusRow && (!g.cellSelection || focusColumnShown)) {
      DrawFocusRect(dc, &g.focusRect);
    }
  }
  if (linePen) {
    // The pen must leave the context before it can be deleted. The highlight brush is the system's
    // and is not deleted here.
    SelectObject(dc, oldPen);
    DeleteObject(linePen);
  }
  if (oldFont) SelectObject(dc, oldFont);
}

// Scrolls to a new position (clamped); repaints the uncovered part at once.
void ScrollVertically(GridState& g, int position) {
  position = std::clamp(position, 0, g.verticalMax);
  if (position == g.firstVisibleRow) return;
  // Going from row 10 to row 12 at a row height of 16 gives -32, so the picture moves up by two
  // rows.
  const int dy = (g.firstVisibleRow - position) * g.rowHeight;
  // Stored before the window is scrolled, because UpdateWindow paints the uncovered strip straight
  // away and PaintRows places its rows by this value.
  g.firstVisibleRow = position;
  SetScrollPos(g.display, SB_VERT, position, true);
  ScrollWindow(g.display, 0, dy, nullptr, nullptr);
  UpdateWindow(g.display);
}

void ScrollHorizontally(GridState& g, int position) {
  position = std::clamp(position, 0, g.horizontalMax);
  if (position == g.horizontalPosition) return;
  const int dx = g.horizontalPosition - position;
  g.horizontalPosition = position;
  // Titles are children of the control, not of the row area, so ScrollWindow does not move them
  // and they are placed separately.
  PositionTitles(g);
  SetScrollPos(g.display, SB_HORZ, position, true);
  ScrollWindow(g.display, dx, 0, nullptr, nullptr);
  UpdateWindow(g.display);
}

void OnScroll(GridState& g, bool vertical, WPARAM code, LPARAM lParam) {
  const int line = vertical ? 1 : g.characterWidth;
  // A horizontal page keeps one character's width of the old view in sight. The results below may
  // leave the range, since both Scroll functions clamp them.
  const int page = vertical ? RowsPerPage(g) : g.clientWidth - g.characterWidth;
  const int current = vertical ? g.firstVisibleRow : g.horizontalPosition;
  const int maximum = vertical ? g.verticalMax : g.horizontalMax;
  int next = current;
  switch (code) {
    case SB_LINEUP:
      next = current - line;
      break;
    case SB_LINEDOWN:
      next = current + line;
      break;
    case SB_PAGEUP:
      next = current - page;
      break;
    case SB_PAGEDOWN:
      next = current + page;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The thumb position arrives in the low word of lParam, not in wParam.
      next = LowSigned(lParam);
      break;
    case SB_TOP:
      next = 0;
      break;
    case SB_BOTTOM:
      next = maximum;
      break;
    default:
      // Codes that name no movement, such as the end of scrolling, leave the position alone.
      return;
  }
  if (vertical) {
    ScrollVertically(g, next);
  } else {
    ScrollHorizontally(g, next);
  }
}

// One selection step of the mouse (pointer in row-area coordinates).
void MouseStep(GridState& g, POINT pt, bool restricted) {
  if (g.rows.empty()) return;
  g.previousRow = g.selectedRow;
  g.previousColumn = g.selectedColumn;
  const bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < g.clientWidth && pt.y < g.clientHeight;
  // A button press passes restricted and has to land inside the area. A drag passes false, so that
  // a pointer beyond the edges can go on extending the movement below.
  if (restricted && !inside) return;
  const int last = CachedRowCount(g) - 1;
  const int perPage = RowsPerPage(g);
  const int lastFullyVisible = g.firstVisibleRow + perPage - 1;
  const bool vertical = g.verticalMax > 0;
  const int underPointer = ColumnAtX(g, pt.x);
  int row = g.selectedRow;
  int column = g.selectedColumn;
  bool moved = true;
  // When the rows all fit there is nothing to scroll, and the empty space under them selects the
  // last row.
  if (!vertical && pt.y >= (last - g.firstVisibleRow + 1) * g.rowHeight) {
    row = last;
  } else if (vertical && pt.y >= g.clientHeight) {
    if (g.selectedRow >= lastFullyVisible) {
      // Scrolls until the next row is the last one fully visible: with row 15 selected and 6 rows
      // per page the new first row is 11, and rows 11 to 16 are shown. Row 16 is then selected,
      // one row per mouse message.
      ScrollVertically(g, g.selectedRow + 1 - perPage + 1);
      row = g.selectedRow + 1;
    } else {
      // The selection first jumps to the bottom visible row; scrolling starts with the next step.
      row = lastFullyVisible;
    }
  } else if (vertical && pt.y < 0) {
    if (g.selectedRow > g.firstVisibleRow) {
      row = g.firstVisibleRow;
    } else {
      ScrollVertically(g, g.firstVisibleRow - 1);
      row = g.selectedRow - 1;
    }
  } else {
    moved = false;
  }
  if (moved) {
    // The steps above may run one past either end of the cached rows, for example when the last
    // row is already selected.
    row = std::clamp(row, 0, last);
    // With nothing selected yet, the column under the pointer.
    if (column < 0) column = underPointer;
  } else {
    // The divisor is kept at 1 or more in case no row height has been measured. A pointer beside
    // the area keeps the previous column, so dragging sideways changes rows alone.
    row = std::max(0, pt.y / std::max(g.rowHeight, 1) + g.firstVisibleRow);
    column = (pt.x < 0 || pt.x >= g.clientWidth) ? g.previousColumn : underPointer;
  }
  // Select and the notification are skipped when nothing changed, or when the pointer is right of
  // the last column and underPointer is -1.
  if ((row != g.selectedRow || column != g.selectedColumn) && row <= last && column >= 0 &&
      column < ColumnCount(g) && Select(g, row, column) == 0) {
    Notify(g, kGridSelectionChanged);
  }
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void OnButtonDown(GridState& g, LPARAM lParam) {
  // Capture keeps mouse moves coming after the pointer leaves the row area, which the scrolling
  // branches of MouseStep depend on.
  SetCapture(g.display);
  MouseStep(g, PointOf(lParam), true);
}

void OnMouseMove(GridState& g, WPARAM keys, LPARAM lParam) {
  POINT pt = PointOf(lParam);
  if (g.drag.dragging) {
    // DragMove and DragEnd are given screen coordinates, while mouse messages carry those of the
    // row area.
    ClientToScreen(g.display, &pt);
    DragMove(g, pt);
    return;
  }
  // The selection follows the pointer while the button that pressed in the row area is held.
  if (GetCapture() == g.display && (keys & MK_LBUTTON) && g.selectedRow >= 0) {
    MouseStep(g, pt, false);
  }
}

void OnButtonUp(GridState& g, LPARAM lParam) {
  if (g.drag.dragging) {
    POINT pt = PointOf(lParam);
    ClientToScreen(g.display, &pt);
    DragEnd(g, pt);
    return;
  }
  if (GetCapture() != g.display) return;
  ReleaseCapture();
  // The focus goes to the control and not to the row area, because ControlProc is where key
  // messages are handled.
  SetFocus(g.control);
}

void OnDoubleClick(GridState& g, LPARAM lParam) {
  const POINT pt = PointOf(lParam);
  const int row = pt.y / std::max(g.rowHeight, 1) + g.firstVisibleRow;
  // A double click below the last row or right of the columns is ignored; the selection is not
  // changed here.
  if (ColumnAtX(g, pt.x) >= 0 && row < CachedRowCount(g)) Notify(g, kGridRowChosen);
}

LRESULT CopyCellText(GridState& g, WPARAM block, LPARAM lParam) {
  const int row = LowSigned(lParam);
  const int column = HighSigned(lParam);
  if (row < 0 || column < 0) return -1;
  const char* text = CellText(g, static_cast<size_t>(row), static_cast<size_t>(column));
  if (!text) {
    // The error box is for a cell that exists but whose text cannot be reached. An index out of
    // range just returns -1.
    if (row < CachedRowCount(g) && column < ColumnCount(g)) ShowMemoryLockError();
    return -1;
  }
  const HGLOBAL handle = static_cast<HGLOBAL>(block);
  const size_t room = GlobalSize(handle);
  auto* bytes = static_cast<char*>(GlobalLock(handle));
  if (!bytes || room == 0) {
    if (bytes) GlobalUnlock(handle);
    return -1;
  }
  std::string_view view(text);
  // Trailing blanks are cut: in "Ab  " the last non-blank is at 1, so 2 characters stay. For
  // blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, an empty text.
  view = view.substr(0, view.find_last_not_of(' ') + 1);
  // The caller's block bounds the copy.
  const size_t n = std::min(view.size(), room - 1);
  if (n > 0) std::memcpy(bytes, view.data(), n);
  bytes[n] = '\0';
  GlobalUnlock(handle);
  return 0;
}

LRESULT CellTextSize(const GridState& g, LPARAM lParam) {
  const int row = LowSigned(lParam);
  const int column = HighSigned(lParam);
  if (row < 0 || column < 0) return -1;
  const char* text = CellText(g, static_cast<size_t>(row), static_cast<size_t>(column));
  // Counts trailing blanks and the terminator, so a block of this size is enough for CopyCellText:
  // "Ab  " gives 5, though the trimmed copy needs 3.
  return text ? static_cast<LRESULT>(std::strlen(text) + 1) : -1;
}

const char* TextParam(LPARAM lParam) { return reinterpret_cast<const char*>(lParam); }

LRESULT GridMessage(GridState& g, UINT msg, WPARAM wParam, LPARAM lParam) {
  using namespace grid_message;
  auto storeBatch = [&] {
    g.batchSize = static_cast<int>(wParam & 0xFFFF);
    // A batch size of 0 asks for automatic batches. The paging and refresh messages bring their
    // own size in wParam and store it before they read.
    g.automaticBatch = g.batchSize == 0;
  };
  switch (msg) {
    case kBindTable:
      return BindTable(g, LOWORD(lParam), HIWORD(lParam));
    case kSetBatchSize:
      storeBatch();
      return 0;
    case kNextPage:
    case kPreviousPage: {
      storeBatch();
      const LRESULT result = ReadPage(g, msg == kNextPage);
      if (result != -1) InvalidateRect(g.display, nullptr, true);
      return result;
    }
    case kRefresh:
      storeBatch();
      return Refresh(g, LowSigned(lParam));
    case kSelect:
      return Select(g, LowSigned(lParam), HighSigned(lParam));
    case kGetSelection:
      // Row and column are set and cleared together by Select, so a missing one means there is no
      // selection to report.
      if (g.selectedRow < 0 || g.selectedColumn < 0) return -1;
      return MAKELPARAM(g.selectedRow, g.selectedColumn);
    case kGetCellText:
      return CopyCellText(g, wParam, lParam);
    case kGetCellTextSize:
      return CellTextSize(g, lParam);
    case kHideColumn:
      return ShowColumnByTitle(g, TextParam(lParam), false);
    case kShowColumn:
      return ShowColumnByTitle(g, TextParam(lParam), true);
    case kSetTitle:
      return SetTitle(g, wParam, TextParam(lParam));
    case kChooseColumns:
      return ChooseColumns(g, TextParam(lParam));
    case kSetColumnWidth:
      return SetColumnWidth(g, wParam, LowSigned(lParam));
    case kSetDataAlignment:
      return SetAlignment(g, wParam, LowSigned(lParam), false);
    case kSetTitleAlignment:
      return SetAlignment(g, wParam, LowSigned(lParam), true);
    case kAtBeginning:
      return g.atBeginning ? 1 : 0;
    case kAtEnd:
      return g.atEnd ? 1 : 0;
    case kGoToSelectedRow:
      return GoToSelectedRow(g);
    default:
      return -1;  // WM_USER+8 and the lay-out message belong to the control
  }
}

}  // namespace

// Hidden columns take no room: at horizontal position 30 with widths 60 (hidden), 40 and 50, the
// third column starts at -30 + 40 = 10. The result is negative for a column scrolled off to the
// left.
int ColumnLeft(const GridState& g, int column) {
  int left = -g.horizontalPosition;
  for (int i = 0; i < column && i < ColumnCount(g); ++i) {
    if (g.columns[static_cast<size_t>(i)]->shown) left += g.columns[static_cast<size_t>(i)]->width;
  }
  return left;
}

// The focus rectangle falls back to the first row and column when nothing is selected; the
// selection rectangle does not, and lies above the area then.
void ComputeSelectionRects(GridState& g) {
  g.selectionRect = RowRect(g, g.selectedRow, g.selectedColumn);
  g.focusRect = RowRect(g, std::max(g.selectedRow, 0), std::max(g.selectedColumn, 0));
}

// The pair -1, -1 clears the selection; any other index outside the cached rows or the columns is
// refused with -1. No notification is sent from here, so a selection made by the application does
// not come back to it as an event.
LRESULT Select(GridState& g, int row, int column) {
  if (!g.selectionAllowed) return -1;
  if (row == -1 && column == -1) {
    RepaintSelection(g);
    g.selectedRow = g.selectedColumn = -1;
    RepaintSelection(g);
    return 0;
  }
  if (row < 0 || column < 0 || row >= CachedRowCount(g) || column >= ColumnCount(g)) return -1;
  RepaintSelection(g);
  g.selectedRow = row;
  g.selectedColumn = column;
  RepaintSelection(g);
  UpdateWindow(g.display);
  return 0;
}

void Notify(const GridState& g, int code) {
  // Posted rather than sent, so the application's handler runs after the present mouse or key
  // handling has finished. The low word of lParam holds the control's window and the high word the
  // code.
  PostMessage(GetParent(g.control), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(g.control)),
              MAKELPARAM(g.control, code));
}

void ShowMemoryLockError() {
  MessageBox(0, "Memory lock error", kCaption, MB_TASKMODAL | MB_ICONSTOP);
}

void HandleKey(GridState& g, UINT key) {
  const bool navigation = key == VK_SPACE || key == VK_PRIOR || key == VK_NEXT || key == VK_END ||
                          key == VK_HOME || key == VK_LEFT || key == VK_UP || key == VK_RIGHT ||
                          key == VK_DOWN;
  // With nothing selected, a navigation key of whatever direction selects the first row and column
  // instead of moving.
  if (g.selectedRow < 0 || g.selectedColumn < 0) {
    if (!navigation || !g.selectionAllowed || g.rows.empty() || g.columns.empty()) return;
    ScrollVertically(g, 0);
    if (Select(g, 0, 0) == 0) Notify(g, kGridSelectionChanged);
    return;
  }
  const int perPage = RowsPerPage(g);
  const int last = CachedRowCount(g) - 1;
  const int lastColumn = ColumnCount(g) - 1;
  int row = g.selectedRow;
  int column = g.selectedColumn;
  switch (key) {
    case VK_RETURN:
      if (ColumnAtX(g, 0) >= 0 && !g.rows.empty()) Notify(g, kGridRowChosen);
      return;
    case VK_PRIOR:
      if (perPage == 0) return;
      row = std::max(0, row - perPage);
      // View and selection move by the same page, so the selected row keeps its place in the
      // window except where an end of the rows cuts the step short.
      if (g.verticalMax > 0) ScrollVertically(g, g.firstVisibleRow - perPage);
      break;
    case VK_NEXT:
      if (perPage == 0) return;
      row = std::min(last, row + perPage);
      if (g.verticalMax > 0) ScrollVertically(g, g.firstVisibleRow + perPage);
      break;
    case VK_HOME:
      // Home and End move along the row when cells are selected, and along the rows otherwise.
      if (g.cellSelection) {
        column = 0;
        ScrollHorizontally(g, 0);
      } else {
        row = 0;
        ScrollVertically(g, 0);
      }
      break;
    case VK_END:
      if (g.cellSelection) {
        column = lastColumn;
        ScrollHorizontally(g, g.horizontalMax);
      } else {
        row = last;
        ScrollVertically(g, g.verticalMax);
      }
      break;
    case VK_LEFT:
      if (g.cellSelection && column > 0) {
        --column;
        const int left = ColumnLeft(g, column);
        // Moves the view just far enough to bring the column's left edge to 0: at position 100
        // with left at -40 the new position is 60.
        if (left < 0) ScrollHorizontally(g, g.horizontalPosition + left);
      } else if (g.horizontalPosition > 0) {
        // Without a column to move to, the arrow key scrolls the view by one character width.
        ScrollHorizontally(g, g.horizontalPosition - g.characterWidth);
      }
      break;
    case VK_RIGHT:
      if (g.cellSelection && column < lastColumn) {
        ++column;
        const int left = ColumnLeft(g, column);
        const int right = left + g.columns[static_cast<size_t>(column)]->width;
        // A column reaching past the right edge is brought to the left edge: at position 0 with
        // left 250, width 100 and a client width of 300, the target is 250. ScrollHorizontally
        // limits it to the maximum.
        if (right > g.clientWidth) ScrollHorizontally(g, g.horizontalPosition + left);
      } else if (g.horizontalPosition < g.horizontalMax) {
        ScrollHorizontally(g, g.horizontalPosition + g.characterWidth);
      }
      break;
    case VK_UP:
      if (row > 0) {
        --row;
        if (row < g.firstVisibleRow) ScrollVertically(g, g.firstVisibleRow - 1);
      } else if (g.firstVisibleRow > 0) {
        ScrollVertically(g, g.firstVisibleRow - 1);
      }
      break;
    case VK_DOWN:
      if (row < last) {
        ++row;
        // Tests whether the row's lower edge is still in view: row 6 from first row 0 at a height
        // of 16 ends at 112, so in an area 100 high the view moves down one row.
        if ((row - g.firstVisibleRow + 1) * g.rowHeight > g.clientHeight) {
          ScrollVertically(g, g.firstVisibleRow + 1);
        }
      } else if (g.firstVisibleRow < g.verticalMax) {
        ScrollVertically(g, g.firstVisibleRow + 1);
      }
      break;
    default:
      return;
  }
  // Scrolling has been done by now, so Select computes its rectangles for the final position. Keys
  // that moved only the view end here without a notification.
  if ((row != g.selectedRow || column != g.selectedColumn) && Select(g, row, column) == 0) {
    Notify(g, kGridSelectionChanged);
  }
}

LRESULT DisplayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled before the state is looked up, since this message is what creates it. The -1 makes
  // CreateWindow fail.
  if (msg == WM_CREATE) return CreateState(hwnd) ? 0 : -1;
  GridState* g = StateOfDisplay(hwnd);
  if (msg == WM_DESTROY) {
    DestroyState(hwnd);
    return 0;
  }
  // Without a state, table messages report failure with -1 and the others get the default
  // treatment.
  if (!g) {
    if (msg >= grid_message::kBindTable && msg <= grid_message::kGoToSelectedRow) return -1;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  switch (msg) {
    case WM_SIZE:
      g->clientWidth = LOWORD(lParam);
      g->clientHeight = HIWORD(lParam);
      // A scroll bar that comes or goes changes the client size and leads back here from within
      // UpdateScrollRanges; the outer call notices the new size and runs another round.
      UpdateScrollRanges(*g);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintRows(*g, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_VSCROLL:
      OnScroll(*g, true, wParam, lParam);
      return 0;
    case WM_HSCROLL:
      OnScroll(*g, false, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(*g, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(*g, wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(*g, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      OnDoubleClick(*g, lParam);
      return 0;
    default:
      if (msg >= grid_message::kBindTable && msg <= grid_message::kGoToSelectedRow) {
        return GridMessage(*g, msg, wParam, lParam);
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace k8::bindings::grid
