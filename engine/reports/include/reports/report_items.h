// The items a report section holds: graphics (lines, rectangles, ellipses, bitmaps) and texts
// (fixed texts, column values, aggregates, page numbers, dates, times, application texts).
// Items are drawn in the order they were added to their section.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "K8DBN200.h"
#include "platform/types.h"
#include "platform/window.h"

namespace k8::reports {

// Limits of the texts an item keeps.
constexpr size_t kColumnNameLength = 40;
constexpr size_t kFormatNameLength = 80;
constexpr size_t kBitmapFileLength = 100;

// The first `limit` characters of a caller's text (nil is empty).
std::string Clipped(const char* text, size_t limit);

enum class ItemKind {
  kLine,
  kRectangle,
  kEllipse,
  kBitmap,
  kText,
  kColumnValue,
  kSum,
  kCount,
  kAverage,
  kMinimum,
  kMaximum,
  kPageNumber,
  kDate,
  kTime,
  kApplicationText,
};

// The parts of the caller's LOGFONT the engine uses.
struct FontDescription {
  int points = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string faceName;
};
FontDescription FontFromLogFont(const K8LogFont* font);

bool IsAggregate(ItemKind kind);
// Column values and aggregates: the items that read a column of the report's table.
bool ReadsColumn(ItemKind kind);
bool HasText(ItemKind kind);

struct Item {
  ItemKind kind = ItemKind::kText;
  // Common part.
  uint32_t colour = 0;  // RGB; the fill colour of rectangles and ellipses
  bool enabled = true;
  platform::RECT rect;  // logical units relative to the section's origin

  // Lines and shapes.
  int16_t penStyle = 0;
  int16_t penWidth = 0;

  // Bitmaps.
  std::string bitmapFile;  // at most 100 characters
  int32_t option = 0;

  // Text kinds.
  uint16_t formatFlags = 0;
  FontDescription font;
  std::string text;        // a fixed text
  std::string columnName;  // column values and aggregates; at most 40 characters
  std::string formatName;  // value format name (at most 80), or the format text of page
                           // numbers, dates and times
  K8ReportTextProc routine = nullptr;

  // Column values and aggregates, once printing has started.
  bool prepared = false;
  int16_t columnType = 0;
  int16_t columnWidth = 0;
  int16_t columnDecimals = 0;
  std::string headerValue;
  std::string footerValue;

  // Aggregates.
  int16_t resetCode = 0;
  double accumulator = 0;  // sum, count, and the extreme value of minimum and maximum
  double total = 0;        // average
  int32_t rows = 0;        // average
  bool haveFirst = false;  // minimum, maximum

  // Starts the aggregate over.
  void Restart();
};

}  // namespace k8::reports
