// MemoFile: a table's memo file (".DBT", layouts in storage/memo_format.h), read and written
// through the line list of storage/memo_lines.h. Two forms share the reading and writing and
// differ in how blocks are given out: Dbase3MemoFile (version 0x83) only appends, abandoning the
// blocks of a memo that grows; Dbase4MemoFile (version 0x8B) keeps a chain of free chunks.
//
// Rules every operation keeps:
//  1. ReadMemo(block) replaces the line list by the memo that starts at block (block 0: no memo);
//     WriteMemo(old block) stores the line list and answers the memo's first block.
//  2. A memo takes consecutive blocks. WriteMemo writes every block it reserved, the unused end
//     zero-filled, so the file always reaches the end of the blocks given out.
//  3. Damage is reported, never followed: a block outside the file, a dBase IV memo without its
//     0xFFFF mark, a text that runs past the end of the file, a free chain that loops or leaves
//     the file. Each calls Error(1005, location) (the "Database Error" box) and leaves 1005 in
//     the error field; nothing outside the file is read or written.
//  4. Only a memo in use (its dBase IV mark intact) goes on the free chain, so blocks are never
//     released twice: a second release would make the chain loop and give them to two memos.
//  5. Positions are block * 512 bytes; a block that would lie beyond 32-bit positions counts as
//     outside the file.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "storage/memo_format.h"
#include "storage/memo_lines.h"
#include "storage/physical_file.h"
#include "storage/table_hooks.h"

namespace k8 {

// Codes and locations of the damaged-database path of memo files.
namespace memo_error {
constexpr uint16_t kMissingFile = 2;
constexpr uint16_t kFieldNotFound = 1003;
constexpr uint16_t kNotMemoField = 1004;
constexpr uint16_t kDamaged = 1005;
constexpr uint16_t kAtReadField = 2102;
constexpr uint16_t kAtWriteField = 2104;
constexpr uint16_t kAtConstruction = 6101;
constexpr uint16_t kAtReadBlock = 6102;   // a memo block outside the file
constexpr uint16_t kAtFreeBlocks = 6103;  // a damaged next-free number or free chain
constexpr uint16_t kAtStartRead = 6199;   // a dBase IV memo without its mark
}  // namespace memo_error

enum class MemoState : uint8_t {
  kMissing = 0,  // the file did not exist at construction
  kClosed = 1,
  kOpen = 2,
};

class MemoFile : public PhysicalFile, public TableMemo {
 public:
  static constexpr uint16_t kInitialLineWidth = 70;
  static constexpr uint8_t kOpenMode = 0x42;  // read/write, deny none
  // Blocks that 32-bit byte positions can reach.
  static constexpr uint32_t kMaxBlocks = 0x800000;

  // Init: the memo file of the table file (its ".DBT" companion, in the letter case of the
  // table file's extension) for the data file's version (0x83 dBase III, 0x8B dBase IV; any
  // other gives nullptr). A missing file gives an object in state kMissing after Error(2, 6101).
  static std::unique_ptr<MemoFile> Construct(std::string_view tableFile, uint8_t version);
  ~MemoFile() override;

  // PhysicalFile slots overridden.
  void Done() override;   // 0
  void Close() override;  // 3: empties the line list, closes the file, state kClosed

  // Slots of the memo file, in slot order.
  // Chooses the blocks of a memo of bytes (the sum of line length + 2): sets memoBlock and
  // blockCount and prepares the block buffer. The memo block on entry is the old memo's.
  virtual void ReserveBlocks(uint32_t bytes) = 0;                // 18
  // dBase IV: puts the memo that starts at block on the free chain.
  void ReleaseBlocks(int32_t block) override = 0;                // 19
  // The blocks of the memo that starts at block (0 when there is no memo there).
  virtual uint32_t CountBlocks(uint32_t block) = 0;              // 20
  virtual void ClearLines();                                     // 21
  virtual void ReadMemo(uint32_t block);                         // 22
  // Line `line`'s text, empty when there is none; its marker is remembered.
  virtual std::string GetLine(int32_t line);                     // 23
  void PutLine(int16_t line, std::string_view text) override;    // 24
  virtual size_t LineCount() const;                              // 25
  // 0 for an empty line list (nothing written); the old block when writing failed.
  virtual uint32_t WriteMemo(uint32_t oldBlock);                 // 26
  // Appends the end of the text to the block buffer.
  virtual void EndText() = 0;                                    // 27
  // Checks the memo's first block: where its text starts and how many bytes it may run.
  virtual bool StartRead(const uint8_t* firstBlock, size_t* textStart,
                         uint64_t* textLength) = 0;              // 28
  void SetLineWidth(uint16_t width) override;                    // 29
  void OpenMemo() override;                                      // 30

  // TableMemo.
  PhysicalFile& File() override { return *this; }
  void CloseMemo() override { Close(); }

  uint8_t version() const { return version_; }
  MemoState state() const { return state_; }
  const MemoLines& lines() const { return lines_; }
  uint8_t lastLineMarker() const { return lastLineMarker_; }
  uint32_t memoBlock() const { return memoBlock_; }
  uint32_t blockCount() const { return blockCount_; }
  uint16_t lineWidth() const { return lineWidth_; }

 protected:
  explicit MemoFile(std::string_view path);

  // Block-level transfers of the derived forms.
  // The file's blocks: whole ones, and including a partial last one.
  bool FileBlocks(uint32_t* whole, uint32_t* any);
  // Reads count bytes at block + offset; false after an error, or after a damage report when
  // fewer bytes than count are in the file.
  bool ReadInBlock(uint32_t block, size_t offset, uint8_t* bytes, size_t count,
                   uint16_t location);
  bool WriteInBlock(uint32_t block, const uint8_t* bytes, size_t count);
  bool ReadNextFree(uint32_t* value);
  bool WriteNextFree(uint32_t value);
  // Error(1005, location) and the error field.
  void Damaged(uint16_t location);

  // The block buffer that WriteMemo fills; ReserveBlocks may put a header in it.
  void StartBlockBuffer(const uint8_t* header, size_t size);
  void BufferBytes(const uint8_t* bytes, size_t count);

  void SetMemoBlock(uint32_t block) { memoBlock_ = block; }
  void SetBlockCount(uint32_t count) { blockCount_ = count; }

 private:
  // Reads one whole block; the number of its bytes in the file through valid. False after an
  // error or when the block lies outside the file (damage).
  bool ReadBlock(uint32_t block, uint8_t* buffer, size_t* valid);
  // Writes the buffered rest and zero blocks through the last reserved block.
  void FinishBlocks();

  uint8_t version_ = 0;
  MemoState state_ = MemoState::kMissing;
  MemoLines lines_;
  uint8_t lastLineMarker_ = 0;
  uint32_t memoBlock_ = 0;
  uint32_t blockCount_ = 0;
  uint16_t lineWidth_ = kInitialLineWidth;
  std::array<uint8_t, memo::kBlockSize> blockBuffer_{};
  size_t blockFill_ = 0;
  uint32_t writeBlock_ = 0;
  bool memoDone_ = false;
};

class Dbase3MemoFile : public MemoFile {
 public:
  explicit Dbase3MemoFile(std::string_view path) : MemoFile(path) {}

  // needed = bytes div 512 + 1; the old memo is rewritten in place when it has that many
  // blocks, otherwise the memo goes to the next free block and the old blocks are abandoned.
  void ReserveBlocks(uint32_t bytes) override;
  void ReleaseBlocks(int32_t block) override;  // nothing: dBase III blocks are never reused
  // Blocks up to and including the first that holds a 0x1A (those in the file).
  uint32_t CountBlocks(uint32_t block) override;
  void EndText() override;  // two 0x1A bytes
  bool StartRead(const uint8_t* firstBlock, size_t* textStart, uint64_t* textLength) override;
};

class Dbase4MemoFile : public MemoFile {
 public:
  explicit Dbase4MemoFile(std::string_view path) : MemoFile(path) {}

  // Releases the old memo first; needed = (bytes + 8) div 512 + 1 from the first free chunk
  // that is large enough (a larger one keeps its remaining blocks on the chain), else at the
  // end of the file (the chain's end mark moves on).
  void ReserveBlocks(uint32_t bytes) override;
  void ReleaseBlocks(int32_t block) override;
  // Stored length div 512 + 1; 0 unless block holds a memo in use that lies inside the file.
  uint32_t CountBlocks(uint32_t block) override;
  void EndText() override {}
  // The first word must be 0xFFFF (otherwise Error(1005, 6199)); the text starts at byte 8 and
  // runs for stored length - 8 bytes.
  bool StartRead(const uint8_t* firstBlock, size_t* textStart, uint64_t* textLength) override;
};

// The memo object of a table for the storage layer's memo factory.
std::unique_ptr<TableMemo> MakeTableMemo(std::string_view tableFile, uint8_t version);
// Makes MakeTableMemo the storage layer's memo factory, so that tables of versions 0x83 and
// 0x8B constructed from then on get their memo objects. Without it they have none.
void InstallMemoFiles();

}  // namespace k8
