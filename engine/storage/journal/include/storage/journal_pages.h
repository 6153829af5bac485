// PageOverlay: the last recorded value of every byte of one journal file, kept in pages of 4096
// bytes with a mask of the bytes recorded. The journal's reads look their bytes up here: a read
// costs one page lookup per page it touches however many pieces were recorded, where the pieces'
// interval map (storage/journal_pieces.h), which commit and the redo journals use, costs a search
// among all of them.
//
// Rules it keeps:
//  1. A byte is recorded once any write covered it; it then holds the last value written there.
//  2. Recording either completes or, when memory runs out, changes nothing (std::bad_alloc).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace k8 {

class PageOverlay {
 public:
  static constexpr uint32_t kPageSize = 4096;

  // Records the bytes as file bytes position .. position + length - 1 (ending at or below 2^32):
  // Reserve, then Copy.
  void Record(uint32_t position, uint32_t length, const uint8_t* bytes);
  // Makes the pages of the range (std::bad_alloc: no byte recorded); then Copy cannot fail.
  void Reserve(uint32_t position, uint32_t length);
  void Copy(uint32_t position, uint32_t length, const uint8_t* bytes) noexcept;
  // Copies the recorded bytes that lie in position .. position + count - 1 to buffer (buffer[i]
  // is file byte position + i); the other bytes of buffer are left as they are. Answers whether
  // every byte of the range was recorded.
  bool Overlay(uint32_t position, uint32_t count, uint8_t* buffer) const;

 private:
  static constexpr uint32_t kWordBits = 64;
  static constexpr uint32_t kMaskWords = kPageSize / kWordBits;
  struct Page {
    std::array<uint8_t, kPageSize> bytes;
    std::array<uint64_t, kMaskWords> recorded{};  // bit i of word w: byte w * 64 + i
    bool full = false;                            // every byte recorded
  };
  // Copies the recorded bytes of page offsets from .. to - 1 to out; whether all were recorded.
  static bool CopyRecorded(const Page& page, uint32_t from, uint32_t to, uint8_t* out);
  static void MarkRecorded(Page& page, uint32_t from, uint32_t to) noexcept;

  std::vector<std::unique_ptr<Page>> pages_;  // by page number; nullptr: nothing recorded there
};

}  // namespace k8
