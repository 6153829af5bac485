// NdxIndex::Dump: a diagnostic listing of every block of the file (no engine operation uses it).
#include <cstdio>
#include <string>

#include "frame/engine_state.h"
#include "storage/byte_order.h"
#include "storage/key_forms.h"
#include "storage/ndx_index.h"

namespace k8 {
namespace {

constexpr size_t kRuleWidth = 79;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kEntryIndent = "         ";

std::string Padded(uint32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*u", width, value);
  return text;
}

}  // namespace

void NdxIndex::Dump(std::string_view fileName) {
  ClearError();
  std::string text(kRuleWidth, '-');
  text += kLineEnd;
  text += "File Name = " + this->fileName() + kLineEnd;
  text += "Key Expression = " + keyExpression_ + kLineEnd;
  text += "Key Length = " + std::to_string(keyLength_) +
          "   Maximum Keys/Block = " + std::to_string(maxKeys_) + kLineEnd;
  text += "Root =" + Padded(ReadLE32(&header_[ndx::kRootOffset]), 5) +
          "   Next Block Available:" + Padded(ReadLE32(&header_[ndx::kNextFreeOffset]), 5) +
          kLineEnd;
  Move(move_code::kFirst);
  text +=
      "Data records are at Level " + std::to_string(path_.size()) + " in the hierarchy." + kLineEnd;
  for (uint32_t block = ndx::kFirstNodeBlock; usable() && block < blockCount_; ++block) {
    NdxNode node(block, keyLength_, entrySize_, false);
    if (!ReadNode(block, &node)) break;
    text += Padded(block, 2) + "  [" + Padded(static_cast<uint32_t>(node.keyCount()), 2) + "]";
    for (int i = 0; i < node.entryCount(); ++i) {
      text += i == 0 ? " " : kEntryIndent;
      text += Padded(node.child(i), 5);
      if (node.interior() && i == node.keyCount()) {
        text += "    0 - empty";
      } else {
        text += Padded(static_cast<uint32_t>(node.record(i)), 5) + " ";
        std::string_view key = node.key(i);
        if (numberKey_) {
          char number[40];
          std::snprintf(number, sizeof number, "%.15g",
                        DecodeNdxNumber(reinterpret_cast<const uint8_t*>(key.data())));
          text += number;
        } else {
          text += key;
        }
      }
      text += kLineEnd;
    }
    if (node.entryCount() == 0) text += kLineEnd;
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
