// What a data file needs from its index files and its memo file. The NDX and NTX index objects
// and the memo objects implement these; DbfTable calls them and owns the objects.
#pragma once
#include <cstdint>
#include <string_view>

#include "storage/key_definition.h"

namespace k8 {

class PhysicalFile;

// Movement codes shared by tables and indexes.
namespace move_code {
constexpr int32_t kNext = -1;
constexpr int32_t kPrevious = -2;
constexpr int32_t kFirst = -3;
constexpr int32_t kLast = -4;
constexpr int32_t kSearchStop = -5;  // index only: the entry where the last search stopped
}  // namespace move_code

// An open index of a table.
class TableIndex {
 public:
  virtual ~TableIndex() = default;
  // The index's own file (error field, journal mode).
  virtual PhysicalFile& File() = 0;
  // The key definition parsed against the owning table.
  virtual const KeyDefinition& Key() const = 0;
  // Positions on the first entry whose key begins with key; its record number, 0 when none is
  // equal (the position is then the next greater entry, or past the last with AtEnd set).
  virtual int32_t Find(std::string_view key) = 0;
  // Moves by a move_code; the record number of the new entry, 0 when the move failed.
  virtual int32_t Move(int32_t code) = 0;
  // Flags of the last movement.
  virtual bool AtEnd() const = 0;
  virtual bool AtStart() const = 0;
  // Adds (add) or replaces the key of record from the table's current record buffer.
  virtual void UpdateFromRecord(int32_t record, bool add) = 0;
  // Record is about to be overwritten by the record buffer (its old contents are still in the
  // file): the index may note the old key, to find the entry by it when replacing.
  virtual void BeforeReplace(int32_t /*record*/) {}
  // Whether the index stands on the entry of that record (so finding it again can be skipped).
  virtual bool PositionedOn(int32_t /*record*/) const { return false; }
  // Rebuilds the whole index from the table's records (after a pack).
  virtual bool Rebuild() = 0;
  // The file changed under the index (switched into a running transaction, or its changes
  // rolled back): what the index keeps of its header is taken from the file again.
  virtual void Reload() {}
  // While held, the index may keep the nodes it reads and writes in memory instead of reading
  // them again: only for the length of one call that alone changes the table (an import).
  // Releasing forgets them.
  virtual void HoldNodes(bool /*hold*/) {}
};

// How a table's files are shared with other processes that change them (a network session):
// the table asks before it reads its index files and before it changes its files. Without one,
// nothing is asked.
class FileCoordination {
 public:
  virtual ~FileCoordination() = default;
  // Before one read of the table (a search or a step through an index, a record read); the files
  // are not changed by anyone else until EndRead. False: refused, the read fails.
  virtual bool BeginRead() = 0;
  virtual void EndRead() = 0;
  // Before the table writes a record: the files are the writer's until its change or
  // transaction ends, and what it keeps of them is current. False: refused, the write fails.
  virtual bool BeginChange() = 0;
  // Around a write of memo blocks, which may come outside any change (a value put in the row
  // buffer): nobody else takes blocks of the memo file until EndMemoWrite. False: refused.
  virtual bool BeginMemoWrite() = 0;
  virtual void EndMemoWrite() = 0;
};

// The memo file of a table.
class TableMemo {
 public:
  virtual ~TableMemo() = default;
  virtual PhysicalFile& File() = 0;
  // Opens the memo file for use (whole 512-byte blocks).
  virtual void OpenMemo() = 0;
  // Empties the line list and closes the file.
  virtual void CloseMemo() = 0;
  virtual void SetLineWidth(uint16_t width) = 0;
  // i < 0 appends a paragraph line; 0 <= i < count inserts before line i.
  virtual void PutLine(int16_t line, std::string_view text) = 0;
  // Gives the blocks of the memo that starts at block back to the file (dBase IV form).
  virtual void ReleaseBlocks(int32_t block) = 0;
};

}  // namespace k8
