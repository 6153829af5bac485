/*
 * Holds the latest bytes written at each file position in fixed-size pages, with one bit per byte
 * telling which are recorded. Reserve does all the allocating, so a Copy after it cannot fail
 * halfway. Overlay lays the recorded bytes over a buffer and answers whether they covered the
 * whole range, which tells Journal::Read if the disk is needed.
 */
#include "storage/journal_pages.h"

#include <algorithm>
#include <cstring>

namespace k8 {
namespace {

// The bits from .. to - 1 of one mask word (0 <= from < to <= 64).
uint64_t BitRange(uint32_t from, uint32_t to) {
  // Shifting a 64-bit value by 64 is undefined, so a full word is its own case. From 2 to 5 gives
  // 31 & ~3 = 28, bits 2, 3 and 4.
  const uint64_t upTo = to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
  return upTo & ~((uint64_t{1} << from) - 1);
}

}  // namespace

void PageOverlay::Record(uint32_t position, uint32_t length, const uint8_t* bytes) {
  Reserve(position, length);
  Copy(position, length, bytes);
}

void PageOverlay::Reserve(uint32_t position, uint32_t length) {
  if (length == 0) return;
  const size_t firstPage = position / kPageSize;
  // Summed in 64 bits, since a range near the top of the 32-bit positions could wrap to a low
  // page.
  const auto lastPage = static_cast<size_t>((uint64_t{position} + length - 1) / kPageSize);
  if (pages_.size() <= lastPage) pages_.resize(lastPage + 1);
  for (size_t number = firstPage; number <= lastPage; ++number) {
    if (!pages_[number]) pages_[number] = std::make_unique<Page>();
  }
}

// The pages of the range must exist already: their pointers are used unchecked.
void PageOverlay::Copy(uint32_t position, uint32_t length, const uint8_t* bytes) noexcept {
  const uint64_t end = uint64_t{position} + length;
  uint64_t at = position;
  while (at < end) {
    Page& page = *pages_[at / kPageSize];
    const auto from = static_cast<uint32_t>(at % kPageSize);
    const auto to = static_cast<uint32_t>(std::min<uint64_t>(kPageSize, from + (end - at)));
    std::memcpy(page.bytes.data() + from, bytes + (at - position), to - from);
    MarkRecorded(page, from, to);
    at += to - from;
  }
}

void PageOverlay::MarkRecorded(Page& page, uint32_t from, uint32_t to) noexcept {
  if (page.full) return;
  // With from 60 and to 70, word 0 gets bits 60 to 63 and word 1 bits 0 to 5.
  for (uint32_t word = from / kWordBits; word * kWordBits < to; ++word) {
    const uint32_t low = std::max(from, word * kWordBits) - word * kWordBits;
    const uint32_t high = std::min(to, (word + 1) * kWordBits) - word * kWordBits;
    page.recorded[word] |= BitRange(low, high);
  }
  page.full = std::all_of(page.recorded.begin(), page.recorded.end(),
                          [](uint64_t word) { return word == ~uint64_t{0}; });
}

bool PageOverlay::CopyRecorded(const Page& page, uint32_t from, uint32_t to, uint8_t* out) {
  if (page.full) {
    std::memcpy(out, page.bytes.data() + from, to - from);
    return true;
  }
  bool whole = true;
  uint32_t at = from;
  while (at < to) {
    const uint32_t word = at / kWordBits;
    const uint32_t wordEnd = std::min(to, (word + 1) * kWordBits);
    const uint64_t wanted = BitRange(at - word * kWordBits, wordEnd - word * kWordBits);
    const uint64_t have = page.recorded[word] & wanted;
    if (have == wanted) {
      std::memcpy(out + (at - from), page.bytes.data() + at, wordEnd - at);
    } else {
      whole = false;
      // Bytes not recorded keep what the caller's buffer held, filler or disk contents.
      for (uint32_t i = at; i < wordEnd; ++i) {
        if ((have >> (i - word * kWordBits)) & 1) out[i - from] = page.bytes[i];
      }
    }
    at = wordEnd;
  }
  return whole;
}

bool PageOverlay::Overlay(uint32_t position, uint32_t count, uint8_t* buffer) const {
  const uint64_t end = uint64_t{position} + count;
  bool whole = true;
  uint64_t at = position;
  while (at < end) {
    const size_t number = static_cast<size_t>(at / kPageSize);
    const auto from = static_cast<uint32_t>(at % kPageSize);
    const auto to = static_cast<uint32_t>(std::min<uint64_t>(kPageSize, from + (end - at)));
    const Page* page = number < pages_.size() ? pages_[number].get() : nullptr;
    if (page == nullptr) {
      // The loop goes on past a gap, since later pages may still have bytes to lay over.
      whole = false;
    } else if (!CopyRecorded(*page, from, to, buffer + (at - position))) {
      whole = false;
    }
    at += to - from;
  }
  return whole;
}

}  // namespace k8
