// The column titles ("K8TableTitle"): painting in the three styles, and resizing a column by
// dragging its title.
#include <algorithm>
#include <cstring>

#include "grid/grid_state.h"
#include "platform/handles.h"
#include "platform/input.h"

namespace k8::bindings::grid {
namespace {

using namespace platform;

// High word of WM_CTLCOLOR's lParam for a title.
constexpr int kTitleColourType = 101;

GridState* StateOfTitle(HWND title) {
  return LookupAs<GridState>(GetWindowWord(title, kTitleStateWord), HandleKind::kEngineOther);
}

ColumnRecord* ColumnOfTitle(HWND title) {
  return LookupAs<ColumnRecord>(GetWindowWord(title, kTitleColumnWord), HandleKind::kEngineOther);
}

UINT DrawAlignment(Alignment alignment) {
  switch (alignment) {
    case kAlignCentre:
      return DT_CENTER;
    case kAlignRight:
      return DT_RIGHT;
    default:
      return DT_LEFT;
  }
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, GetSysColorBrush(colour));
}

void PaintFlat(const GridState& g, const ColumnRecord& column, HWND title, HDC dc, const RECT& r) {
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  const LRESULT brush =
      SendMessage(GetParent(g.control), WM_CTLCOLOR, dc, MAKELPARAM(title, kTitleColourType));
  if (brush != 0) SelectObject(dc, static_cast<HBRUSH>(brush));
  SIZE w;
  GetTextExtentPoint(dc, "W", 1, &w);
  const int y = (r.Height() - w.cy) / 2;
  int x = 0;
  UINT align = TA_LEFT;
  if (column.titleAlignment == kAlignCentre) {
    x = r.Width() / 2;
    align = TA_CENTER;
  } else if (column.titleAlignment == kAlignRight) {
    x = r.right;
    align = TA_RIGHT;
  }
  const UINT oldAlign = SetTextAlign(dc, align);
  ExtTextOut(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &r, column.title.c_str(),
             static_cast<int>(column.title.size()), nullptr);
  SetTextAlign(dc, oldAlign);
  HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
  HGDIOBJ old = SelectObject(dc, pen);
  Line(dc, 0, r.bottom - 1, r.right, r.bottom - 1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void PaintRaised(HDC dc, const RECT& r) {
  const int b = std::max(1, GetSystemMetrics(SM_CXBORDER));
  Fill(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  for (int step = 0; step < 2; ++step) {
    const int o = step * b;
    Fill(dc, r.left + o, r.top + o, r.right - o, r.top + o + b, COLOR_BTNHIGHLIGHT);
    Fill(dc, r.left + o, r.top + o, r.left + o + b, r.bottom - o, COLOR_BTNHIGHLIGHT);
    Fill(dc, r.left + o, r.bottom - o - b, r.right - o, r.bottom - o, COLOR_BTNSHADOW);
    Fill(dc, r.right - o - b, r.top + o, r.right - o, r.bottom - o, COLOR_BTNSHADOW);
  }
}

void PaintButton(HDC dc, RECT r) {
  Fill(dc, r.left, r.top, r.right, r.bottom, COLOR_BTNFACE);
  FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 4, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.left + 1, r.top + 1, r.left + 4, r.bottom - 1, COLOR_BTNHIGHLIGHT);
  Fill(dc, r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
  Fill(dc, r.right - 3, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

void PaintTitle(HWND title) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(title, &ps);
  GridState* g = StateOfTitle(title);
  ColumnRecord* column = ColumnOfTitle(title);
  if (g && column) {
    HGDIOBJ oldFont = 0;
    if (HFONT font = GetWindowWord(g->control, kControlFontWord)) {
      oldFont = SelectObject(dc, font);
    }
    RECT r;
    GetClientRect(title, &r);
    if (g->titleStyle == kGridTitlesFlat) {
      PaintFlat(*g, *column, title, dc, r);
    } else {
      if (g->titleStyle == kGridTitlesRaised) {
        PaintRaised(dc, r);
      } else {
        // With a border round the control, buttons sit one pixel up and to the left.
        if (GetWindowStyle(g->control) & WS_BORDER) r = RECT{-1, -1, r.right - 1, r.bottom - 1};
        PaintButton(dc, r);
      }
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      RECT text{r.left + 4, r.top + 2, r.right - 4, r.bottom - 2};
      DrawText(dc, column->title, &text,
               DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DrawAlignment(column->titleAlignment));
    }
    if (oldFont) SelectObject(dc, oldFont);
  }
  EndPaint(title, &ps);
}

// The drag line on the row area: a dotted line that drawing again removes. (A black pen in
// plain XOR would leave the area unchanged; NOT XOR inverts what it crosses.)
void DrawDragLine(const GridState& g) {
  HDC dc = GetDC(g.display);
  HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  const int oldMode = SetROP2(dc, R2_NOTXORPEN);
  Line(dc, g.drag.lineStart.x, g.drag.lineStart.y, g.drag.lineEnd.x, g.drag.lineEnd.y);
  SetROP2(dc, oldMode);
  SelectObject(dc, old);
  DeleteObject(pen);
  ReleaseDC(g.display, dc);
}

void DragStart(GridState& g, HWND title, LPARAM lParam) {
  ColumnRecord* column = ColumnOfTitle(title);
  if (!column) return;
  POINT press{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(title, &press);
  RECT titleRect;
  GetWindowRect(title, &titleRect);
  POINT rightEdge{titleRect.right, titleRect.top};
  ScreenToClient(g.display, &rightEdge);
  g.drag.dragging = true;
  g.drag.press = press;
  g.drag.last = press;
  g.drag.column = column->handle;
  g.drag.lineStart = POINT{rightEdge.x, 0};
  g.drag.lineEnd = POINT{rightEdge.x, g.clientHeight};
  DrawDragLine(g);
  SetCapture(g.display);
}

}  // namespace

void DragMove(GridState& g, POINT screen) {
  DrawDragLine(g);
  const int dx = screen.x - g.drag.last.x;
  g.drag.lineStart.x += dx;
  g.drag.lineEnd.x += dx;
  g.drag.last = screen;
  DrawDragLine(g);
}

void DragEnd(GridState& g, POINT screen) {
  DrawDragLine(g);
  g.drag.dragging = false;
  if (auto* column = LookupAs<ColumnRecord>(g.drag.column, HandleKind::kEngineOther)) {
    column->width = std::max(kMinimumColumnWidth, column->width + screen.x - g.drag.press.x);
  }
  g.drag.column = 0;
  UpdateScrollRanges(g);
  PositionTitles(g);
  InvalidateRect(g.display, nullptr, true);
  ReleaseCapture();
  SetFocus(g.control);
}

LRESULT TitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      PaintTitle(hwnd);
      return 0;
    case WM_LBUTTONDOWN: {
      GridState* g = StateOfTitle(hwnd);
      if (g && g->resizable && GetWindowWord(hwnd, kTitleResizableWord) && wParam == MK_LBUTTON) {
        DragStart(*g, hwnd, lParam);
      }
      return 0;
    }
    case WM_DESTROY:
      if (HCURSOR cursor = GetWindowWord(hwnd, kTitleCursorWord)) DestroyCursor(cursor);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace k8::bindings::grid
