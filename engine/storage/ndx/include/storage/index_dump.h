// The diagnostic listing of an index file (Dump), shared by the NDX and NTX index: a heading,
// then every node with its key count and one line per entry. No engine operation writes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k8 {

struct DumpEntry {
  uint32_t child = 0;
  int32_t record = 0;
  std::string key;             // as listed: numbers already in decimal text
  bool extraPointer = false;   // the rightmost pointer of an interior node: "0 - empty"
};

// The rule, "File Name = ", "Key Expression = " and "Key Length = ... Maximum Keys/Block = ...".
std::string DumpHeading(std::string_view fileName, std::string_view expression,
                        uint16_t keyLength, uint16_t maxKeys);
// "Root =" and the root (width 5), then what follows on the line.
std::string DumpRoot(uint32_t root, std::string_view rest = {});
// "Data records are at Level " depth " in the hierarchy.".
std::string DumpDepth(size_t depth);
// The node at address: its number, its key count, and one line per entry.
void AppendDumpNode(std::string& text, uint32_t address, int keyCount,
                    const std::vector<DumpEntry>& entries);
// A value right-aligned in width.
std::string DumpPadded(uint32_t value, int width);
// Writes the listing as the file fileName.
void WriteDump(std::string_view fileName, const std::string& text);

}  // namespace k8
