// NtxIndex::Dump: a diagnostic listing of every page of the file (no engine operation uses it).
#include <string>
#include <vector>

#include "storage/index_dump.h"
#include "storage/ntx_index.h"

namespace k8 {

// Pages are listed by offset in file order, not by following pointers, so a page the tree no
// longer reaches shows up too. The first page that cannot be read ends the listing, and the text
// gathered so far is still written.
void NtxIndex::Dump(std::string_view fileName) {
  ClearError();
  std::string text = DumpHeading(this->fileName(), keyExpression_, keySize_, maxItems_);
  text += DumpRoot(root_);
  // The move fills path_ from the root down, and its length is then read as the depth.
  Move(move_code::kFirst);
  text += DumpDepth(path_.size());
  std::vector<DumpEntry> entries;
  for (uint32_t offset = ntx::kFirstPage; usable() && offset + ntx::kPageSize <= fileEnd_;
       offset += ntx::kPageSize) {
    NtxPage page(offset, keySize_);
    if (!ReadPage(offset, &page)) break;
    entries.clear();
    for (int i = 0; i < page.itemCount(); ++i) {
      const NtxItem& item = page.item(i);
      entries.push_back(
          DumpEntry{item.left, item.record, item.key, page.interior() && i == page.keyCount()});
    }
    AppendDumpNode(text, offset, page.keyCount(), entries);
  }
  ClearPosition();
  WriteDump(fileName, text);
}

}  // namespace k8
