// Putting the new table files of an opening in place so that it can be undone until the opening
// is complete: an existing file is never deleted before its replacement is in place and the
// catalog backup records the new state.
#pragma once
#include <string>
#include <vector>

#include "storage/file_names.h"

namespace k8::catalog {

class ReversiblePlacement {
 public:
  explicit ReversiblePlacement(const ReplaceList& list) : list_(list) {}
  ~ReversiblePlacement() { Undo(); }
  ReversiblePlacement(const ReversiblePlacement&) = delete;
  ReversiblePlacement& operator=(const ReversiblePlacement&) = delete;

  // For each entry of the list in order: the final file, and for a data file its ".DBT" and
  // ".DBB" companions (in the letter case of its extension), are renamed to set-aside names
  // when they exist (the temporary name with "k8Old" for "k8Tmp" and the file's own
  // extension); then the temporary files that exist take
  // the final names. False when a rename fails (the temporary data file is missing, or a
  // set-aside name is taken); everything done so far is then undone.
  bool Place();
  // Gives the new files their temporary names again and the final names their old files.
  void Undo();
  // Deletes the set-aside files: the new files stay, and Undo has nothing more to do.
  void Commit();

 private:
  struct Rename {
    std::string from;
    std::string to;
    bool setAside = false;  // an old file moved out of the way
  };
  bool Move(const std::string& from, const std::string& to, bool setAside);

  const ReplaceList& list_;
  std::vector<Rename> done_;  // in the order made
};

}  // namespace k8::catalog
