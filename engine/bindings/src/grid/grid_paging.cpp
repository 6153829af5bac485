// Binding the grid to a table and reading it a page at a time through the exported calls. The
// control never reads more than a page: moving beyond it is the application's business.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "grid/grid_state.h"
#include "platform/handles.h"
#include "platform/input.h"

namespace k8::bindings::grid {
namespace {

using namespace platform;

constexpr int kNumericType = 2;
constexpr int kDateType = 3;
constexpr int kBinaryType = 7;
constexpr size_t kNameBuffer = 100;
constexpr size_t kRowValuesRoom = 20;
constexpr uint16_t kBinaryTextLength = 10;
constexpr uint16_t kDateTextLength = 200;
constexpr char kBinaryData[] = "** data **";

// The wait cursor for the length of a read.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

// Copies text into a new pool allocation of room bytes (text cut to fit); 0 when refused.
RowPool::Ref PoolText(RowPool& pool, std::string_view text, size_t room) {
  RowPool::Ref ref = pool.Allocate(room);
  char* bytes = pool.Lock(ref);
  if (!bytes) return 0;
  const size_t n = std::min(text.size(), room - 1);
  if (n > 0) std::memcpy(bytes, text.data(), n);
  bytes[n] = '\0';
  return ref;
}

std::string_view WithoutLeadingBlanks(const char* text) {
  std::string_view view(text);
  const size_t first = view.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : view.substr(first);
}

// Reads the current row's reference and values into the cache.
bool CacheCurrentRow(GridState& g) {
  const GridCalls& c = *g.calls;
  CachedRow row;
  row.values.reserve(kRowValuesRoom);
  const int16_t refSize = c.getRefSize(g.user, g.table);
  if (refSize <= 0) return false;
  row.reference = g.pool.Allocate(static_cast<size_t>(refSize) + 10);
  char* reference = g.pool.Lock(row.reference);
  if (!reference || !c.makeRowRef(g.user, g.table, reference)) return false;
  std::string buffer;
  for (const auto& column : g.columns) {
    uint16_t length = 0;
    if (column->type == kBinaryType) {
      length = kBinaryTextLength;
    } else if (column->type == kDateType) {
      length = kDateTextLength;
    } else if (!c.getTextLengthPos(g.user, g.table, column->number, &length)) {
      return false;
    }
    buffer.assign(static_cast<size_t>(length) + 2, '\0');
    if (column->type == kBinaryType) {
      if (c.getBinaryLength(g.user, g.table, column->qualifiedName.c_str()) > 0) {
        std::memcpy(buffer.data(), kBinaryData, sizeof kBinaryData);
      }
    } else if (column->type == kDateType) {
      if (!c.getDate(g.user, g.table, column->qualifiedName.c_str(), buffer.data())) return false;
    } else if (!c.getTextPos(g.user, g.table, column->number, buffer.data())) {
      return false;
    }
    std::string_view text = WithoutLeadingBlanks(buffer.c_str());
    RowPool::Ref value = PoolText(g.pool, text, static_cast<size_t>(length) + 2);
    if (value == 0) return false;
    row.values.push_back(value);
  }
  g.rows.push_back(std::move(row));
  return true;
}

bool GoToReference(GridState& g, RowPool::Ref ref) {
  const char* reference = g.pool.Lock(ref);
  return reference && g.calls->getRowByRef(g.user, g.table, reference);
}

LRESULT ReadPageSteps(GridState& g, bool forward, bool refreshing) {
  const GridCalls& c = *g.calls;
  if (g.table == 0) return -1;
  if (g.firstReadPending) {
    g.atBeginning = true;
    g.atEnd = false;
  }
  if ((forward && g.atEnd) || (!forward && g.atBeginning)) return 0;
  if (g.automaticBatch) g.batchSize = RowsPerPage(g);
  bool fromFirst = g.firstReadPending;
  uint8_t found = 0;
  if (!forward && !g.firstReadPending) {
    if (g.rows.empty()) return 0;
    if (!GoToReference(g, g.rows.front().reference)) return -1;
    int steps = 0;
    found = 1;
    while (steps < g.batchSize + 1) {
      if (!c.getPrevRow(g.user, g.table, &found)) return -1;
      if (!found) break;
      ++steps;
    }
    if (!found) {
      fromFirst = true;
      g.atBeginning = true;
    }
    if (steps == 0) {
      g.atBeginning = true;
      g.atEnd = false;
      return 0;
    }
  } else if (g.cursorMoved && !g.rows.empty()) {
    const size_t last = std::min(static_cast<size_t>(std::max(g.batchSize, 1)), g.rows.size());
    if (!GoToReference(g, g.rows[last - 1].reference)) return -1;
    g.atEnd = false;
  } else if (forward && g.atBeginning && !refreshing && !g.firstReadPending && !g.rows.empty()) {
    // A previous page refused on the first page leaves the cursor before the first row: the next
    // page follows the cached one, it does not show the first page again.
    if (!GoToReference(g, g.rows.back().reference)) return -1;
    g.atBeginning = false;
  }
  if (g.atBeginning) fromFirst = true;

  int rowsRead = 0;
  for (;;) {
    found = 0;
    if (rowsRead == 0 && fromFirst) {
      if (!c.getFirstRow(g.user, g.table, &found)) return -1;
    } else if (!c.getNextRow(g.user, g.table, &found)) {
      break;  // the rows obtained so far make the page
    }
    if (!found) {
      g.atEnd = true;
      break;
    }
    ++rowsRead;
    g.atBeginning = false;
    g.atEnd = false;
    if (rowsRead == 1) ClearCache(g, RowPool::kLaterBlockSize);
    if (!CacheCurrentRow(g)) return -1;
    if (rowsRead >= g.batchSize) break;
  }
  if (rowsRead > 0) {
    g.rowsRead = rowsRead;
    g.firstVisibleRow = 0;
  }
  UpdateScrollRanges(g);
  g.firstReadPending = false;
  return 0;
}

std::string NameAt(const GridState& g, decltype(&DB_COLUMNNAME) call, int16_t position, bool* ok) {
  char buffer[kNameBuffer] = {};
  *ok = call(g.user, g.table, position, buffer) != 0;
  buffer[kNameBuffer - 1] = '\0';
  return buffer;
}

bool BuildColumns(GridState& g) {
  const GridCalls& c = *g.calls;
  const int16_t count = c.numColumns(g.user, g.table);
  for (int16_t i = 1; i <= count; ++i) {
    auto column = std::make_unique<ColumnRecord>();
    column->number = i;
    bool ok = false;
    column->qualifiedName = NameAt(g, c.qualifiedColumnName, i, &ok);
    if (!ok || !c.columnType(g.user, g.table, i, &column->type)) return false;
    const std::string name = NameAt(g, c.columnName, i, &ok);
    int16_t width = 0;
    if (!ok || !c.columnWidth(g.user, g.table, i, &width)) return false;
    column->dataAlignment = column->type == kNumericType ? kAlignRight : kAlignLeft;
    column->widthInCharacters = std::max<int>(width, static_cast<int>(name.size()));
    column->width = PixelWidth(g, column->widthInCharacters);
    column->title = name;
    column->handle = RegisterHandle(HandleKind::kEngineOther, column.get());
    if (column->handle == 0) return false;
    g.columns.push_back(std::move(column));
  }
  return true;
}

}  // namespace

void ClearCache(GridState& g, size_t newBlockSize) {
  g.rows.clear();
  g.pool.Clear(newBlockSize);
}

void ReleaseColumns(GridState& g) {
  for (const auto& column : g.columns) {
    if (column->titleWindow && IsWindow(column->titleWindow)) {
      DestroyWindow(column->titleWindow);
    }
    ReleaseHandle(column->handle);
  }
  g.columns.clear();
}

LRESULT BindTable(GridState& g, K8USER user, K8TABLE table) {
  if (g.user != 0 || g.table != 0 || !g.columns.empty()) {
    ReleaseColumns(g);
    ClearCache(g, RowPool::kFirstBlockSize);
    g.user = 0;
    g.table = 0;
    g.rowsRead = 0;
    g.selectedRow = g.selectedColumn = -1;
    g.firstReadPending = true;
    g.atBeginning = true;
    g.atEnd = false;
    g.cursorMoved = false;
    g.firstVisibleRow = 0;
    g.horizontalPosition = 0;
    UpdateScrollRanges(g);
    InvalidateRect(g.display, nullptr, true);
  }
  if (user == 0 || table == 0) return -1;
  g.user = user;
  g.table = table;
  if (!BuildColumns(g)) {
    ReleaseColumns(g);
    g.user = 0;
    g.table = 0;
    return -1;
  }
  if (g.titleStyle != 0) CreateTitleWindows(g);
  UpdateScrollRanges(g);
  PositionTitles(g);
  return 0;
}

LRESULT ReadPage(GridState& g, bool forward, bool refreshing) {
  WaitCursor wait;
  const LRESULT result = ReadPageSteps(g, forward, refreshing);
  g.cursorMoved = false;
  return result;
}

LRESULT Refresh(GridState& g, int rowToSelect) {
  if (g.table == 0) return -1;
  const GridCalls& c = *g.calls;
  bool survived = false;
  for (size_t i = 0; i < g.rows.size() && !survived; ++i) {
    const char* reference = g.pool.Lock(g.rows[i].reference);
    if (!reference) continue;
    c.enableErrorHandling(g.user, 0);
    survived = c.getRowByRef(g.user, g.table, reference) != 0;
    c.enableErrorHandling(g.user, 1);
  }
  g.cursorMoved = false;
  g.atEnd = false;
  if (survived) {
    uint8_t found = 0;
    if (!c.getPrevRow(g.user, g.table, &found)) return -1;
    if (!found) g.atBeginning = true;
  } else {
    g.atBeginning = true;
    ClearCache(g, RowPool::kLaterBlockSize);
    g.rowsRead = 0;
  }
  // The read starts at the row after the current one, or at the first row.
  g.firstReadPending = false;
  const LRESULT result = ReadPage(g, true, true);
  // A selection beyond the rows now cached goes.
  if (g.rows.empty()) g.rowsRead = 0;
  if (g.selectedRow >= static_cast<int>(g.rows.size())) Select(g, -1, -1);
  UpdateScrollRanges(g);
  InvalidateRect(g.display, nullptr, true);
  if (result != -1 && rowToSelect != -1) Select(g, rowToSelect, g.selectedColumn);
  return result;
}

LRESULT GoToSelectedRow(GridState& g) {
  if (!g.selectionAllowed || g.selectedRow < 0 ||
      g.selectedRow >= static_cast<int>(g.rows.size())) {
    return -1;
  }
  if (!GoToReference(g, g.rows[static_cast<size_t>(g.selectedRow)].reference)) return -1;
  g.cursorMoved = true;
  return 0;
}

const char* CellText(const GridState& g, size_t row, size_t column) {
  if (row >= g.rows.size() || column >= g.rows[row].values.size()) return nullptr;
  return g.pool.Lock(g.rows[row].values[column]);
}

}  // namespace k8::bindings::grid
