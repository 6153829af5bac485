// The sort of an index build (NDX and NTX): entries {record number, key} delivered in order of
// key, then record number. Entries are kept in memory while they fit in the memory limit and
// sorted there; beyond it each full run is sorted and written to the sort work file, and reading
// merges the runs. Each run spills as consecutive 16384-byte pages of entries {record number
// (4 bytes, little-endian), key length (1 byte), key}. The work file is named by the unique
// work-file rule with the extension ".CPx"; it is created on first use and deleted by Destroy
// (or when the sort is destroyed).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace k8 {

class PhysicalFile;

enum class SortOrder : uint8_t {
  kAscending,
  kDescending,  // the comparison reversed
  kUnsorted,    // arrival order
};

// How keys compare: as bytes, or as NDX 8-byte numbers (storage/key_forms.h).
enum class SortKeyKind : uint8_t { kText, kNdxNumber };

constexpr size_t kSortPageSize = 16384;
constexpr size_t kDefaultSortMemory = size_t{128} << 20;
constexpr const char* kSortWorkExtension = ".CPx";

class KeySort {
 public:
  // workDirectory (empty, or ending in a separator) receives the work file.
  KeySort(uint16_t keyLength, SortOrder order, SortKeyKind kind, std::string workDirectory,
          size_t memoryLimit = kDefaultSortMemory);
  ~KeySort();
  KeySort(const KeySort&) = delete;
  KeySort& operator=(const KeySort&) = delete;

  // Room for that many entries in memory (as far as the memory limit allows).
  void Reserve(size_t entries);
  // Adds an entry; the key is cut or zero-padded to the key length. False after a work-file
  // failure (its message is in the session's warnings).
  bool Add(int32_t record, std::string_view key);
  // Ends adding and starts the sorted stream.
  bool Finish();
  // The next entry of the stream; false at its end or on failure. The key stays valid until the
  // next call.
  bool Next(int32_t* record, std::string_view* key);
  // Closes and deletes the work file.
  void Destroy();

  size_t count() const { return total_; }
  bool failed() const { return failed_; }
  uint16_t keyLength() const { return keyLength_; }
  // The work file's name once a run was spilled, else empty.
  const std::string& workFileName() const { return workName_; }
  size_t spilledRuns() const { return runs_.size(); }

 private:
  // An entry of the memory run. The key's first bytes are held in the item itself, in an order
  // that compares as the key does (text: 24 bytes as big-endian words; an NDX number: its order
  // word and its own 8 bytes), so that sorting and reading the run rarely touch other memory;
  // bytes beyond them lie in the tail arena.
  static constexpr size_t kWords = 3;
  struct Item {
    uint64_t words[kWords];
    int32_t record;
    uint32_t tail;  // index into the tail arena
  };
  struct Run {
    uint32_t firstPage;
    uint32_t entries;
  };
  struct RunCursor;

  bool NumberKeys() const;
  Item MakeItem(int32_t record, const uint8_t* key, uint32_t tail) const;
  // The key of an item, key length bytes, into out.
  void ItemKey(const Item& item, uint8_t* out) const;
  const uint8_t* TailOf(const Item& item) const;
  // Key then record number, before any reversal.
  int CompareItems(const Item& a, const Item& b) const;
  // Two whole keys with their record numbers, reversed for a descending sort.
  int CompareEntries(const uint8_t* keyA, int32_t recordA, const uint8_t* keyB,
                     int32_t recordB) const;
  void SortMemoryRun();
  bool SpillMemoryRun();
  bool OpenWorkFile();
  bool FillCursor(RunCursor& cursor);

  uint16_t keyLength_;
  SortOrder order_;
  SortKeyKind kind_;
  std::string workDirectory_;
  size_t runCapacity_;
  size_t entriesPerPage_;
  size_t tailStart_;   // key bytes held in the item
  size_t tailLength_;  // key bytes beyond them, in the arena
  std::vector<uint8_t> arena_;  // the key tails of the memory run, tailLength bytes each
  std::vector<Item> items_;
  std::vector<Run> runs_;
  std::unique_ptr<PhysicalFile> work_;
  std::string workName_;
  uint32_t nextPage_ = 0;
  size_t total_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  // Reading: the memory run's next item, and one cursor per spilled run.
  size_t memoryNext_ = 0;
  std::vector<RunCursor> cursors_;
  std::vector<uint8_t> keyOut_;     // the key delivered last
  std::vector<uint8_t> memoryKey_;  // the memory run's head key while runs are merged
};

}  // namespace k8
