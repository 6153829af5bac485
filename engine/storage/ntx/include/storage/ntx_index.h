// NtxIndex: one Clipper index file (layout in storage/ntx_format.h) attached to a table. It
// offers what NdxIndex offers, in the same slots: searching and walking the B-tree in key
// order, keeping it up to date when records are appended or changed, and writing a whole tree
// bottom-up from a sorted key stream.
//
// Rules it keeps:
//  1. Every write is on disk when an operation returns (write-through); within one update or
//     build the writes are flushed once, at its end.
//  2. The position (current key, current record, page path) is valid after Find or Move; every
//     update empties the page path, and the next Move finds the position again by key.
//  3. Equal keys keep their insertion order: a new key goes after all keys equal to it.
//  4. Leaf pages below the root are never left empty: an emptied leaf borrows from or merges
//     with a neighbour through its parent; where that would empty the parent, the tree is
//     written anew at the end of the file from its entries.
//  5. Damage (a header that does not fit the key, a page outside the file, an item count above
//     the maximum, an item outside its page, a pointer that loops back) shows the
//     "Database Error" box with 238 once; the index then answers nothing until it is emptied or
//     rebuilt. Nothing damaged is followed.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/index_walk.h"
#include "storage/key_definition.h"
#include "storage/ndx_sort.h"
#include "storage/ntx_format.h"
#include "storage/ntx_page.h"
#include "storage/physical_file.h"
#include "storage/table_hooks.h"

namespace k8 {

class DbfTable;

// Error codes and locations of the index's damaged-database path.
namespace ntx_error {
constexpr uint16_t kMissingFile = 2;
constexpr uint16_t kDamaged = 238;  // "This may indicate a problem with the database index files."
constexpr uint16_t kAtOpen = 5101;
constexpr uint16_t kAtHeader = 5103;
constexpr uint16_t kAtPage = 5104;
}  // namespace ntx_error

constexpr const char* kNtxExtension = ".NTX";

class NtxIndex : public PhysicalFile, public TableIndex {
 public:
  // Opening: name + ".NTX" in openMode. A missing file shows Error(2, 5101) and gives an
  // unopened object whose error field is 0 (its transfers fail with "File not open"). A file
  // that cannot be opened sets the error field; a damaged header shows Error(238) and sets it.
  static std::unique_ptr<NtxIndex> OpenFile(DbfTable& table, std::string_view nameWithoutExtension,
                                            uint8_t openMode);
  // Creating: name + ".NTX" in open mode 2, a header with root 1024 and an empty page at 1024.
  // keyLength and decimals are the key definition's; the key size follows from them.
  static std::unique_ptr<NtxIndex> CreateFile(DbfTable& table,
                                              std::string_view nameWithoutExtension,
                                              std::string_view expression, uint16_t keyLength,
                                              uint8_t decimals, char keyType);
  ~NtxIndex() override;

  // PhysicalFile slot overridden: flush, drop the pages, close.
  void Done() override;  // 0

  // Slots of the index, in slot order (those of NdxIndex).
  // Resets the file to the header (root 1024) and one empty page.
  virtual void Empty();  // 18
  // Writes the tree from the sorted stream of stored keys, bottom-up from offset 1024.
  virtual void Build(KeySort& sort, bool leafLevel);  // 19
  // Positions on the first item whose key begins with key; its record number, 0 when none is
  // equal (the position is then the next greater item, or past the last with AtEnd set).
  int32_t Find(std::string_view key) override;  // 20
  // Writes a diagnostic listing of the whole file.
  virtual void Dump(std::string_view fileName);  // 21
  // Positions on the item of record: at once when the position is on it, else by a walk from
  // the first item.
  virtual bool FindRecord(int32_t record);  // 22
  // A move_code: next, previous, first, last, or the item where the last search stopped.
  int32_t Move(int32_t code) override;  // 23
  // Creates the sort of a build for keys of keySize bytes.
  virtual void StartSort(uint16_t keySize, SortOrder order);  // 24
  // Inserts (add) or replaces the key of record; key is a key value (KeyValue). Replacing the
  // key of a record that is not in the index inserts it.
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

  // The stored form of a key value (pad: as stored by insert, replace, build).
  std::string StoredKey(std::string_view keyValue, bool pad) const;

  KeySort* sort() const { return sort_.get(); }
  void EndSort() { sort_.reset(); }
  void SetSortMemoryLimit(size_t bytes) { sortMemoryLimit_ = bytes; }

  DbfTable& table() const { return table_; }
  const std::string& currentKey() const { return currentKey_; }
  int32_t currentRecord() const { return currentRecord_; }
  const std::string& keyExpression() const { return keyExpression_; }
  char keyType() const { return keyType_; }
  uint16_t keySize() const { return keySize_; }
  // The build's sort takes keys of this length (as NdxIndex).
  uint16_t keyLength() const { return keySize_; }
  uint16_t maxItems() const { return maxItems_; }
  uint16_t itemSize() const { return itemSize_; }
  uint32_t root() const { return root_; }
  const std::string& alias() const { return alias_; }
  const std::array<uint8_t, ntx::kPageSize>& headerImage() const { return header_; }
  // The depth of the page path (pages from the root to the current one).
  size_t pathDepth() const { return path_.size(); }
  bool damaged() const { return damaged_; }
  bool usable() const { return headerRead_ && !damaged_; }

 private:
  NtxIndex(DbfTable& table, std::string_view fileName, uint8_t openMode);

  // Header.
  void SetHeaderFields(std::string_view expression, uint16_t keySize, uint8_t decimals);
  bool ReadHeader();
  void TakeHeaderFields();
  bool CheckHeader() const;
  bool WriteHeader();

  // Pages and the path.
  void ReportDamage(uint16_t location);
  bool ReadPage(uint32_t offset, NtxPage* page);
  bool WritePage(const NtxPage& page);
  uint32_t AppendPage();
  // Reads the page onto the end of the path, refusing a page already on it (a loop).
  bool PushPage(uint32_t offset);
  // From the current item of the last page down to a leaf, along first or last pointers.
  bool DescendLeftmost();
  bool DescendRightmost();
  // Up from the last page to the next (previous) item of an ancestor; false when none.
  bool ClimbForward();
  bool ClimbBackward();
  bool StepForward();
  bool StepBackward();
  bool OnItem() const;
  void TakeItem();
  void ClearPosition();
  void EmptyPath() { path_.clear(); }

  // Searching and moving.
  int32_t FindStored(std::string_view search);
  int32_t MoveEnd(bool first);
  int32_t MoveStep(bool forward);
  int32_t MoveToSearchStop();
  // After an update: the item of the current record again, or the gap it left.
  Regained RegainPosition();
  bool WalkToRecord(int32_t record);

  // Updating.
  bool LocateRecord(int32_t record, bool useHint);
  bool InsertStored(const std::string& stored, int32_t record);
  // Puts item before item at of the page at level of the path, splitting it first when full.
  bool InsertAt(size_t level, int at, NtxItem item);
  bool DeleteCurrent();
  // The leaf at the end of the path has no item left: borrow, merge or write the tree anew.
  bool MendEmptyLeaf();
  // Writes the tree again after the last page from every entry in key order but skip.
  bool RewriteTree(const NtxItem* skip);
  // Writes pages bottom-up from the entries in key order, the first page at first; the root.
  bool WriteTree(const std::vector<NtxItem>& entries, uint32_t first, uint32_t* rootOffset);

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
  std::vector<NtxPage> path_;
  std::array<uint8_t, ntx::kPageSize> header_{};
  uint32_t root_ = 0;
  uint16_t keySize_ = 0;
  uint16_t maxItems_ = 0;
  uint16_t itemSize_ = 0;
  uint32_t fileEnd_ = 0;  // where the next appended page goes
  std::string alias_;
  bool headerRead_ = false;
  bool damaged_ = false;
  bool headerChanged_ = false;  // a new root in the running update
  bool dirty_ = false;          // written since the last flush
  std::string hintKey_;
  int32_t hintRecord_ = 0;
  std::array<uint8_t, ntx::kPageSize> page_{};
  bool indexDone_ = false;
};

}  // namespace k8
