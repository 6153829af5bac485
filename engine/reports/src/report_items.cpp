/*
 * Holds the small helpers for report items: clipping names, reading a font record, sorting item
 * kinds into groups and resetting the running totals.
 */
#include "reports/report_items.h"

#include <cstring>

#include "frame/byte_order.h"
#include "reports/logfont_format.h"

namespace k8::reports {

std::string Clipped(const char* text, size_t limit) {
  // A null pointer becomes an empty string, and the limit counts bytes: "Customer" with a limit of
  // 5 gives "Custo".
  std::string value = text ? text : "";
  if (value.size() > limit) value.resize(limit);
  return value;
}

FontDescription FontFromLogFont(const K8LogFont* font) {
  FontDescription description;
  if (!font) return description;
  const uint8_t* bytes = font->bytes;
  // The cast restores the sign of the little-endian value: the bytes F4 FF read as 65524 and
  // become -12.
  description.points = static_cast<int16_t>(ReadLE16(bytes + logfont::kHeightOffset));
  description.weight = static_cast<int16_t>(ReadLE16(bytes + logfont::kWeightOffset));
  // Only a byte of exactly 1 switches a style on; other non-zero values leave it off.
  description.italic = bytes[logfont::kItalicOffset] == 1;
  description.underline = bytes[logfont::kUnderlineOffset] == 1;
  description.strikeOut = bytes[logfont::kStrikeOutOffset] == 1;
  const char* face = reinterpret_cast<const char*>(bytes + logfont::kFaceNameOffset);
  // A name that fills the whole field has no terminator, so the length is bounded by the field
  // size.
  description.faceName.assign(face, strnlen(face, logfont::kFaceNameSize));
  return description;
}

bool IsAggregate(ItemKind kind) {
  switch (kind) {
    case ItemKind::kSum:
    case ItemKind::kCount:
    case ItemKind::kAverage:
    case ItemKind::kMinimum:
    case ItemKind::kMaximum: return true;
    default: return false;
  }
}

bool ReadsColumn(ItemKind kind) { return kind == ItemKind::kColumnValue || IsAggregate(kind); }

bool HasText(ItemKind kind) {
  switch (kind) {
    case ItemKind::kLine:
    case ItemKind::kRectangle:
    case ItemKind::kEllipse:
    case ItemKind::kBitmap: return false;
    default: return true;
  }
}

void Item::Restart() {
  accumulator = 0;
  total = 0;
  rows = 0;
  // With haveFirst cleared, the next value replaces the accumulator whatever its size, so a
  // minimum is not held at 0.
  haveFirst = false;
}

}  // namespace k8::reports
