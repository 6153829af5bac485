// The "LISTBOX" class: sorted or unsorted single-selection lists of texts with item data, tab
// stops in dialog units, and the selection-change and double-click notifications.
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

#include "controls/controls_internal.h"
#include "controls/text_list.h"
#include "gdi/gdi_internal.h"

namespace platform::detail {
namespace {

constexpr int kDefaultTabStop = 32;  // dialog units between tab stops when none are set

// The list here is the authority: messages are answered from it, and the QListWidget, which exists
// only when a GUI is available, repeats it row for row under the same indices. A change goes to
// the list first and then to the widget.
struct ListBoxState {
  TextList list;
  // The row last asked for with LB_SETTOPINDEX. It answers LB_GETTOPINDEX only while there is no
  // widget; otherwise the widget is asked what it really shows.
  int top = 0;
  std::vector<int> tabStops;  // dialog units, ascending
};

ListBoxState* StateOf(HWND hwnd) { return ControlState<ListBoxState>(hwnd); }
bool Notifies(HWND hwnd) { return (GetWindowStyle(hwnd) & LBS_NOTIFY) != 0; }

// Pixel positions of the tab stops, from the list box font's dialog base units.
std::vector<int> TabStopPixels(HWND hwnd) {
  ListBoxState* state = StateOf(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  std::vector<int> pixels;
  // An empty answer is still usable: NextTabStop then moves on by one pixel for each tab.
  if (!state || !record) return pixels;
  SIZE base = DialogBaseUnitsOf(record->font);
  // A horizontal dialog unit is a quarter of the base width, so 32 units at a base width of 8 give
  // 64 pixels.
  for (int du : state->tabStops) pixels.push_back(du * base.cx / 4);
  if (pixels.empty()) pixels.push_back(kDefaultTabStop * base.cx / 4);
  return pixels;
}

// The next tab stop after offset: the stops set, then (one stop only) its multiples.
int NextTabStop(const std::vector<int>& stops, int offset) {
  for (int stop : stops) {
    if (stop > offset) return stop;
  }
  // The result is strictly beyond offset: with a single stop at 64, offset 70 gives 128, and so
  // does 64 itself.
  if (stops.size() == 1 && stops[0] > 0) return (offset / stops[0] + 1) * stops[0];
  // Past the last of several stops, or with a single stop of zero or less, a tab still moves the
  // text on by one pixel.
  return offset + 1;
}

// Draws an item's text with its tab characters expanded to the list's tab stops.
class TabbedItemDelegate : public QStyledItemDelegate {
 public:
  TabbedItemDelegate(HWND hwnd, QObject* parent) : QStyledItemDelegate(parent), hwnd_(hwnd) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QtEntry entry;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString text = opt.text;
    // With the text taken out, the style draws only the background and the selection; the pieces
    // of text are drawn over them below.
    opt.text.clear();
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QRect area = opt.rect.adjusted(2, 0, -2, 0);
    QFontMetricsF metrics(opt.font);
    // Worked out anew on each paint, so SetTabStops needs nothing more than a repaint of the
    // viewport.
    std::vector<int> stops = TabStopPixels(hwnd_);
    // Pixels from the left of the text area to the next piece. With one stop at 64, "ab", a tab
    // and "c", where "ab" is 20 pixels wide, the first piece is drawn at 0, x becomes 20, and "c"
    // lands on 64.
    int x = 0;
    const QStringList pieces = text.split(QLatin1Char('\t'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
      if (i > 0) x = NextTabStop(stops, x);
      // A piece that starts beyond the right edge gets a width of zero rather than a negative one.
      QRect cell(area.left() + x, area.top(), std::max(0, area.width() - x), area.height());
      painter->drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, pieces[i]);
      x += static_cast<int>(metrics.horizontalAdvance(pieces[i]) + 0.5);
    }
    painter->restore();
  }

 private:
  HWND hwnd_;
};

QListWidget* WidgetOf(HWND hwnd) { return ControlWidget<QListWidget>(hwnd); }

// Brings the widget's row in line with the stored selection. Its signals are blocked meanwhile, so
// a selection made by the program does not come back through UserSelected.
void ShowSelection(HWND hwnd) {
  QListWidget* list = WidgetOf(hwnd);
  ListBoxState* state = StateOf(hwnd);
  if (!list || !state) return;
  QSignalBlocker block(list);
  // Qt keeps the current row apart from the selection, so both have to be cleared.
  if (state->list.selected < 0) {
    list->clearSelection();
    list->setCurrentRow(-1);
  } else {
    list->setCurrentRow(state->list.selected);
  }
  list->viewport()->update();
}

// Takes over a row change that came from the widget. The row is stored before the parent is
// notified, so a parent that asks for LB_GETCURSEL in response gets the new one; a row equal to
// the stored one raises no notification.
void UserSelected(HWND hwnd, int row) {
  ListBoxState* state = StateOf(hwnd);
  if (!state || row == state->list.selected) return;
  state->list.selected = row;
  if (Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
}

QWidget* MakeWidget(HWND hwnd, QWidget* parent) {
  auto* list = new QListWidget(parent);
  uint32_t style = GetWindowStyle(hwnd);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows of equal height are also what ItemHeight and ItemRect build on: they measure row 0 and
  // multiply.
  list->setUniformItemSizes(true);
  // setItemDelegate does not take ownership; the delegate is freed because the list is its parent.
  list->setItemDelegate(new TabbedItemDelegate(hwnd, list));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Qt::ScrollBarPolicy vertical = Qt::ScrollBarAlwaysOff;
  // LBS_DISABLENOSCROLL counts only together with WS_VSCROLL; without WS_VSCROLL there is no bar
  // at all.
  if (style & WS_VSCROLL) {
    vertical = (style & LBS_DISABLENOSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  }
  list->setVerticalScrollBarPolicy(vertical);
  if (!(style & WS_BORDER)) list->setFrameShape(QFrame::NoFrame);
  QObject::connect(list, &QListWidget::currentRowChanged, list, [hwnd](int row) {
    QtEntry entry;
    UserSelected(hwnd, row);
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, list, [hwnd](QListWidgetItem*) {
    QtEntry entry;
    if (Notifies(hwnd)) NotifyParent(hwnd, LBN_DBLCLK);
  });
  return list;
}

LRESULT Insert(HWND hwnd, intptr_t index, const std::string& text) {
  ListBoxState* state = StateOf(hwnd);
  if (state->list.Full()) {
    if (Notifies(hwnd)) NotifyParent(hwnd, LBN_ERRSPACE);
    return LB_ERRSPACE;
  }
  // The list turns -1 or an index past the end into the end, so the widget has to be given the
  // index answered here and not the one passed in.
  index = state->list.Insert(index, text);
  if (QListWidget* list = WidgetOf(hwnd)) {
    QSignalBlocker block(list);
    list->insertItem(static_cast<int>(index), QtText(text));
    // An item inserted at or before the selected one has moved the stored selection down by one.
    ShowSelection(hwnd);
  }
  return index;
}

LRESULT AddString(HWND hwnd, const std::string& text) {
  // Sorting applies to LB_ADDSTRING alone; LB_INSERTSTRING calls Insert with the caller's index,
  // even when LBS_SORT is set.
  bool sorted = (GetWindowStyle(hwnd) & LBS_SORT) != 0;
  return Insert(hwnd, StateOf(hwnd)->list.PlaceFor(text, sorted), text);
}

LRESULT Delete(HWND hwnd, WPARAM index) {
  ListBoxState* state = StateOf(hwnd);
  if (!state->list.Valid(index)) return LB_ERR;
  int i = static_cast<int>(index);
  state->list.Erase(i);
  if (QListWidget* list = WidgetOf(hwnd)) {
    // When the current row is taken out, Qt picks another one. Unblocked, that would reach
    // UserSelected and be stored and reported as the user's choice; ShowSelection then puts the
    // stored selection back.
    QSignalBlocker block(list);
    // takeItem hands the item over to the caller, who has to delete it.
    delete list->takeItem(i);
    ShowSelection(hwnd);
  }
  return state->list.Count();
}

// Drops the items, the selection and the top row; the tab stops stay.
LRESULT Reset(HWND hwnd) {
  ListBoxState* state = StateOf(hwnd);
  state->list.Clear();
  state->top = 0;
  if (QListWidget* list = WidgetOf(hwnd)) {
    QSignalBlocker block(list);
    list->clear();
  }
  return 0;
}

// An index outside the list, -1 included, clears the selection and answers LB_ERR. The parent gets
// no LBN_SELCHANGE for a selection set this way.
LRESULT SetCurSel(HWND hwnd, WPARAM index) {
  ListBoxState* state = StateOf(hwnd);
  bool valid = state->list.Valid(index);
  state->list.selected = valid ? static_cast<int>(index) : -1;
  ShowSelection(hwnd);
  return valid ? static_cast<LRESULT>(index) : LB_ERR;
}

LRESULT Find(HWND hwnd, WPARAM start, const std::string& text, bool exact) {
  int found = StateOf(hwnd)->list.Find(start, text, exact);
  return found < 0 ? LB_ERR : found;
}

LRESULT SetTabStops(HWND hwnd, WPARAM count, LPARAM stops) {
  ListBoxState* state = StateOf(hwnd);
  state->tabStops.clear();
  const int* values = reinterpret_cast<const int*>(stops);
  // A null pointer or a count of zero leaves no stops, and TabStopPixels falls back to the default
  // spacing.
  for (WPARAM i = 0; values && i < count; ++i) state->tabStops.push_back(values[i]);
  // NextTabStop takes the first stop greater than the offset, which is the nearest one only in
  // ascending order.
  std::sort(state->tabStops.begin(), state->tabStops.end());
  if (QListWidget* list = WidgetOf(hwnd)) list->viewport()->update();
  return 1;
}

// Measures the first row; an empty list, or one without a widget, answers the height of the font's
// dialog base units instead.
int ItemHeight(HWND hwnd) {
  if (QListWidget* list = WidgetOf(hwnd); list && list->count() > 0) {
    int height = list->sizeHintForRow(0);
    if (height > 0) return height;
  }
  return DialogBaseUnitsOf(FindWindowRecord(hwnd)->font).cy;
}

LRESULT TopIndex(HWND hwnd) {
  ListBoxState* state = StateOf(hwnd);
  if (QListWidget* list = WidgetOf(hwnd)) {
    // The point lies just inside the top left corner of the viewport. An empty list has no item
    // there and answers 0.
    QListWidgetItem* item = list->itemAt(1, 1);
    return item ? list->row(item) : 0;
  }
  return state->top;
}

LRESULT SetTopIndex(HWND hwnd, WPARAM index) {
  ListBoxState* state = StateOf(hwnd);
  if (!state->list.Valid(index)) return LB_ERR;
  state->top = static_cast<int>(index);
  if (QListWidget* list = WidgetOf(hwnd)) {
    // Rows near the end may not be able to reach the top, and LB_GETTOPINDEX then answers the row
    // that did.
    list->scrollToItem(list->item(state->top), QAbstractItemView::PositionAtTop);
  }
  return 0;
}

LRESULT ItemRect(HWND hwnd, WPARAM index, LPARAM out) {
  ListBoxState* state = StateOf(hwnd);
  if (!state->list.Valid(index) || out == 0) return LB_ERR;
  int height = ItemHeight(hwnd);
  // Counted from the top row, so items scrolled off above get negative coordinates. With top row 3
  // and height 16, item 5 spans 32 to 48 and item 1 starts at -32.
  int row = static_cast<int>(index) - static_cast<int>(TopIndex(hwnd));
  RECT client;
  GetClientRect(hwnd, &client);
  *reinterpret_cast<RECT*>(out) = RECT{0, row * height, client.right, (row + 1) * height};
  return 0;
}

LRESULT OnCreate(HWND hwnd) {
  CreateControlState<ListBoxState>(hwnd);
  WindowRecord* record = FindWindowRecord(hwnd);
  // Without a GUI no widget is made, and the messages work on the state alone.
  if (GuiAvailable()) RealizeControl(hwnd, MakeWidget(hwnd, ParentWidgetFor(record)));
  return 0;
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT common = 0;
  if (HandleCommonMessage(hwnd, msg, wParam, lParam, &common)) return common;
  if (msg == WM_NCCREATE) return 1;
  if (msg == WM_CREATE) return OnCreate(hwnd);
  if (msg == WM_NCDESTROY) {
    DeleteControlState<ListBoxState>(hwnd);
    return 0;
  }
  ListBoxState* state = StateOf(hwnd);
  // There is no state before WM_CREATE or after WM_NCDESTROY. Insert, Delete, Reset and other
  // helpers use StateOf without checking it and rely on this test.
  if (!state) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case LB_ADDSTRING: return AddString(hwnd, TextParam(lParam));
    case LB_INSERTSTRING:
      // The signed cast keeps -1 negative, which the list takes as "at the end".
      return Insert(hwnd, static_cast<intptr_t>(wParam), TextParam(lParam));
    case LB_DELETESTRING: return Delete(hwnd, wParam);
    case LB_RESETCONTENT: return Reset(hwnd);
    case LB_SETCURSEL: return SetCurSel(hwnd, wParam);
    case LB_GETCURSEL: return state->list.selected < 0 ? LB_ERR : state->list.selected;
    case LB_GETSEL:
      if (!state->list.Valid(wParam)) return LB_ERR;
      return static_cast<int>(wParam) == state->list.selected ? 1 : 0;
    case LB_SETSEL: return LB_ERR;  // single selection only
    case LB_GETSELCOUNT: return LB_ERR;
    case LB_GETTEXT:
      if (!state->list.Valid(wParam)) return LB_ERR;
      return CopyToBuffer(state->list.At(wParam).text, lParam);
    case LB_GETTEXTLEN:
      if (!state->list.Valid(wParam)) return LB_ERR;
      return static_cast<LRESULT>(state->list.At(wParam).text.size());
    case LB_GETCOUNT: return state->list.Count();
    case LB_FINDSTRING: return Find(hwnd, wParam, TextParam(lParam), false);
    case LB_FINDSTRINGEXACT: return Find(hwnd, wParam, TextParam(lParam), true);
    case LB_SELECTSTRING: {
      LRESULT found = Find(hwnd, wParam, TextParam(lParam), false);
      // A miss leaves the selection alone; passing LB_ERR on to SetCurSel would clear it.
      if (found != LB_ERR) SetCurSel(hwnd, static_cast<WPARAM>(found));
      return found;
    }
    case LB_SETTABSTOPS: return SetTabStops(hwnd, wParam, lParam);
    case LB_GETITEMDATA:
      if (!state->list.Valid(wParam)) return LB_ERR;
      return state->list.At(wParam).data;
    case LB_SETITEMDATA:
      if (!state->list.Valid(wParam)) return LB_ERR;
      state->list.At(wParam).data = lParam;
      return 0;
    case LB_GETTOPINDEX: return TopIndex(hwnd);
    case LB_SETTOPINDEX: return SetTopIndex(hwnd, wParam);
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd);
    case LB_GETITEMRECT: return ItemRect(hwnd, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      if (Notifies(hwnd)) NotifyParent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (Notifies(hwnd)) NotifyParent(hwnd, LBN_KILLFOCUS);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterListBoxClass() { RegisterControlClass("LISTBOX", ListBoxProc); }

}  // namespace platform::detail
