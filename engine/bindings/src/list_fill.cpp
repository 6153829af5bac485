/*
 * Fills a list box with one line per row, or a combo box with one column's text per row. Both
 * entry points refuse unsuitable columns before they touch the control, then clear it if asked,
 * switch its redrawing off and hand a lambda to a shared walk over the rows. The lambda makes the
 * text of the current row and sends it to the control, and the first failure ends the walk. Rows
 * are reached by positioning the caller's own table instance, and nothing here restores an earlier
 * position.
 */
#include "bindings/list_fill.h"

#include <string>
#include <vector>

#include "bindings/tab_stops.h"
#include "frame/warnings.h"
#include "messages.h"
#include "platform/controls.h"
#include "query/table_navigation.h"
#include "query/value_access.h"
#include "redraw_switch.h"
#include "value_texts.h"

namespace k8::bindings {
namespace {

using catalog::ColumnType;
using platform::HWND;
using query::ColumnBinding;
using query::NavigationMode;
using query::TableInstance;

// The first Binary or Memo column of the definition, in column order, decides the refusal.
const char* RefusalOfColumns(const catalog::TableDefinition& definition) {
  // The whole definition is searched, so a Binary or Memo column refuses the table even when its
  // binding is not visible.
  for (const catalog::Column* column : definition.columns) {
    if (column->Type() == ColumnType::kBinary) return message::kListBinary;
    if (column->Type() == ColumnType::kMemo) return message::kListMemo;
  }
  return nullptr;
}

bool SetTabStops(Session& session, const TableInstance& instance, HWND listBox,
                 std::string_view text) {
  std::vector<int> stops;
  if (text.empty()) {
    stops = AutomaticTabStops(session, instance, listBox);
  } else {
    std::optional<std::vector<int>> given = ParseTabStops(text);
    // A text that cannot be parsed fails without a message; only the count test below adds one.
    if (!given) return false;
    stops = std::move(*given);
  }
  if (stops.size() > kMaxTabStops) {
    AddMessage(session, message::kTooManyTabStops);
    return false;
  }
  platform::SendMessage(listBox, platform::LB_SETTABSTOPS, stops.size(),
                        reinterpret_cast<platform::LPARAM>(stops.data()));
  return true;
}

// The line of the current row: the visible columns' texts, with a tab between them when tabbed.
bool RowLine(Session& session, const TableInstance& instance, bool tabbed, std::string* line) {
  line->clear();
  bool first = true;
  for (const ColumnBinding& binding : instance.bindings) {
    if (!binding.visible) continue;
    std::string text;
    if (!ShownValueText(session, binding, &text)) return false;
    // The flag, not an empty line, decides about the tab, so an empty value still holds its place:
    // "Smith", "" and "3" give two tabs in a row between "Smith" and "3". ListItemColumn relies on
    // this when it counts tabs.
    if (tabbed && !first) *line += '\t';
    *line += text;
    first = false;
  }
  return true;
}

// Adds one text per row, from the first row to the last; rowText makes it.
template <typename RowText>
bool EachRow(Session& session, TableInstance& instance, RowText rowText) {
  bool found = false;
  // A table without a first row is no failure: found stays false, the loop is skipped and the fill
  // succeeds with nothing added.
  if (!query::Position(session, instance, NavigationMode::kFirst, &found)) return false;
  while (found) {
    if (!rowText()) return false;
    if (!query::Position(session, instance, NavigationMode::kNext, &found)) return false;
  }
  return true;
}

// The add messages answer with the new item's index, from 0 up, or with a negative code when the
// item could not be added.
bool Added(platform::LRESULT result) { return result >= 0; }

}  // namespace

bool TableToListBox(Session& session, TableInstance& instance, HWND listBox,
                    const catalog::TextArg& tabStops, bool clear) {
  if (const char* refusal = RefusalOfColumns(*instance.definition)) {
    AddMessage(session, refusal);
    return false;
  }
  // Clearing comes before the tab stops are read, so a bad tab stop text leaves an emptied list.
  if (clear) platform::SendMessage(listBox, platform::LB_RESETCONTENT, 0, 0);
  // Made before the first step that can fail from here on, so its destructor turns redrawing on
  // again at each return below.
  RedrawOff redrawOff(listBox);
  if (tabStops && !SetTabStops(session, instance, listBox, *tabStops)) return false;

  const bool tabbed = tabStops.has_value();
  std::string line;
  return EachRow(session, instance, [&] {
    if (!RowLine(session, instance, tabbed, &line)) return false;
    if (Added(platform::SendMessage(listBox, platform::LB_ADDSTRING, 0,
                                    reinterpret_cast<platform::LPARAM>(line.c_str())))) {
      return true;
    }
    AddMessage(session, message::kListFull);
    return false;
  });
}

bool ColumnToComboBox(Session& session, TableInstance& instance,
                      const catalog::TextArg& columnName, HWND comboBox, bool clear) {
  ColumnBinding* binding = query::BindingForValue(session, instance, columnName);
  if (binding == nullptr) return false;
  // Only the requested column is tested here, so a table with Binary or Memo columns elsewhere can
  // still fill a combo box.
  if (binding->column->Type() == ColumnType::kBinary) {
    AddMessage(session, message::kComboBinary);
    return false;
  }
  if (binding->column->Type() == ColumnType::kMemo) {
    AddMessage(session, message::kComboMemo);
    return false;
  }
  if (clear) platform::SendMessage(comboBox, platform::CB_RESETCONTENT, 0, 0);
  RedrawOff redrawOff(comboBox);

  std::string text;
  return EachRow(session, instance, [&] {
    if (!ShownValueText(session, *binding, &text)) return false;
    if (Added(platform::SendMessage(comboBox, platform::CB_ADDSTRING, 0,
                                    reinterpret_cast<platform::LPARAM>(text.c_str())))) {
      return true;
    }
    AddMessage(session, message::kComboFull);
    return false;
  });
}

}  // namespace k8::bindings
