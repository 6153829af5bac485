// NtxIndex::Dump: a diagnostic listing of every page of the file (no engine operation uses it).
#include <cstdio>
#include <string>

#include "frame/engine_state.h"
#include "storage/ntx_index.h"

namespace k8 {
namespace {

constexpr size_t kRuleWidth = 79;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kItemIndent = "         ";

std::string Padded(uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*u", width, value);
  return text;
}

}  // namespace

void NtxIndex::Dump(std::string_view fileName) {
  ClearError();
  std::string text(kRuleWidth, '-');
  text += kLineEnd;
  text += "File Name = " + this->fileName() + kLineEnd;
  text += "Key Expression = " + keyExpression_ + kLineEnd;
  text += "Key Length = " + std::to_string(keySize_) +
          "   Maximum Keys/Block = " + std::to_string(maxItems_) + kLineEnd;
  text += "Root =" + Padded(root_, 5) + kLineEnd;
  Move(move_code::kFirst);
  text +=
      "Data records are at Level " + std::to_string(path_.size()) + " in the hierarchy." + kLineEnd;
  for (uint32_t offset = ntx::kFirstPage; usable() && offset + ntx::kPageSize <= fileEnd_;
       offset += ntx::kPageSize) {
    NtxPage page(offset, keySize_);
    if (!ReadPage(offset, &page)) break;
    text += Padded(offset, 2) + "  [" + Padded(static_cast<uint32_t>(page.keyCount()), 2) + "]";
    for (int i = 0; i < page.itemCount(); ++i) {
      text += i == 0 ? " " : kItemIndent;
      text += Padded(page.item(i).left, 5);
      if (page.interior() && i == page.keyCount()) {
        text += "    0 - empty";
      } else {
        text += Padded(static_cast<uint32_t>(page.item(i).record), 5) + " " + page.item(i).key;
      }
      text += kLineEnd;
    }
    if (page.itemCount() == 0) text += kLineEnd;
  }
  ClearPosition();
  PhysicalFile listing(fileName, kOpenModeReadWrite);
  listing.Create(1);
  if (listing.error() == file_error::kOk) {
    listing.WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
  }
  listing.Done();
}

}  // namespace k8
