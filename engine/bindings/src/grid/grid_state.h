// The state of one grid control, kept by its row area ("K8TableDisplay"), and the helpers the
// grid's files share. Coordinates are the row area's unless a name says otherwise.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bindings/grid.h"
#include "grid/row_pool.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace k8::bindings {
// The calls given to RegisterGridClasses.
const GridCalls* GridCallsInUse();
}  // namespace k8::bindings

namespace k8::bindings::grid {

using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::POINT;
using platform::RECT;
using platform::UINT;
using platform::WPARAM;

enum Alignment : uint8_t { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

// Extra words of the windows.
inline constexpr int kControlDisplayWord = 0;  // "K8Table": the row area
inline constexpr int kControlFontWord = 2;     // "K8Table": the font
inline constexpr int kControlExtraBytes = 4;
inline constexpr int kTitleStateWord = 0;   // "K8TableTitle": grid state handle
inline constexpr int kTitleColumnWord = 2;  // column record handle
inline constexpr int kTitleCursorWord = 4;  // resize cursor to destroy
inline constexpr int kTitleResizableWord = 6;
inline constexpr int kTitleExtraBytes = 8;
inline constexpr int kDisplayStateWord = 0;  // "K8TableDisplay": grid state handle
inline constexpr int kDisplayExtraBytes = 2;

inline constexpr int kFirstTitleId = 99;  // title of column i has id 99 + i
inline constexpr int kMinimumColumnWidth = 6;
inline constexpr int kTitleExtraHeight = 10;

struct ColumnRecord {
  platform::HANDLE16 handle = 0;
  std::string title;  // initially the column name
  bool shown = true;
  bool keep = false;  // while reordering
  int widthInCharacters = 0;
  int formerPosition = 0;  // while reordering
  int16_t number = 0;      // 1-based position in the table
  int16_t type = 0;
  int width = 0;  // pixels
  HWND titleWindow = 0;
  Alignment dataAlignment = kAlignLeft;
  Alignment titleAlignment = kAlignLeft;
  std::string qualifiedName;  // "TABLE.COLUMN"
};

// A cached row: its reference text and one value text per column record in column order.
struct CachedRow {
  RowPool::Ref reference = 0;
  std::vector<RowPool::Ref> values;
};

struct DragState {
  bool dragging = false;
  POINT press;      // screen coordinates
  POINT last;       // screen coordinates
  POINT lineStart;  // row area
  POINT lineEnd;
  platform::HANDLE16 column = 0;
};

struct GridState {
  platform::HANDLE16 handle = 0;
  const GridCalls* calls = nullptr;
  HWND control = 0;  // the "K8Table" window
  HWND display = 0;  // the row area
  std::vector<CachedRow> rows;
  std::vector<std::unique_ptr<ColumnRecord>> columns;  // column order on screen
  K8USER user = 0;
  K8TABLE table = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  int characterWidth = 0;
  int rowHeight = 0;
  int titleHeight = 0;
  int batchSize = 0;
  int rowsRead = 0;
  int totalWidth = 0;
  bool laidOut = false;
  bool automaticBatch = true;
  bool resizable = true;
  bool hasFocus = false;
  bool gridLines = false;
  int titleStyle = 0;  // 0, kGridTitlesFlat, kGridTitlesRaised or kGridTitlesButton
  platform::TEXTMETRIC metrics;
  RowPool pool;
  int selectedColumn = -1;
  int selectedRow = -1;
  int previousColumn = -1;
  int previousRow = -1;
  bool cellSelection = false;
  bool selectionAllowed = true;
  RECT selectionRect;
  RECT focusRect;
  bool firstReadPending = true;
  bool atBeginning = true;
  bool atEnd = false;
  bool cursorMoved = false;
  DragState drag;
  int firstVisibleRow = 0;
  int verticalMax = 0;
  int horizontalPosition = 0;
  int horizontalMax = 0;
};

// The state of a row area or of a "K8Table" window (through its row area); nullptr for none.
GridState* StateOfDisplay(HWND display);
GridState* StateOfControl(HWND control);

// Metrics of the control's font into the state.
void Measure(GridState& g);
int RowsPerPage(const GridState& g);
int PixelWidth(const GridState& g, int characters);
void UpdateScrollRanges(GridState& g);
void PositionTitles(GridState& g);
// Scroll ranges, titles and row area after a change of the columns.
void ColumnsChanged(GridState& g);

// Paging (grid_paging.cpp).
LRESULT BindTable(GridState& g, K8USER user, K8TABLE table);
// refreshing: the refresh has placed the cursor before the page's first row.
LRESULT ReadPage(GridState& g, bool forward, bool refreshing = false);
LRESULT Refresh(GridState& g, int rowToSelect);
LRESULT GoToSelectedRow(GridState& g);
void ClearCache(GridState& g, size_t newBlockSize);
void ReleaseColumns(GridState& g);
// The cached text of a cell, or nullptr when it cannot be reached.
const char* CellText(const GridState& g, size_t row, size_t column);

// Columns (grid_columns.cpp).
LRESULT ShowColumnByTitle(GridState& g, const char* title, bool show);
LRESULT SetTitle(GridState& g, WPARAM column, const char* title);
LRESULT ChooseColumns(GridState& g, const char* list);
LRESULT SetColumnWidth(GridState& g, WPARAM column, int characters);
LRESULT SetAlignment(GridState& g, WPARAM column, int alignment, bool titles);
void CreateTitleWindows(GridState& g);

// Selection, painting and input of the row area (grid_display.cpp).
LRESULT Select(GridState& g, int row, int column);
void ComputeSelectionRects(GridState& g);
void Notify(const GridState& g, int code);
LRESULT DisplayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void HandleKey(GridState& g, UINT key);
// Left edge of a column (index in column order) in row-area coordinates.
int ColumnLeft(const GridState& g, int column);

// Titles (grid_titles.cpp).
LRESULT TitleProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void DragMove(GridState& g, POINT screen);
void DragEnd(GridState& g, POINT screen);

// "Memory lock error" box of the grid.
void ShowMemoryLockError();

}  // namespace k8::bindings::grid
