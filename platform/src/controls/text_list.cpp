/*
 * Keeps the items and the one selected index in step: Insert and Erase shift the index so that it
 * stays on its item. Insert does not look at Full itself, so callers ask first. PlaceFor finds the
 * row by binary search and relies on the items being in order already.
 */
#include "controls/text_list.h"

#include <algorithm>

#include "controls/controls_internal.h"

namespace platform::detail {

bool TextList::Full() const { return Count() >= kListMaxItems; }

intptr_t TextList::PlaceFor(const std::string& text, bool sorted) const {
  if (!sorted) return static_cast<intptr_t>(items_.size());
  auto at = std::upper_bound(items_.begin(), items_.end(), text,
                             [](const std::string& t, const ListItem& item) {
                               return CompareNoCase(t, item.text) < 0;
                             });
  return at - items_.begin();
}

intptr_t TextList::Insert(intptr_t index, const std::string& text) {
  intptr_t count = static_cast<intptr_t>(items_.size());
  if (index < 0 || index > count) index = count;
  items_.insert(items_.begin() + index, ListItem{text, 0});
  if (selected >= index) selected++;
  return index;
}

void TextList::Erase(int index) {
  items_.erase(items_.begin() + index);
  if (selected == index) {
    selected = -1;
  } else if (selected > index) {
    selected--;
  }
}

void TextList::Clear() {
  items_.clear();
  selected = -1;
}

int TextList::Find(WPARAM start, const std::string& text, bool exact) const {
  int count = Count();
  if (count == 0) return -1;
  // Starts behind start and tests start itself last: of 5 items with start 3, the order is 4, 0,
  // 1, 2, 3.
  int first = Valid(start) ? static_cast<int>(start) + 1 : 0;
  for (int n = 0; n < count; ++n) {
    int i = (first + n) % count;
    const std::string& item = items_[static_cast<size_t>(i)].text;
    if (exact ? CompareNoCase(item, text) == 0 : StartsWithNoCase(item, text)) return i;
  }
  return -1;
}

}  // namespace platform::detail
