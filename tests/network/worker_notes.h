// The memo text the workers' "notes" step gives the row ID, and the test expects back: longer
// than one memo block, so two rows given the same blocks cannot both read their own.
#pragma once
#include <string>

namespace k8test {

inline std::string NotesOf(const std::string& id) {
  std::string notes;
  while (notes.size() < 700) notes += id + " notes. ";
  return notes;
}

}  // namespace k8test
