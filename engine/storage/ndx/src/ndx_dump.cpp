// NdxIndex::Dump: a diagnostic listing of every block of the file (no engine operation uses it).
#include <cstdio>
#include <string>
#include <vector>

#include "storage/byte_order.h"
#include "storage/index_dump.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"

namespace k8 {

void NdxIndex::Dump(std::string_view fileName) {
  ClearError();
  std::string text = DumpHeading(this->fileName(), keyExpression_, keyLength_, maxKeys_);
  text += DumpRoot(ReadLE32(&header_[ndx::kRootOffset]),
                   "   Next Block Available:" +
                       DumpPadded(ReadLE32(&header_[ndx::kNextFreeOffset]), 5));
  // Moving to the first entry builds the path from the root to a leaf, so its size on the next
  // line is the number of levels.
  Move(move_code::kFirst);
  text += DumpDepth(path_.size());
  std::vector<DumpEntry> entries;
  // Blocks are taken by number, not through child pointers, so those outside the tree are listed
  // too. A block that cannot be read ends the listing, but the text so far is still written.
  for (uint32_t block = ndx::kFirstNodeBlock; usable() && block < blockCount_; ++block) {
    NdxNode node(block, keyLength_, entrySize_, false);
    if (!ReadNode(block, &node)) break;
    entries.clear();
    for (int i = 0; i < node.entryCount(); ++i) {
      // An interior node with 3 keys has 4 entries; entry 3 is the extra pointer.
      DumpEntry entry{node.child(i), node.record(i), {}, node.interior() && i == node.keyCount()};
      std::string_view key = node.key(i);
      if (numberKey_) {
        char number[40];
        std::snprintf(number, sizeof number, "%.15g",
                      DecodeNdxNumber(reinterpret_cast<const uint8_t*>(key.data())));
        entry.key = number;
      } else {
        entry.key = key;
      }
      entries.push_back(std::move(entry));
    }
    AppendDumpNode(text, block, node.keyCount(), entries);
  }
  // The listing moved the position, so it is cleared, and the next step starts at the first entry.
  ClearPosition();
  WriteDump(fileName, text);
}

}  // namespace k8
