// Rows as text: aligned columns under a header line, or CSV (RFC 4180 quoting).
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace k8db_shell {

enum class OutputMode { kAligned, kCsv };

struct TableText {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

void WriteTable(std::ostream& out, const TableText& table, OutputMode mode);

}  // namespace k8db_shell
