// PieceMap: the recorded pieces of one journal file as an interval map, so that reads inside a
// transaction cost O(log n + k) for n pieces of which k lie under the range read.
//
// Rules it keeps:
//  1. Pieces never overlap and are keyed by their file position; none is empty.
//  2. Recording a piece replaces every byte it covers: pieces it covers whole are dropped, a piece
//     it overlaps at one end is cut, a piece it falls inside is split around it. The map thus
//     holds the last value written to every byte, and writing the pieces in position order gives
//     the file that writing every write in recording order gives.
//  3. Recording either completes or, when memory runs out, changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "storage/journal_data.h"

namespace k8 {

struct Piece {
  uint32_t length = 0;
  DataRef data;  // the piece's first byte
};

class PieceMap {
 public:
  using Map = std::map<uint32_t, Piece>;

  // Records the bytes at data as file bytes position .. position + length - 1. The range must
  // end at or below 2^32. Throws std::bad_alloc (with the map unchanged) when memory runs out.
  void Record(uint32_t position, uint32_t length, DataRef data);
  // Copies the recorded bytes that lie in position .. position + count - 1 to buffer (buffer[i]
  // is file byte position + i); the other bytes of buffer are left as they are. Answers whether
  // the pieces supplied every byte of the range.
  bool Overlay(uint32_t position, uint32_t count, const JournalData& data, uint8_t* buffer) const;
  // The end of the furthest piece, 0 when there is none.
  uint64_t End() const;

  size_t size() const { return pieces_.size(); }
  bool empty() const { return pieces_.empty(); }
  Map::const_iterator begin() const { return pieces_.begin(); }
  Map::const_iterator end() const { return pieces_.end(); }

 private:
  // The first piece that ends after position.
  Map::const_iterator FirstEndingAfter(uint32_t position) const;

  Map pieces_;
};

}  // namespace k8
