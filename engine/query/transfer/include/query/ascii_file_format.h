// ASCII import and export files: one line of text per row, the table's columns in definition
// order, every line ended by carriage return and line feed.
//
// Fixed-column line (the blank as delimiter):
//   OFFSET            SIZE              DESCRIPTION
//   0                 width(1)          column 1: its value text padded with blanks
//   width(1)          width(2)          column 2
//   ...               ...               ...
//   sum of widths     2                 CR LF
// Exported Date fields hold the stored date "YYYYMMDD" padded to 10; imported Date fields are as
// wide as the date 16 April 1950 written in the session's default date format. Every other
// field is as wide as its column. A line shorter than the sum of the widths leaves the columns
// it does not reach to their defaults.
//
// Delimited line (any other delimiter character):
//   field 1, delimiter, field 2, ..., delimiter, field n, CR LF
// Fields have their trailing blanks removed; nothing is quoted, so a field cannot hold the
// delimiter. A line with fewer fields leaves the remaining columns to their defaults.
//
// Reading: a line is at most the line length (the sum of the field widths, plus one delimiter
// per column in the delimited form) followed by CR LF; the last line may lack its CR LF.
#pragma once
#include <cstddef>
#include <string_view>

namespace k8::query::ascii {

constexpr char kFixedColumns = ' ';  // the delimiter that means the fixed-column form
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kLineEndSize = 2;
static_assert(kLineEnd.size() == kLineEndSize);

constexpr size_t kExportDateWidth = 10;           // "YYYYMMDD" padded with two blanks
constexpr std::string_view kDateWidthSample = "19500416";  // its width in the default format

}  // namespace k8::query::ascii
