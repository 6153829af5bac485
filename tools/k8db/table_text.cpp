/*
 * Writes a header and its rows to a stream, either as CSV, line by line, or as aligned text, which
 * needs a first pass over the rows to find the column widths.
 */
#include "table_text.h"

#include <algorithm>

namespace k8db_shell {
namespace {

// A field with a comma, quote or line break is wrapped in quotes and its own quotes are doubled:
// a"b becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void WriteCsvLine(std::ostream& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << CsvField(fields[i]);
  out << "\r\n";
}

}  // namespace

void WriteTable(std::ostream& out, const TableText& table, OutputMode mode) {
  if (mode == OutputMode::kCsv) {
    WriteCsvLine(out, table.header);
    for (const auto& row : table.rows) WriteCsvLine(out, row);
    return;
  }
  std::vector<size_t> widths;
  for (const std::string& name : table.header) widths.push_back(name.size());
  for (const auto& row : table.rows) {
    // Cells beyond the header's columns neither widen a column nor get printed in aligned mode.
    for (size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  auto line = [&](const std::vector<std::string>& fields) {
    std::string text;
    for (size_t i = 0; i < widths.size(); ++i) {
      std::string field = i < fields.size() ? fields[i] : "";
      // Short rows are filled with empty fields; the last column needs no padding.
      if (i + 1 < widths.size()) field.resize(widths[i], ' ');
      text += (i ? "  " : "") + field;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << "\n";
  };
  line(table.header);
  std::vector<std::string> rule;
  for (size_t w : widths) rule.push_back(std::string(w, '-'));
  line(rule);
  for (const auto& row : table.rows) line(row);
}

}  // namespace k8db_shell
