/*
 * Reads a line's text out of a list box and cuts one column from it by counting tabs. It undoes
 * what the list fill does when it joins columns with tabs; a line filled without tab stops is a
 * single column, number 0.
 */
#include "bindings/list_item.h"

#include "platform/controls.h"

namespace k8::bindings {

std::optional<std::string> ListItemColumn(platform::HWND listBox, int line, int column) {
  if (column < 0 || !platform::IsWindow(listBox)) return std::nullopt;
  if (line == kSelectedLine) {
    const platform::LRESULT selected =
        platform::SendMessage(listBox, platform::LB_GETCURSEL, 0, 0);
    // The list box answers with a negative value when nothing is selected.
    if (selected < 0) return std::nullopt;
    line = static_cast<int>(selected);
  }
  if (line < 0) return std::nullopt;
  const platform::LRESULT length =
      platform::SendMessage(listBox, platform::LB_GETTEXTLEN, static_cast<platform::WPARAM>(line), 0);
  if (length < 0) return std::nullopt;
  // The extra byte is for the terminating zero that LB_GETTEXT writes; the resize below drops it
  // again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const platform::LRESULT copied =
      platform::SendMessage(listBox, platform::LB_GETTEXT, static_cast<platform::WPARAM>(line),
                            reinterpret_cast<platform::LPARAM>(text.data()));
  if (copied < 0) return std::nullopt;
  text.resize(std::min(static_cast<size_t>(copied), static_cast<size_t>(length)));

  size_t start = 0;
  for (int skipped = 0; skipped < column; ++skipped) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string::npos) return std::nullopt;
    start = tab + 1;
  }
  // For "A", "B" and "C" joined by tabs, column 1 has start 2 and end 3, which gives "B"; the last
  // column has no tab after it and runs to the end.
  const size_t end = text.find('\t', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string TrimTrailingBlanksAndControls(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

}  // namespace k8::bindings
