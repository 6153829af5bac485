// NdxIndex: one dBase III index file (layout in storage/ndx_format.h) attached to a table. It
// searches and walks the B-tree, keeps it up to date when records are appended or changed, and
// writes a whole tree from a sorted key stream.
//
// Rules it keeps:
//  1. Every write is on disk when an operation returns (write-through); within one update or
//     build the writes are flushed once, at its end.
//  2. The position (current key, current record, node path) is valid after Find or Move; every
//     update empties the node path, and the next Move finds the position again by key.
//  3. Equal keys keep their insertion order: a new key goes after all keys equal to it.
//  4. Damage (a header that does not fit the key, a block outside the file, a key count above
//     the maximum, a child that loops back) shows the "Database Error" box with 238 once; the
//     index then answers nothing until it is emptied or rebuilt. Nothing damaged is followed.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/index_walk.h"
#include "storage/key_definition.h"
#include "storage/ndx_format.h"
#include "storage/ndx_node.h"
#include "storage/ndx_sort.h"
#include "storage/physical_file.h"
#include "storage/table_hooks.h"

namespace k8 {

class DbfTable;

// Error codes and locations of the index's damaged-database path.
namespace ndx_error {
constexpr uint16_t kMissingFile = 2;
constexpr uint16_t kBadNumber = 207;
constexpr uint16_t kDamaged = 238;  // "This may indicate a problem with the database index files."
constexpr uint16_t kAtOpen = 5101;
constexpr uint16_t kAtKeyConversion = 5102;
constexpr uint16_t kAtHeader = 5103;
constexpr uint16_t kAtNode = 5104;
}  // namespace ndx_error

constexpr const char* kNdxExtension = ".NDX";
constexpr const char* kIndexingFaultText = "A dBase indexing fault has occurred.";
constexpr const char* kIndexingFaultCaption = "Error";

class NdxIndex : public PhysicalFile, public TableIndex {
 public:
  // Opening: name + ".NDX" in openMode. A missing file shows Error(2, 5101) and gives an
  // unopened object whose error field is 0 (its transfers fail with "File not open"). A file
  // that cannot be opened sets the error field; a damaged header shows Error(238) and sets it.
  static std::unique_ptr<NdxIndex> OpenFile(DbfTable& table, std::string_view nameWithoutExtension,
                                            uint8_t openMode);
  // Creating: name + ".NDX" in open mode 2, a header with root 1 and next free block 2, and an
  // empty leaf at block 1. keyLength is the definition's (8 is used for N, F and D keys).
  static std::unique_ptr<NdxIndex> CreateFile(DbfTable& table,
                                              std::string_view nameWithoutExtension,
                                              std::string_view expression, uint16_t keyLength,
                                              char keyType, uint8_t decimals);
  ~NdxIndex() override;

  // PhysicalFile slot overridden: flush, empty the path, close.
  void Done() override;  // 0

  // Slots of the index, in slot order.
  // Resets the file to the header (root 1, next free 2) and one empty leaf.
  virtual void Empty();  // 18
  // Writes the tree from the sorted stream of stored keys, bottom-up from block 1.
  virtual void Build(KeySort& sort, bool leafLevel);  // 19
  // Positions on the first entry whose key begins with key (stored form without padding); its
  // record number, 0 when none is equal (the position is then the next greater entry, or past
  // the last with AtEnd set).
  int32_t Find(std::string_view key) override;  // 20
  // Writes a diagnostic listing of the whole file.
  virtual void Dump(std::string_view fileName);  // 21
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
  bool Rebuild() override;
  void Reload() override;
  void HoldNodes(bool hold) override;

  // The stored form of a key value for this index (pad: as stored by insert, replace, build).
  // A numeric text outside the number syntax calls Error(207, 5102).
  std::string StoredKey(std::string_view keyValue, bool pad);

  // The sort of a build in progress (StartSort), or nullptr.
  KeySort* sort() const { return sort_.get(); }
  void EndSort() { sort_.reset(); }
  // The memory a build's sort may use before it spills runs to its work file.
  void SetSortMemoryLimit(size_t bytes) { sortMemoryLimit_ = bytes; }

  DbfTable& table() const { return table_; }
  const std::string& currentKey() const { return currentKey_; }
  int32_t currentRecord() const { return currentRecord_; }
  const std::string& keyExpression() const { return keyExpression_; }
  char keyType() const { return keyType_; }
  bool numberKey() const { return numberKey_; }
  uint16_t keyLength() const { return keyLength_; }
  uint16_t maxKeys() const { return maxKeys_; }
  uint16_t entrySize() const { return entrySize_; }
  uint32_t root() const { return root_; }
  const std::string& alias() const { return alias_; }
  const std::array<uint8_t, ndx::kBlockSize>& headerImage() const { return header_; }
  // The depth of the node path (levels from the root to the current leaf).
  size_t pathDepth() const { return path_.size(); }
  bool damaged() const { return damaged_; }
  // Whether the header (and so the object) is usable: the file was opened or created.
  bool usable() const { return headerRead_ && !damaged_; }

 private:
  NdxIndex(DbfTable& table, std::string_view fileName, uint8_t openMode);

  // Header.
  void SetHeaderFields(std::string_view expression, uint16_t keyLength, char keyType);
  bool ReadHeader();
  void TakeHeaderFields();
  // The header agrees with itself, with the file and with the key definition.
  bool CheckHeader();
  bool WriteHeader(uint32_t nextFree);
  bool WriteHeaderAtFileSize();

  // Nodes and the path.
  void ReportDamage(uint16_t location);
  bool ReadNode(uint32_t block, NdxNode* node);
  bool WriteNode(const NdxNode& node);
  // Keeps the node block just read or written while nodes are held.
  void HoldBlock(uint32_t block);
  static constexpr size_t kMaxHeldNodes = 65536;  // 32 MB; then the held nodes start again
  // Reads block onto the end of the path, refusing a block already on it (a loop).
  bool PushNode(uint32_t block);
  // Follows the current entries down to a leaf, choosing first or last entries below.
  bool Descend(bool toFirst);
  void ClearPosition();
  void EmptyPath() { path_.clear(); }
  NdxNode& Leaf() { return path_.back(); }
  bool LeafHasEntry() const;
  void TakeLeafEntry();
  int CompareStored(std::string_view stored, std::string_view search) const;

  // Searching and moving.
  int32_t FindStored(std::string_view search);
  int32_t MoveEnd(bool first);
  int32_t MoveStep(bool forward);
  int32_t MoveToSearchStop();
  bool StepForward();
  bool StepBackward();
  // After an update: the entry of the current record again, or the gap it left (before an
  // entry, or past the last one, the position then on the last entry).
  Regained RegainPosition();

  // Updating.
  bool LocateRecord(int32_t record, bool useHint);
  bool WalkToRecord(int32_t record);
  bool InsertStored(const std::string& stored, int32_t record);
  bool DeleteCurrent();
  // Processes the path from the leaf up (splits, largest keys, emptied nodes) and empties it.
  bool SettlePath();
  uint32_t AppendBlock() { return blockCount_++; }

  DbfTable& table_;
  KeyDefinition definition_;
  std::unique_ptr<KeySort> sort_;
  size_t sortMemoryLimit_ = kDefaultSortMemory;
  std::string currentKey_;
  int32_t currentRecord_ = 0;
  std::string keyExpression_;
  char keyType_ = 'C';
  bool numberKey_ = false;
  bool atStart_ = false;
  bool atEnd_ = false;
  std::vector<NdxNode> path_;
  // The node blocks read or written while nodes are held (HoldNodes), by block number.
  bool holdNodes_ = false;
  std::unordered_map<uint32_t, std::array<uint8_t, ndx::kBlockSize>> heldNodes_;
  std::array<uint8_t, ndx::kBlockSize> header_{};
  uint32_t root_ = 0;
  uint16_t keyLength_ = 0;
  uint16_t maxKeys_ = 0;
  uint16_t entrySize_ = 0;
  uint32_t blockCount_ = 0;  // file size div 512, kept as blocks are appended
  std::string alias_;
  bool headerRead_ = false;
  bool damaged_ = false;
  bool headerChanged_ = false;  // a split or new root in the running update
  bool dirty_ = false;          // written since the last flush
  // The old key of a record about to be replaced (BeforeReplace), to seek instead of walking.
  std::string hintKey_;
  int32_t hintRecord_ = 0;
  std::array<uint8_t, ndx::kBlockSize> block_{};
  bool indexDone_ = false;
};

}  // namespace k8
