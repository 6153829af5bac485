// Reading one column back from a list box line (DB_GETLBITEM, DB_GETLBITEMLENGTH): the text
// between the column-th and the next tab character of the line.
#pragma once
#include <optional>
#include <string>

#include "platform/window.h"

namespace k8::bindings {

constexpr int kSelectedLine = -1;

// The column's text of the line (kSelectedLine: the selected one), as the line holds it;
// nullopt when there is no such line (no selection) or the line has fewer than column tabs.
std::optional<std::string> ListItemColumn(platform::HWND listBox, int line, int column);

// Trailing blanks and control characters removed.
std::string TrimTrailingBlanksAndControls(std::string text);

}  // namespace k8::bindings
