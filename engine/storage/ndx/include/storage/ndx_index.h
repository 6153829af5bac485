// NdxIndex: one dBase III index file (layout in storage/ndx_format.h) attached to a table. It
// searches and walks the B-tree, keeps it up to date when records are appended or changed, and
// writes a whole tree from a sorted key stream. What it shares with the NTX index (the slots,
// the position, updates, the node cache) is IndexFile's.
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
#include <vector>

#include "storage/index_file.h"
#include "storage/ndx_format.h"
#include "storage/ndx_node.h"

namespace k8 {

class DbfTable;

// Error codes and locations of the index's damaged-database path.
namespace ndx_error {
using namespace index_error;
}  // namespace ndx_error

constexpr const char* kNdxExtension = ".NDX";

class NdxIndex : public IndexFile {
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

  // Writes the tree from the sorted stream of stored keys, bottom-up from block 1.
  void Build(KeySort& sort, bool leafLevel) override;  // 19
  int32_t Find(std::string_view key) override;         // 20
  void Dump(std::string_view fileName) override;       // 21

  bool Rebuild() override;

  // A numeric text outside the number syntax calls Error(207, 5102).
  std::string StoredKey(std::string_view keyValue, bool pad) override;

  bool numberKey() const { return numberKey_; }
  uint16_t keyLength() const override { return keyLength_; }
  uint16_t maxKeys() const { return maxKeys_; }
  uint16_t entrySize() const { return entrySize_; }
  uint32_t root() const { return root_; }
  const std::array<uint8_t, ndx::kBlockSize>& headerImage() const { return header_; }
  // The depth of the node path (levels from the root to the current leaf).
  size_t pathDepth() const { return path_.size(); }

 private:
  NdxIndex(DbfTable& table, std::string_view fileName, uint8_t openMode);

  // Header.
  void SetHeaderFields(std::string_view expression, uint16_t keyLength, char keyType);
  uint8_t* HeaderBytes() override { return header_.data(); }
  size_t HeaderSize() const override { return ndx::kBlockSize; }
  void TakeHeaderFields() override;
  // The header agrees with itself, with the file and with the key definition.
  bool CheckHeader() override;
  bool WriteHeader(uint32_t nextFree);
  bool WriteHeaderAtFileSize();
  // Empty: the header (root 1, next free 2) and one empty leaf.
  void ResetToEmpty() override;
  bool WriteHeaderAfterUpdate() override { return WriteHeaderAtFileSize(); }

  // Nodes and the path.
  bool ReadNode(uint32_t block, NdxNode* node);
  bool WriteNode(const NdxNode& node);
  // Reads block onto the end of the path, refusing a block already on it (a loop).
  bool PushNode(uint32_t block);
  // Follows the current entries down to a leaf, choosing first or last entries below.
  bool Descend(bool toFirst);
  void EmptyPath() override { path_.clear(); }
  bool HasPath() const override { return !path_.empty(); }
  bool HoldsPosition() const override { return !path_.empty(); }
  NdxNode& Leaf() { return path_.back(); }
  bool OnEntry() const override;
  int32_t EntryRecord() const override { return path_.back().record(path_.back().current); }
  std::string_view EntryKey() const override { return path_.back().key(path_.back().current); }
  int CompareSearch(std::string_view stored, std::string_view search) const override;

  // Searching and moving.
  int32_t FindStored(std::string_view search) override;
  int32_t MoveEnd(bool first) override;
  int32_t MoveToSearchStop() override;
  bool StepForward() override;
  bool StepBackward() override;
  // After an update: the entry of the current record again, or the gap it left (before an
  // entry, or past the last one, the position then on the last entry).
  Regained RegainPosition() override;

  // Updating.
  bool InsertStored(const std::string& stored, int32_t record) override;
  // The path still stands where the last search for stored left it (descentSteps_).
  bool DescentStands(std::string_view stored) const;
  // Puts the entry at the path's leaf position and settles the path.
  bool InsertAtLeaf(const std::string& stored, int32_t record);
  bool DeleteCurrent() override;
  std::string QuietStoredKey(std::string_view keyValue) override;
  bool InsertsMissingRecord() const override { return false; }
  SortKeyKind SortKind() const override {
    return numberKey_ ? SortKeyKind::kNdxNumber : SortKeyKind::kText;
  }
  // Processes the path from the leaf up (splits, largest keys, emptied nodes) and empties it.
  bool SettlePath();
  uint32_t AppendBlock() { return blockCount_++; }

  bool numberKey_ = false;
  std::vector<NdxNode> path_;
  std::array<uint8_t, ndx::kBlockSize> header_{};
  uint32_t root_ = 0;
  uint16_t keyLength_ = 0;
  uint16_t maxKeys_ = 0;
  uint16_t entrySize_ = 0;
  uint32_t blockCount_ = 0;  // file size div 512, kept as blocks are appended
  std::array<uint8_t, ndx::kBlockSize> block_{};
};

}  // namespace k8
