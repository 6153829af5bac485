// IndexFile: what the NDX and NTX index objects share as the table sees them. Both are one index
// file attached to a table, with the same operations in the same slots: a position (current key
// and record, a path of nodes from the root), searches and walks over it, updates that put the
// position back, bottom-up builds from a sort, and the same damage rule. Each derived class keeps
// its own file structure (storage/ndx_format.h, storage/ntx_format.h) and its own tree code.
//
// Node cache: the nodes (NDX blocks, NTX pages) a derived class reads and writes are kept in a
// NodeCache, written through, so that a node is read from the file once. The cache is coherent
// with the file as long as this process is the only writer:
//  1. Every write of the file moves the file's change counter on (storage/file_versions.h): this
//     object's own writes, another object's of the same file (another session or instance of
//     this process), a transaction's commit or redo, the end of a transaction that held pieces
//     of it. An operation that finds the counter moved by someone else forgets the cache and the
//     node path and reads the header again.
//  2. The bytes a journaled file shows are the disk's overlaid with the transaction's pieces, so
//     nodes are kept for one view only: entering or leaving a transaction, and Reload (the file
//     changed under the index: switched into a transaction, rolled back), forget them.
//  3. Sessions of the network side share files with other processes: they keep no nodes,
//     except while a call that alone changes the table holds them (HoldNodes).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/index_walk.h"
#include "storage/key_definition.h"
#include "storage/ndx_sort.h"
#include "storage/node_cache.h"
#include "storage/physical_file.h"
#include "storage/table_hooks.h"

namespace k8 {

class DbfTable;

// Error codes and locations of the index files' damaged-database path.
namespace index_error {
constexpr uint16_t kMissingFile = 2;
constexpr uint16_t kBadNumber = 207;
constexpr uint16_t kDamaged = 238;  // "This may indicate a problem with the database index files."
constexpr uint16_t kAtOpen = 5101;
constexpr uint16_t kAtKeyConversion = 5102;
constexpr uint16_t kAtHeader = 5103;
constexpr uint16_t kAtNode = 5104;
}  // namespace index_error

constexpr const char* kIndexingFaultText = "A dBase indexing fault has occurred.";
constexpr const char* kIndexingFaultCaption = "Error";

// What the node cache of one index file may hold, in bytes; while nodes are held, more.
constexpr size_t kNodeCacheBytes = size_t{4} << 20;
constexpr size_t kHeldNodeBytes = size_t{32} << 20;
// Deeper than any tree an index file could hold: a descent beyond it is a loop.
constexpr size_t kMaxDepth = 64;

class IndexFile : public PhysicalFile, public TableIndex {
 public:
  ~IndexFile() override;

  // PhysicalFile slot overridden: flush, empty the path, close.
  void Done() override;  // 0

  // Slots of the index, in slot order.
  // Resets the file to a header and one empty node.
  virtual void Empty();  // 18
  // Writes the tree from the sorted stream of stored keys, bottom-up.
  virtual void Build(KeySort& sort, bool leafLevel) = 0;  // 19
  // Positions on the first entry whose key begins with key; its record number, 0 when none is
  // equal (the position is then the next greater entry, or past the last with AtEnd set).
  int32_t Find(std::string_view key) override = 0;  // 20
  // Writes a diagnostic listing of the whole file.
  virtual void Dump(std::string_view fileName) = 0;  // 21
  // Positions on the entry of record: at once when the position is on it, else by a walk from
  // the first entry.
  virtual bool FindRecord(int32_t record);  // 22
  // A move_code: next, previous, first, last, or the entry where the last search stopped.
  int32_t Move(int32_t code) override;  // 23
  // Creates the sort of a build for keys of keyLength bytes.
  virtual void StartSort(uint16_t keyLength, SortOrder order);  // 24
  // Inserts (add) or replaces the key of record; key is a key value (KeyValue).
  virtual void UpdateKey(std::string_view key, bool add, int32_t record);  // 25
  // Reports build progress (code 2) through the table's Progress.
  virtual void BuildProgress(int32_t count);  // 26
  // KeyValue of the table's current record, then UpdateKey.
  virtual void UpdateFromRecord(int32_t record, const KeyDefinition& definition, bool add);  // 27

  // TableIndex.
  PhysicalFile& File() override { return *this; }
  const KeyDefinition& Key() const override { return definition_; }
  bool AtEnd() const override { return atEnd_; }
  bool AtStart() const override { return atStart_; }
  void UpdateFromRecord(int32_t record, bool add) override;
  void BeforeReplace(int32_t record) override;
  bool PositionedOn(int32_t record) const override;
  void Reload() override;
  void HoldNodes(bool hold) override;

  // The stored form of a key value for this index (pad: as stored by insert, replace, build).
  virtual std::string StoredKey(std::string_view keyValue, bool pad) = 0;
  // The length of the stored keys (the build's sort takes keys of this length).
  virtual uint16_t keyLength() const = 0;

  // The sort of a build in progress (StartSort), or nullptr.
  KeySort* sort() const { return sort_.get(); }
  void EndSort() { sort_.reset(); }
  // The memory a build's sort may use before it spills runs to its work file.
  void SetSortMemoryLimit(size_t bytes) { sortMemoryLimit_ = bytes; }
  // How many nodes the cache keeps (0: none; every node is read from the file).
  void SetNodeCacheCapacity(size_t nodes);

  DbfTable& table() const { return table_; }
  const std::string& currentKey() const { return currentKey_; }
  int32_t currentRecord() const { return currentRecord_; }
  const std::string& keyExpression() const { return keyExpression_; }
  char keyType() const { return keyType_; }
  const std::string& alias() const { return alias_; }
  bool damaged() const { return damaged_; }
  // Whether the header (and so the object) is usable: the file was opened or created.
  bool usable() const { return headerRead_ && !damaged_; }

 protected:
  IndexFile(DbfTable& table, std::string_view fileName, uint8_t openMode, size_t nodeSize);

  // Opening an existing file: the header read, taken and checked against the key definition
  // parsed from its expression; a missing file shows Error(2, 5101).
  void OpenExisting(std::string_view nameWithoutExtension);
  // Creating: the file made empty in open mode 2; false when that failed.
  bool CreateEmpty(std::string_view nameWithoutExtension);

  // Reads the header image; one cut short is judged as zeros (damage). False when the read
  // failed.
  bool ReadHeader();
  // The expression stored at offset of the header image: at most limit bytes, up to the first
  // zero byte, trimmed.
  void TakeExpression(size_t offset, size_t limit);
  // Stores the expression at offset with its zero byte inside an area of area bytes.
  void PutExpression(size_t offset, size_t area, std::string_view expression);
  // Whether the node at address may go onto path: not deeper than any tree the file could hold,
  // and not a node already on it (a pointer back up the path). Damage otherwise.
  template <class Path, class Address>
  bool MayPush(const Path& path, uint32_t address, Address addressOf) {
    bool loop = path.size() >= kMaxDepth;
    for (const auto& above : path) loop = loop || addressOf(above) == address;
    if (loop) ReportDamage(index_error::kAtNode);
    return !loop;
  }

  // The file structure's part, for the shared operations.
  virtual uint8_t* HeaderBytes() = 0;
  virtual size_t HeaderSize() const = 0;
  virtual void TakeHeaderFields() = 0;
  // Empty's own part, with the header read and taken: the root reset, the header and one empty
  // node written and the file cut after it.
  virtual void ResetToEmpty() = 0;
  virtual bool CheckHeader() = 0;
  virtual void EmptyPath() = 0;
  virtual bool HasPath() const = 0;
  // The position is usable as it stands for the record at currentRecord().
  virtual bool HoldsPosition() const = 0;
  // The position is on an entry; its record and stored key.
  virtual bool OnEntry() const = 0;
  virtual int32_t EntryRecord() const = 0;
  virtual std::string_view EntryKey() const = 0;
  virtual int CompareSearch(std::string_view stored, std::string_view search) const = 0;
  virtual int32_t FindStored(std::string_view search) = 0;
  virtual int32_t MoveEnd(bool first) = 0;
  virtual int32_t MoveToSearchStop() = 0;
  virtual bool StepForward() = 0;
  virtual bool StepBackward() = 0;
  virtual Regained RegainPosition() = 0;
  virtual bool InsertStored(const std::string& stored, int32_t record) = 0;
  virtual bool DeleteCurrent() = 0;
  // The header written after an update that split or replaced the root.
  virtual bool WriteHeaderAfterUpdate() = 0;
  // The stored form of an old key value, without reporting a number that is not one.
  virtual std::string QuietStoredKey(std::string_view keyValue) = 0;
  // Replacing the key of a record that is not in the index inserts it.
  virtual bool InsertsMissingRecord() const = 0;
  // How the build's sort compares the stored keys.
  virtual SortKeyKind SortKind() const = 0;

  void ReportDamage(uint16_t location);
  void ClearPosition();
  // Makes the entry at the position current.
  void TakeEntry();
  bool LocateRecord(int32_t record, bool useHint);
  bool WalkToRecord(int32_t record);
  int32_t MoveStep(bool forward);

  // The node cache. Every operation begins with Revalidate.
  void Revalidate();
  const uint8_t* CachedNode(uint32_t address);
  void KeepNode(uint32_t address, const uint8_t* image);
  void ForgetNode(uint32_t address) { cache_.Erase(address); }
  // The file was written by this object: the change counter moves on, the cache stays.
  void NoteOwnWrite();
  // The file was rewritten past the cache (builds, emptying): the cache is forgotten too.
  void NoteRewritten();

  DbfTable& table_;
  KeyDefinition definition_;
  std::unique_ptr<KeySort> sort_;
  size_t sortMemoryLimit_ = kDefaultSortMemory;
  std::string currentKey_;
  int32_t currentRecord_ = 0;
  std::string keyExpression_;
  char keyType_ = 'C';
  bool atStart_ = false;
  bool atEnd_ = false;
  std::string alias_;
  bool headerRead_ = false;
  bool damaged_ = false;
  bool headerChanged_ = false;  // a split or new root in the running update
  bool dirty_ = false;          // written since the last flush
  // The old key of a record about to be replaced (BeforeReplace), to seek instead of walking.
  std::string hintKey_;
  int32_t hintRecord_ = 0;
  // The last search, when its key was a whole stored key and no node held a key equal to it:
  // the node (address) and entry it took at each level. Inserting that key descends the same
  // way, so an insert that finds the path still standing there takes it as it is (a row added
  // after the check that its primary key is new).
  std::string descentKey_;
  std::vector<std::pair<uint32_t, int>> descentSteps_;
  // Whether path (nodes with an address and a current entry) still stands on descentSteps_
  // for stored.
  // Sessions of the network side never take it: another process may have written the nodes
  // since the search read them.
  template <class Path, class Address>
  bool DescentStands(const Path& path, std::string_view stored, Address address) const {
    if (!SoleWriter() || descentSteps_.empty() || descentKey_ != stored ||
        path.size() != descentSteps_.size()) {
      return false;
    }
    for (size_t level = 0; level < path.size(); ++level) {
      if (address(path[level]) != descentSteps_[level].first ||
          path[level].current != descentSteps_[level].second) {
        return false;
      }
    }
    return true;
  }

  // This process is the only writer of the file (the session holds the single-user claim).
  bool SoleWriter() const { return cacheAllowed_; }

 private:
  // Forgets the cache and the path and reads the header again.
  void Resynchronize();
  bool CacheOn() const { return holdNodes_ || cacheAllowed_; }
  void SetCapacityForUse();

  NodeCache cache_;
  size_t nodeSize_;
  size_t normalCapacity_;
  uint64_t* version_;
  uint64_t cachedVersion_;
  // The journal whose view the cached nodes were read through, or nullptr for the disk's.
  const FileJournal* cachedView_ = nullptr;
  bool cacheAllowed_ = true;
  bool holdNodes_ = false;
  bool indexDone_ = false;
};

}  // namespace k8
