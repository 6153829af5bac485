#include "storage/journal_pieces.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace k8 {
namespace {

uint64_t EndOf(const PieceMap::Map::value_type& entry) {
  return uint64_t{entry.first} + entry.second.length;
}

}  // namespace

void PieceMap::Record(uint32_t position, uint32_t length, DataRef data) {
  if (length == 0) return;
  const uint64_t end = uint64_t{position} + length;

  // The piece that starts before position and reaches into the new one, if any.
  auto next = pieces_.lower_bound(position);
  Map::iterator before = pieces_.end();
  if (next != pieces_.begin() && EndOf(*std::prev(next)) > position) before = std::prev(next);
  // The old piece that reaches beyond end, if any (at most one: pieces do not overlap); its tail
  // survives the new piece.
  Map::iterator straddling = pieces_.end();
  if (before != pieces_.end() && EndOf(*before) > end) {
    straddling = before;
  } else {
    for (auto it = next; it != pieces_.end() && it->first < end; ++it) {
      if (EndOf(*it) > end) straddling = it;
    }
  }

  // Every node is allocated before the map is touched, so running out of memory changes nothing.
  Map staging;
  staging.emplace(position, Piece{length, data});
  if (straddling != pieces_.end()) {
    const uint64_t cut = end - straddling->first;
    staging.emplace(static_cast<uint32_t>(end),
                    Piece{static_cast<uint32_t>(straddling->second.length - cut),
                          Advanced(straddling->second.data, cut)});
  }

  if (before != pieces_.end()) before->second.length = position - before->first;
  while (next != pieces_.end() && next->first < end) next = pieces_.erase(next);
  while (!staging.empty()) next = pieces_.insert(next, staging.extract(std::prev(staging.end())));
}

PieceMap::Map::const_iterator PieceMap::FirstEndingAfter(uint32_t position) const {
  auto it = pieces_.upper_bound(position);
  if (it != pieces_.begin() && EndOf(*std::prev(it)) > position) --it;
  return it;
}

bool PieceMap::Overlay(uint32_t position, uint32_t count, const JournalData& data,
                       uint8_t* buffer) const {
  const uint64_t end = uint64_t{position} + count;
  uint64_t covered = position;  // every byte below this one has been supplied
  bool whole = true;
  for (auto it = FirstEndingAfter(position); it != pieces_.end() && it->first < end; ++it) {
    const uint64_t from = std::max<uint64_t>(it->first, position);
    const uint64_t to = std::min(EndOf(*it), end);
    if (from > covered) whole = false;
    std::memcpy(buffer + (from - position), data.At(it->second.data) + (from - it->first),
                to - from);
    covered = to;
  }
  return whole && covered >= end;
}

uint64_t PieceMap::End() const { return pieces_.empty() ? 0 : EndOf(*pieces_.rbegin()); }

}  // namespace k8
