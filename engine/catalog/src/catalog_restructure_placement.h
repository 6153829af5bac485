// Putting the new table files of an opening in place so that it can be undone until the opening
// is complete: an existing file is never deleted before its replacement is in place and the
// catalog backup records the new state.
#pragma once
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "storage/file_names.h"

namespace k8::catalog {

class ReversiblePlacement {
 public:
  // With a record path, the renames are named in a placement record there before the first
  // (storage/redo_placement.h), so that an opening after a crash finishes or undoes them.
  explicit ReversiblePlacement(const ReplaceList& list, std::string recordPath = {})
      : list_(list), recordPath_(std::move(recordPath)) {}
  ~ReversiblePlacement() { Undo(); }
  ReversiblePlacement(const ReversiblePlacement&) = delete;
  ReversiblePlacement& operator=(const ReversiblePlacement&) = delete;

  // For each entry of the list in order: the final file, and for a data file its ".DBT" and
  // ".DBB" companions (in the letter case of its extension), are renamed to set-aside names
  // when they exist (the temporary name with "k8Old" for "k8Tmp" and the file's own
  // extension); then the temporary files that exist take
  // the final names. False when a rename fails (the temporary data file is missing, or a
  // set-aside name is taken, or the record cannot be written); everything done so far is then
  // undone.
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
  // The renames Place makes, in order.
  std::vector<Rename> Plan() const;
  bool Move(const Rename& rename);
  void DropRecord();

  const ReplaceList& list_;
  std::string recordPath_;
  bool recordWritten_ = false;
  std::vector<Rename> done_;  // in the order made
};

// A placement left by a process that ended in the middle of it (its record beside the catalog
// file): an opening's placement is finished when the catalog backup records the new state
// (written only after every file was in place) and undone otherwise, which gives the old files
// their names back for the opening to redo its work; a pack's is always finished. The record
// goes afterwards. False with a text when a rename fails (the record stays for the next try).
bool RecoverPlacement(const Catalog& catalog, std::string* message);

}  // namespace k8::catalog
