// The placement record: new table files put in place (an opening's restructured or created
// tables by renames, a pack's packed copies by writing them over the table's files) are named in
// a record beside the catalog file (storage/redo_placement_format.h) before the first step, and
// the record goes once the placement is done. An opening that finds a record left by a crash
// finishes the placement or undoes it, decided from the files; set-aside names that no record
// names are not the engine's own and are never touched.
//
// Rules it keeps:
//  1. The record is written whole and flushed, with its directory, before the first step; a
//     record whose checksum fails was cut short while it was written, so no step had been made:
//     it is deleted and nothing else.
//  2. Renames are made in the record's order. Rename n counts as made when its first name is
//     gone and its second is there; the last such rename tells how far the placement got.
//  3. Undoing gives every made rename back in reverse order; finishing makes the rest and then
//     deletes the set-aside files. Neither deletes a file that is the only copy of its table.
//  4. A pack's copies are complete and flushed before its record is written and deleted only
//     after it, so finishing writes every copy over its file again (writing twice gives the
//     same file) and then deletes the record and the copies.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k8 {

enum class PlacementKind : uint8_t {
  kOpening = 1,  // finished when the catalog backup records the new state, else undone
  kPack = 2,     // always finished: the packed copies were complete before the record
};

struct PlacementRename {
  std::string from;
  std::string to;
  bool setAside = false;
};

struct PlacementRecord {
  PlacementKind kind = PlacementKind::kOpening;
  std::vector<PlacementRename> renames;
};

// The record beside a catalog file ("C:\DATA\MAILBOX.SC" gives "C:\DATA\MAILBOX.k8p").
std::string PlacementRecordPath(std::string_view catalogFile);

// Writes and flushes the record (and its directory); false with a text.
bool WritePlacementRecord(const std::string& path, const PlacementRecord& record,
                          std::string* message);
// Deletes the record and flushes its directory.
void DeletePlacementRecord(const std::string& path);

enum class PlacementFound { kNone, kCutShort, kComplete };
// Reads the record at path; a record cut short is deleted.
PlacementFound ReadPlacementRecord(const std::string& path, PlacementRecord* record);

// How many of the record's renames were made (rule 2).
size_t RenamesMade(const PlacementRecord& record);
// Makes the renames not yet made, then deletes the set-aside files; a pack's record: writes
// every copy over its file and flushes it (the copies stay). False with a text.
bool FinishPlacement(const PlacementRecord& record, std::string* message);
// Deletes the first file of every step (a pack's copies, once its record is gone).
void DeleteCopies(const PlacementRecord& record);
// Gives the made renames back, last first (a pack's record has nothing to give back); false
// with a text.
bool UndoPlacement(const PlacementRecord& record, std::string* message);

}  // namespace k8
