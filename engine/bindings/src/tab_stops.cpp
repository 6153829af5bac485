/*
 * Produces the tab stops for a list box, either by parsing a text of numbers or by adding up
 * column widths scaled by the font's widest character. Neither way limits the number of stops; the
 * caller compares it with kMaxTabStops.
 */
#include "bindings/tab_stops.h"

#include <cstdlib>

#include "frame/dates.h"
#include "platform/gdi.h"

namespace k8::bindings {
namespace {

constexpr const char* kSampleStoredDate = "19930927";  // 27 September 1993
constexpr int kMaxTabStop = 32767;

int ColumnWidth(const Session& session, const catalog::Column& column) {
  if (column.Type() == catalog::ColumnType::kDate) {
    // If the sample date cannot be formatted, the column falls back to its display width.
    const DateResult sample = FormatDate(kSampleStoredDate, session.defaultDateFormat);
    if (sample.ok) return static_cast<int>(sample.value.size());
  }
  return column.DisplayWidth();
}

int WidestCharacter(platform::HWND listBox) {
  platform::HDC dc = platform::GetDC(listBox);
  platform::TEXTMETRIC metrics;
  const bool measured = dc != 0 && platform::GetTextMetrics(dc, &metrics);
  if (dc != 0) platform::ReleaseDC(listBox, dc);
  // Without a measurement the width is 0, which makes each automatic stop 0.
  return measured ? metrics.tmMaxCharWidth : 0;
}

}  // namespace

std::optional<std::vector<int>> ParseTabStops(std::string_view text) {
  std::vector<int> stops;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    std::string_view piece = text.substr(start, comma == std::string_view::npos
                                                    ? std::string_view::npos
                                                    : comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    // This refuses an empty text, "40,,90" and a trailing comma as in "40,".
    if (piece.empty()) return std::nullopt;
    long value = 0;
    for (char c : piece) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      // Testing after each digit keeps value at 327679 or less, so a long run of digits cannot
      // overflow it.
      if (value > kMaxTabStop) return std::nullopt;
    }
    stops.push_back(static_cast<int>(value));
    if (comma == std::string_view::npos) return stops;
    start = comma + 1;
  }
}

std::vector<int> AutomaticTabStops(const Session& session, const query::TableInstance& instance,
                                   platform::HWND listBox) {
  const int widest = WidestCharacter(listBox);
  std::vector<int> stops;
  int total = 0;
  for (const query::ColumnBinding& binding : instance.bindings) {
    if (!binding.visible) continue;
    total += ColumnWidth(session, *binding.column);
    // With a widest character of 10 and visible columns 8 and 20 wide, the totals 8 and 28 give
    // the stops 40 and 140.
    stops.push_back(widest * total / 2);
  }
  return stops;
}

}  // namespace k8::bindings
