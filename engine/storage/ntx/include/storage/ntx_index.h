// NtxIndex: one Clipper index file (layout in storage/ntx_format.h) attached to a table. It
// offers what NdxIndex offers, in the same slots: searching and walking the B-tree in key
// order, keeping it up to date when records are appended or changed, and writing a whole tree
// bottom-up from a sorted key stream. What it shares with the NDX index (the slots, the
// position, updates, the node cache) is IndexFile's.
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

#include "storage/index_file.h"
#include "storage/ntx_format.h"
#include "storage/ntx_page.h"

namespace k8 {

class DbfTable;

// Error codes and locations of the index's damaged-database path.
namespace ntx_error {
using namespace index_error;
constexpr uint16_t kAtPage = index_error::kAtNode;
}  // namespace ntx_error

constexpr const char* kNtxExtension = ".NTX";

class NtxIndex : public IndexFile {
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

  // Writes the tree from the sorted stream of stored keys, bottom-up from offset 1024.
  void Build(KeySort& sort, bool leafLevel) override;  // 19
  int32_t Find(std::string_view key) override;         // 20
  void Dump(std::string_view fileName) override;       // 21

  bool Rebuild() override;

  std::string StoredKey(std::string_view keyValue, bool pad) override;

  uint16_t keySize() const { return keySize_; }
  uint16_t keyLength() const override { return keySize_; }
  uint16_t maxItems() const { return maxItems_; }
  uint16_t itemSize() const { return itemSize_; }
  uint32_t root() const { return root_; }
  const std::array<uint8_t, ntx::kPageSize>& headerImage() const { return header_; }
  // The depth of the page path (pages from the root to the current one).
  size_t pathDepth() const { return path_.size(); }

 private:
  NtxIndex(DbfTable& table, std::string_view fileName, uint8_t openMode);

  // Header.
  void SetHeaderFields(std::string_view expression, uint16_t keySize, uint8_t decimals);
  uint8_t* HeaderBytes() override { return header_.data(); }
  size_t HeaderSize() const override { return ntx::kPageSize; }
  void TakeHeaderFields() override;
  bool CheckHeader() override;
  bool WriteHeader();
  // Empty: the header (root 1024) and one empty page.
  void ResetToEmpty() override;
  bool WriteHeaderAfterUpdate() override { return WriteHeader(); }

  // Pages and the path.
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
  bool StepForward() override;
  bool StepBackward() override;
  bool OnItem() const;
  void EmptyPath() override { path_.clear(); }
  bool HasPath() const override { return !path_.empty(); }
  bool HoldsPosition() const override { return OnItem(); }
  bool OnEntry() const override { return OnItem(); }
  int32_t EntryRecord() const override { return path_.back().item(path_.back().current).record; }
  std::string_view EntryKey() const override {
    return path_.back().item(path_.back().current).key;
  }
  int CompareSearch(std::string_view stored, std::string_view search) const override;

  // Searching and moving.
  int32_t FindStored(std::string_view search) override;
  int32_t MoveEnd(bool first) override;
  int32_t MoveToSearchStop() override;
  // After an update: the item of the current record again, or the gap it left.
  Regained RegainPosition() override;

  // Updating.
  bool InsertStored(const std::string& stored, int32_t record) override;
  // The path still stands where the last search for stored left it (descentSteps_).
  bool DescentStands(std::string_view stored) const;
  // Puts item before item at of the page at level of the path, splitting it first when full.
  bool InsertAt(size_t level, int at, NtxItem item);
  bool DeleteCurrent() override;
  std::string QuietStoredKey(std::string_view keyValue) override { return StoredKey(keyValue, true); }
  bool InsertsMissingRecord() const override { return true; }
  SortKeyKind SortKind() const override { return SortKeyKind::kText; }
  // The leaf at the end of the path has no item left: borrow, merge or write the tree anew.
  bool MendEmptyLeaf();
  // Writes the tree again after the last page from every entry in key order but skip.
  bool RewriteTree(const NtxItem* skip);
  // Writes pages bottom-up from the entries in key order, the first page at first; the root.
  bool WriteTree(const std::vector<NtxItem>& entries, uint32_t first, uint32_t* rootOffset);

  std::vector<NtxPage> path_;
  std::array<uint8_t, ntx::kPageSize> header_{};
  uint32_t root_ = 0;
  uint16_t keySize_ = 0;
  uint16_t maxItems_ = 0;
  uint16_t itemSize_ = 0;
  uint32_t fileEnd_ = 0;  // where the next appended page goes
  std::array<uint8_t, ntx::kPageSize> page_{};
};

}  // namespace k8
