// The application's column messages: hide, show, retitle, reorder, resize and align columns,
// and the title windows of a bound table.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/names.h"
#include "grid/grid_state.h"
#include "platform/input.h"

namespace k8::bindings::grid {
namespace {

using namespace platform;

// Carries out the application's column requests on the grid state. Columns are found by title,
// ignoring case, or by their index in the present order, and a request that names no column
// returns -1. Changes to width, order or visibility end in ColumnsChanged, which recomputes scroll
// ranges, moves the titles and repaints the rows. The records in g.columns and the values of each
// cached row share one order, so a reorder has to permute both, along with the selected column.
bool SameTitle(const std::string& a, const char* b) { return catalog::EqualsNoCase(a, b); }

// The first match wins, so of two columns with the same title the later one is not reached by
// title. The result counts hidden columns too.
int FindByTitle(const GridState& g, const char* title) {
  for (size_t i = 0; i < g.columns.size(); ++i) {
    if (SameTitle(g.columns[i]->title, title)) return static_cast<int>(i);
  }
  return -1;
}

// The index is unsigned, so this one comparison also turns away a negative number passed as
// WPARAM.
ColumnRecord* ColumnAt(GridState& g, WPARAM index) {
  return index < g.columns.size() ? g.columns[index].get() : nullptr;
}

// The entries of a choose-columns list: split at ",", leading blanks removed, cut at the first
// blank.
std::vector<std::string> ListEntries(const char* list) {
  std::vector<std::string> entries;
  std::string entry;
  std::istringstream in(list);
  while (std::getline(in, entry, ',')) {
    // For "Name, City desc" the second piece is " City desc"; dropping the leading blank and
    // cutting at the next one leaves "City". A piece of blanks alone becomes an empty entry.
    const size_t first = entry.find_first_not_of(' ');
    entry = first == std::string::npos ? std::string() : entry.substr(first);
    entries.push_back(entry.substr(0, entry.find(' ')));
  }
  return entries;
}

}  // namespace

LRESULT ShowColumnByTitle(GridState& g, const char* title, bool show) {
  if (!title) return -1;
  const int index = FindByTitle(g, title);
  if (index < 0) return -1;
  // With cell selection, a change to the selected column's visibility clears the selection; a row
  // selection stays.
  if (g.cellSelection && index == g.selectedColumn) Select(g, -1, -1);
  g.columns[static_cast<size_t>(index)]->shown = show;
  ColumnsChanged(g);
  return 0;
}

LRESULT SetTitle(GridState& g, WPARAM index, const char* title) {
  ColumnRecord* column = ColumnAt(g, index);
  if (!column || !title) return -1;
  column->title = title;
  if (column->titleWindow) InvalidateRect(column->titleWindow, nullptr, true);
  return 0;
}

LRESULT ChooseColumns(GridState& g, const char* list) {
  if (!list) return -1;
  for (size_t i = 0; i < g.columns.size(); ++i) {
    g.columns[i]->keep = false;
    // Remembers the place in the old order, which the row values and the selection still use until
    // they are permuted below.
    g.columns[i]->formerPosition = static_cast<int>(i);
  }
  std::vector<ColumnRecord*> order;
  for (const std::string& entry : ListEntries(list)) {
    const int index = FindByTitle(g, entry.c_str());
    if (index < 0) return -1;
    ColumnRecord* column = g.columns[static_cast<size_t>(index)].get();
    if (column->keep) continue;  // listed twice: its first place counts
    column->keep = true;
    column->shown = true;
    order.push_back(column);
  }
  // Columns missing from the list are hidden and follow the listed ones in their old relative
  // order, so order holds each column exactly once.
  for (const auto& column : g.columns) {
    if (!column->keep) {
      column->shown = false;
      order.push_back(column.get());
    }
  }
  // The records and every cached row's values in the new order.
  std::vector<std::unique_ptr<ColumnRecord>> records(g.columns.size());
  std::vector<int> from(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    // from maps new position to old. With columns A, B, C and the list "C,A" the order is C, A, B
    // and from is {2, 0, 1}; a row's values a, b, c become c, a, b.
    from[i] = order[i]->formerPosition;
    records[i] = std::move(g.columns[static_cast<size_t>(from[i])]);
  }
  g.columns = std::move(records);
  for (CachedRow& row : g.rows) {
    std::vector<RowPool::Ref> values(row.values.size());
    for (size_t i = 0; i < from.size() && i < values.size(); ++i) {
      values[i] = row.values[static_cast<size_t>(from[i])];
    }
    row.values = std::move(values);
  }
  if (g.cellSelection && g.selectedColumn >= 0) {
    // Finds where the selected column went: in the example above a selected A, old index 0, is now
    // at 1. If it has been hidden, the selection is cleared instead.
    auto moved = std::find(from.begin(), from.end(), g.selectedColumn);
    const int now = static_cast<int>(moved - from.begin());
    if (moved != from.end() && g.columns[static_cast<size_t>(now)]->shown) {
      g.selectedColumn = now;
    } else {
      Select(g, -1, -1);
    }
  }
  ColumnsChanged(g);
  return 0;
}

LRESULT SetColumnWidth(GridState& g, WPARAM index, int characters) {
  ColumnRecord* column = ColumnAt(g, index);
  if (!column || characters < 0) return -1;
  column->widthInCharacters = characters;
  column->width = PixelWidth(g, characters);
  ColumnsChanged(g);
  return 0;
}

// kAllColumns applies the alignment to the whole grid. A value outside the left-to-right range
// alters no column, but the repaint still runs and 0 is returned.
LRESULT SetAlignment(GridState& g, WPARAM index, int alignment, bool titles) {
  if (index != kAllColumns && !ColumnAt(g, index)) return -1;
  const bool valid = alignment >= kAlignLeft && alignment <= kAlignRight;
  for (size_t i = 0; i < g.columns.size(); ++i) {
    if (index != kAllColumns && i != index) continue;
    ColumnRecord& column = *g.columns[i];
    if (valid) {
      (titles ? column.titleAlignment : column.dataAlignment) = static_cast<Alignment>(alignment);
    }
  }
  if (titles) {
    PositionTitles(g);
  } else {
    InvalidateRect(g.display, nullptr, true);
  }
  return 0;
}

void CreateTitleWindows(GridState& g) {
  for (size_t i = 0; i < g.columns.size(); ++i) {
    ColumnRecord& column = *g.columns[i];
    // A repeated call replaces the title windows, so a surviving one is destroyed before its
    // handle is overwritten.
    if (column.titleWindow && IsWindow(column.titleWindow)) DestroyWindow(column.titleWindow);
    // Created with no size; PositionTitles gives them their place. The id follows column.number,
    // which a reorder by ChooseColumns leaves alone.
    column.titleWindow =
        CreateWindow(kGridTitleClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, g.control,
                     static_cast<platform::HANDLE16>(kFirstTitleId + column.number), 0, nullptr);
    if (!column.titleWindow) continue;
    SetWindowWord(column.titleWindow, kTitleStateWord, g.handle);
    SetWindowWord(column.titleWindow, kTitleColumnWord, column.handle);
    SetWindowWord(column.titleWindow, kTitleResizableWord, g.resizable ? 1 : 0);
  }
  // The class cursor of the titles: the library's "RESIZE" when columns may be resized.
  if (!g.columns.empty() && g.columns.front()->titleWindow) {
    HWND first = g.columns.front()->titleWindow;
    HCURSOR cursor = g.resizable ? LoadCursor(0, std::string("RESIZE")) : 0;
    if (cursor == 0) cursor = LoadCursor(0, IDC_ARROW);
    // A class cursor is shared by the windows of the class, so setting it through the first title
    // is enough, and it reaches the titles of other grids as well.
    SetClassWord(first, GCW_HCURSOR, cursor);
  }
}

}  // namespace k8::bindings::grid
