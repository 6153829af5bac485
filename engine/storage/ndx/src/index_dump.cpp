/*
 * Formats an index listing as text and writes it to a file. The functions for the heading, the
 * root line and the depth line each return a finished piece, and AppendDumpNode adds one node to a
 * text the caller is collecting. The caller joins the pieces in order and passes the whole string
 * to WriteDump, which writes it in one transfer. Nothing is kept between calls.
 */
#include "storage/index_dump.h"

#include <cstdio>

#include "frame/engine_state.h"
#include "storage/physical_file.h"

namespace k8 {
namespace {

constexpr size_t kRuleWidth = 79;
constexpr const char* kLineEnd = "\r\n";
constexpr const char* kEntryIndent = "         ";

}  // namespace

std::string DumpPadded(uint32_t value, int width) {
  char text[16];
  // The width is a minimum, so a longer number is not cut: 123456 at width 5 prints all six digits
  // and pushes its column right.
  std::snprintf(text, sizeof text, "%*u", width, value);
  return text;
}

std::string DumpHeading(std::string_view fileName, std::string_view expression,
                        uint16_t keyLength, uint16_t maxKeys) {
  std::string text(kRuleWidth, '-');
  text += kLineEnd;
  text += "File Name = " + std::string(fileName) + kLineEnd;
  text += "Key Expression = " + std::string(expression) + kLineEnd;
  text += "Key Length = " + std::to_string(keyLength) +
          "   Maximum Keys/Block = " + std::to_string(maxKeys) + kLineEnd;
  return text;
}

std::string DumpRoot(uint32_t root, std::string_view rest) {
  return "Root =" + DumpPadded(root, 5) + std::string(rest) + kLineEnd;
}

std::string DumpDepth(size_t depth) {
  return "Data records are at Level " + std::to_string(depth) + " in the hierarchy." + kLineEnd;
}

void AppendDumpNode(std::string& text, uint32_t address, int keyCount,
                    const std::vector<DumpEntry>& entries) {
  text += DumpPadded(address, 2) + "  [" + DumpPadded(static_cast<uint32_t>(keyCount), 2) + "]";
  for (size_t i = 0; i < entries.size(); ++i) {
    const DumpEntry& entry = entries[i];
    // The first entry shares the line of the address and count. Later entries get nine spaces, the
    // width of "12  [ 3] ", so the columns line up while address and count have at most two
    // digits.
    text += i == 0 ? " " : kEntryIndent;
    text += DumpPadded(entry.child, 5);
    if (entry.extraPointer) {
      text += "    0 - empty";
    } else {
      text += DumpPadded(static_cast<uint32_t>(entry.record), 5) + " " + entry.key;
    }
    text += kLineEnd;
  }
  // The loop ends the line after each entry, so a node without entries has to end its own.
  if (entries.empty()) text += kLineEnd;
}

void WriteDump(std::string_view fileName, const std::string& text) {
  PhysicalFile listing(fileName, kOpenModeReadWrite);
  listing.Create(1);
  if (listing.error() == file_error::kOk) {
    listing.WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
  }
  listing.Done();
}

}  // namespace k8
