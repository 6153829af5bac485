// The items of list boxes and combo boxes: texts with item data and one selection, with the
// sorted insertion and the searches both controls answer alike.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::detail {

struct ListItem {
  std::string text;
  LPARAM data = 0;
};

class TextList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Valid(WPARAM index) const {
    auto i = static_cast<intptr_t>(index);
    return i >= 0 && i < static_cast<intptr_t>(items_.size());
  }
  bool Full() const;
  const ListItem& At(WPARAM index) const { return items_[index]; }
  ListItem& At(WPARAM index) { return items_[index]; }

  // Where a new text goes: after the texts it does not sort before (without regard to case),
  // or at the end of an unsorted list.
  intptr_t PlaceFor(const std::string& text, bool sorted) const;
  // Inserts at index (-1 or past the end: at the end); the selection stays on its item. Answers
  // the index.
  intptr_t Insert(intptr_t index, const std::string& text);
  // Removes an item; the selection goes with it or moves up.
  void Erase(int index);
  void Clear();
  // The first item after start (-1: from the top) round the end whose text starts with text
  // (exact: equals it), without regard to case; -1 when there is none.
  int Find(WPARAM start, const std::string& text, bool exact) const;

  int selected = -1;

 private:
  std::vector<ListItem> items_;
};

}  // namespace platform::detail
