// Tab stops of a list box filled from a table: read from the caller's text, or computed from
// the widths of the columns.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "frame/session.h"
#include "platform/window.h"
#include "query/table_instance.h"

namespace k8::bindings {

// The most tab stops a list box takes.
constexpr size_t kMaxTabStops = 100;

// Whole numbers separated by ",", blanks before each skipped: "40, 90" gives 40 and 90. nullopt
// when a piece is not a whole number (nothing but digits after its leading blanks).
std::optional<std::vector<int>> ParseTabStops(std::string_view text);

// The automatic tab stops: for each visible column in column order its width is added to a
// running total, and the next stop is (the widest character of the list box's font x the total)
// / 2. A Date column's width is the length of 27 September 1993 in the session's default date
// format (its display width when that cannot be formatted).
std::vector<int> AutomaticTabStops(const Session& session, const query::TableInstance& instance,
                                   platform::HWND listBox);

}  // namespace k8::bindings
