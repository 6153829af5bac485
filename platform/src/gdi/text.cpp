// Text output and measuring: TextOut, ExtTextOut, DrawText, text extents and metrics.
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/gdi_internal.h"
#include "window/window_internal.h"

namespace platform {
namespace detail {
namespace {

// Cell height used when lfHeight is 0, stated for 96 dpi and scaled by dpiY: 13 pixels at 96 dpi,
// 13 * 300 / 96 = 40.625 at 300 dpi.
constexpr int kDefaultDeviceFontHeight = 13;

// The selected font at the context's scale, in device pixels.
QFont DeviceFont(const DeviceContext* dc) {
  // If the selected font cannot be looked up, the default-constructed LOGFONT is used, so a font
  // always comes back.
  GdiObject* object = LookupGdiObject(dc->state.font, GdiKind::kFont);
  LOGFONT logfont;
  if (object) logfont = object->font;
  // The sign of lfHeight is dropped, so -12 and 12 give the same size: at a vertical scale of 2
  // both become 24 device pixels. The default height follows only the dpi and ignores the mapping
  // scale.
  double height = logfont.lfHeight == 0
                      ? kDefaultDeviceFontHeight * dc->dpiY / 96.0
                      : std::abs(logfont.lfHeight) * std::abs(ScaleY(dc));
  return QtFontFor(logfont, height);
}

// Measures against the context's paint device when it has one, so widths suit that device's
// resolution; otherwise Qt's default metrics serve.
QFontMetricsF MetricsOf(DeviceContext* dc, const QFont& font) {
  if (QPaintDevice* device = MetricsDeviceOf(dc)) return QFontMetricsF(font, device);
  return QFontMetricsF(font);
}

// Whole device pixels, as TEXTMETRIC gives them: cells are ascent plus descent, each rounded up.
double Ascent(const QFontMetricsF& metrics) { return std::ceil(metrics.ascent()); }
double Descent(const QFontMetricsF& metrics) { return std::ceil(metrics.descent()); }
// Rounding each part before adding can exceed the rounded sum: ascent 11.2 and descent 3.1 give 12
// + 4 = 16, not 15. Background fill, line step and reported heights build on these rounded parts,
// so they agree.
double CellHeight(const QFontMetricsF& metrics) { return Ascent(metrics) + Descent(metrics); }

// One line of DrawText: the shown text and the positions of underlined mnemonic characters.
struct TextLine {
  QString text;
  std::vector<int> underlined;
};

// Drops the '&' markers and notes which characters they mark. "&File" becomes "File" with position
// 0; "A&&B" becomes "A&B" with no position. An '&' at the very end has nothing to mark and stays
// as text.
TextLine StripPrefixes(const QString& text, bool prefixes) {
  TextLine line;
  if (!prefixes) {
    line.text = text;
    return line;
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
      ++i;
      // The size is taken before the character is appended, so it is the character's index in the
      // stripped text, not in the input.
      if (text[i] != QLatin1Char('&'))
        line.underlined.push_back(static_cast<int>(line.text.size()));
    }
    line.text += text[i];
  }
  return line;
}

// Replaces each tab with spaces up to the next stop, stops being 8 average character widths apart.
// The text built so far is measured again at every tab, because characters differ in width.
QString ExpandTabs(const QString& text, const QFontMetricsF& metrics) {
  if (!text.contains(QLatin1Char('\t'))) return text;
  double stop = 8 * metrics.averageCharWidth();
  QString out;
  for (QChar c : text) {
    if (c != QLatin1Char('\t')) {
      out += c;
      continue;
    }
    double width = metrics.horizontalAdvance(out);
    // The next stop always lies beyond the present width. With stops every 48 pixels, width 50
    // goes to 96, and width 48 also goes to 96 rather than staying put.
    double next = (std::floor(width / stop) + 1) * stop;
    // Adds at least one space, then stops once the target is reached or passed; the space width
    // need not divide the distance evenly.
    do {
      out += QLatin1Char(' ');
    } while (metrics.horizontalAdvance(out) < next);
  }
  return out;
}

// Greedy word wrapping of one paragraph into lines no wider than width.
std::vector<QString> WrapParagraph(const QString& paragraph, const QFontMetricsF& metrics,
                                   double width) {
  std::vector<QString> lines;
  QStringList words = paragraph.split(QLatin1Char(' '));
  QString current;
  for (const QString& word : words) {
    QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
    // A word is never split: when the line is still empty the word is taken whatever its width.
    // With width 50, words of 20 and spaces of 5, two words (45) share a line and the third (70)
    // starts a new one.
    if (!current.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      lines.push_back(current);
      current = word;
    } else {
      current = candidate;
    }
  }
  // Runs for an empty paragraph too, so the result always holds at least one line and LayOut may
  // call back() on it.
  lines.push_back(current);
  return lines;
}

// Splits the text into paragraphs, then strips prefixes, expands tabs and wraps, in that order, so
// wrapping measures the text as it will be shown. The width matters only for DT_WORDBREAK without
// DT_SINGLELINE.
std::vector<TextLine> LayOut(const QString& text, UINT format, const QFontMetricsF& metrics,
                             double width) {
  bool prefixes = (format & DT_NOPREFIX) == 0;
  std::vector<QString> paragraphs;
  if (format & DT_SINGLELINE) {
    QString single = text;
    // The pair must go first; replacing single characters first would turn one line break into two
    // spaces.
    single.replace(QLatin1String("\r\n"), QLatin1String(" "));
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    single.replace(QLatin1Char('\r'), QLatin1Char(' '));
    paragraphs.push_back(single);
  } else {
    QString normalized = text;
    // The same order matters here: "\r\n" handled after a lone '\r' would yield an extra empty
    // line.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty parts are kept, so blank lines take up height and "a\n" counts as two lines.
    for (const QString& p : normalized.split(QLatin1Char('\n'))) paragraphs.push_back(p);
  }
  std::vector<TextLine> lines;
  for (const QString& paragraph : paragraphs) {
    TextLine stripped = StripPrefixes(paragraph, prefixes);
    QString shown = (format & DT_EXPANDTABS) ? ExpandTabs(stripped.text, metrics) : stripped.text;
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      // Mnemonics are kept only for unwrapped lines.
      for (const QString& wrapped : WrapParagraph(shown, metrics, width)) {
        lines.push_back(TextLine{wrapped, {}});
      }
      // The last line equals the whole paragraph only if nothing was wrapped off, and only then do
      // the marked positions still fit.
      if (!stripped.underlined.empty() && lines.back().text == shown) {
        lines.back().underlined = stripped.underlined;
      }
    } else {
      lines.push_back(TextLine{shown, stripped.underlined});
    }
  }
  return lines;
}

// Draws one run of text with its top-left corner at (x, top), filling its cell when opaque.
void DrawRun(DeviceContext* dc, QPainter& painter, const QFont& font,
             const QFontMetricsF& metrics, double x, double top, const TextLine& line) {
  double width = metrics.horizontalAdvance(line.text);
  double height = CellHeight(metrics);
  if (dc->state.bkMode == OPAQUE) {
    painter.fillRect(QRectF(x, top, width, height), QtColor(dc->state.bkColor));
  }
  painter.setFont(font);
  painter.setPen(QtColor(dc->state.textColor));
  // Qt places text by its baseline, so the top edge is moved down by the same rounded ascent that
  // the cell height uses.
  double baseline = top + Ascent(metrics);
  painter.drawText(QPointF(x, baseline), line.text);
  for (int index : line.underlined) {
    if (index >= line.text.size()) continue;
    double left = x + metrics.horizontalAdvance(line.text.left(index));
    double right = left + metrics.horizontalAdvance(line.text.at(index));
    // Keeps the mnemonic line at least one pixel below the baseline, even when the font reports a
    // smaller offset.
    double y = baseline + std::max(1.0, metrics.underlinePos());
    painter.drawLine(QPointF(left, y), QPointF(right - 1, y));
  }
}

}  // namespace
}  // namespace detail

using detail::DcPainter;
using detail::DeviceContext;
using detail::LookupDc;

// Maps the reference point to device pixels first and aligns there, because width and ascent are
// measured in device pixels. A given rectangle serves for filling and clipping only and does not
// move the text.
bool ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text,
                int length, const int*) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return false;
  QString string = detail::QtText(text, length);
  QFont font = detail::DeviceFont(dc);
  QFontMetricsF metrics = detail::MetricsOf(dc, font);
  double width = metrics.horizontalAdvance(string);
  UINT align = dc->state.textAlign;
  // With TA_UPDATECP the x and y arguments are ignored and the context's current position is the
  // reference point.
  POINT origin = (align & TA_UPDATECP) ? dc->state.current : POINT{x, y};
  QPointF p = detail::ToDevice(dc, origin.x, origin.y);
  double left = p.x();
  // TA_CENTER contains the TA_RIGHT bit, so it is compared as a whole and tested first;
  // TA_BASELINE and TA_BOTTOM below are related the same way. For x 100 and width 40, centred text
  // starts at 80 and right-aligned text at 60.
  if ((align & TA_CENTER) == TA_CENTER) {
    left -= width / 2;
  } else if (align & TA_RIGHT) {
    left -= width;
  }
  double top = p.y();
  if ((align & TA_BASELINE) == TA_BASELINE) {
    top -= detail::Ascent(metrics);
  } else if (align & TA_BOTTOM) {
    top -= detail::CellHeight(metrics);
  }
  if (align & TA_UPDATECP) {
    // The position is kept in logical units: 50 device pixels at a scale of 2 advance it by 25.
    // Only left-aligned text moves it, and this happens before the drawing checks, so it moves
    // even when nothing is drawn.
    double advance = width / detail::ScaleX(dc);
    if ((align & TA_CENTER) != TA_CENTER && !(align & TA_RIGHT)) {
      dc->state.current.x += static_cast<int>(std::lround(advance));
    }
  }
  // A screen context is never painted on; the call still succeeds.
  if (dc->kind == detail::DcKind::kScreen) return true;
  DcPainter painter(dc);
  if (!painter.Active()) return false;
  QRectF box;
  if (rect) box = detail::DeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  // Fills the whole rectangle whatever the background mode and even for an empty string. It must
  // come before the text, which it would otherwise cover.
  if (rect && (options & ETO_OPAQUE)) painter->fillRect(box, detail::QtColor(dc->state.bkColor));
  if (rect && (options & ETO_CLIPPED)) painter->setClipRect(box, Qt::IntersectClip);
  if (!string.isEmpty()) {
    detail::DrawRun(dc, *painter, font, metrics, left, top, detail::TextLine{string, {}});
  }
  QRectF drawn(left, top, width, detail::CellHeight(metrics));
  // Reports the text cell together with the rectangle, widened to whole pixels so partly covered
  // edges count.
  detail::DrawingDone(dc, (rect ? box.united(drawn) : drawn).toAlignedRect());
  return true;
}

bool TextOut(HDC hdc, int x, int y, const char* text, int length) {
  return ExtTextOut(hdc, x, y, 0, nullptr, text, length, nullptr);
}

bool TextOut(HDC hdc, int x, int y, const std::string& text) {
  return TextOut(hdc, x, y, text.data(), static_cast<int>(text.size()));
}

// Lays the text out in device pixels and returns the height of all lines in logical units, clipped
// or not. DT_CALCRECT only measures and resizes the rectangle; 0 means no context, no rectangle or
// no painter.
int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !rect) return 0;
  QString string = detail::QtText(text, length);
  QFont font = detail::DeviceFont(dc);
  QFontMetricsF metrics = detail::MetricsOf(dc, font);
  QRectF box = detail::DeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  // The rectangle's width on entry sets the wrapping, also for DT_CALCRECT, so callers must fill
  // it in before measuring.
  std::vector<detail::TextLine> lines = detail::LayOut(string, format, metrics, box.width());
  double lineHeight = detail::CellHeight(metrics);
  if (format & DT_EXTERNALLEADING) lineHeight += std::max(0.0, metrics.leading());
  double total = lineHeight * static_cast<double>(lines.size());
  double widest = 0;
  for (const auto& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line.text));
  double sy = std::abs(detail::ScaleY(dc));
  int logicalHeight = static_cast<int>(std::lround(total / sy));

  if (format & DT_CALCRECT) {
    double sx = detail::ScaleX(dc);
    // Rounded up so the text still fits when drawn into the result: 101 pixels at a scale of 2
    // give 51, not 50.
    rect->right = rect->left + static_cast<int>(std::ceil(widest / std::abs(sx)));
    // Where logical y grows upward the bottom is the smaller number: top 100 and height 30 give
    // bottom 70.
    rect->bottom = rect->top + (detail::ScaleY(dc) < 0 ? -logicalHeight : logicalHeight);
    return logicalHeight;
  }
  if (dc->kind == detail::DcKind::kScreen) return logicalHeight;
  DcPainter painter(dc);
  if (!painter.Active()) return 0;
  if (!(format & DT_NOCLIP)) painter->setClipRect(box, Qt::IntersectClip);
  double top = box.top();
  // Vertical alignment applies to single lines only; other text starts at the top. A 16-pixel line
  // centred in a 40-pixel box starts 12 pixels down.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      top = box.top() + (box.height() - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      top = box.bottom() - lineHeight;
    }
  }
  for (const auto& line : lines) {
    double width = metrics.horizontalAdvance(line.text);
    double left = box.left();
    if (format & DT_CENTER) {
      left = box.left() + (box.width() - width) / 2;
    } else if (format & DT_RIGHT) {
      left = box.right() - width;
    }
    detail::DrawRun(dc, *painter, font, metrics, left, top, line);
    top += lineHeight;
  }
  detail::DrawingDone(dc, box.toAlignedRect());
  return logicalHeight;
}

int DrawText(HDC hdc, const std::string& text, RECT* rect, UINT format) {
  return DrawText(hdc, text.data(), static_cast<int>(text.size()), rect, format);
}

bool GetTextExtentPoint(HDC hdc, const char* text, int length, SIZE* size) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !size) return false;
  QFont font = detail::DeviceFont(dc);
  QFontMetricsF metrics = detail::MetricsOf(dc, font);
  double width = metrics.horizontalAdvance(detail::QtText(text, length));
  double height = detail::CellHeight(metrics);
  size->cx = static_cast<int>(std::lround(width / std::abs(detail::ScaleX(dc))));
  size->cy = static_cast<int>(std::lround(height / std::abs(detail::ScaleY(dc))));
  return true;
}

// Packs the width into the low word and the height into the high word: 100 by 16 gives 0x00100064.
// Each has 16 bits only, so larger extents need GetTextExtentPoint. 0 means failure.
uint32_t GetTextExtent(HDC hdc, const char* text, int length) {
  SIZE size;
  if (!GetTextExtentPoint(hdc, text, length, &size)) return 0;
  return static_cast<uint32_t>(MAKELONG(size.cx, size.cy));
}

bool GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc || !tm) return false;
  QFont font = detail::DeviceFont(dc);
  QFontMetricsF metrics = detail::MetricsOf(dc, font);
  double sx = std::abs(detail::ScaleX(dc));
  double sy = std::abs(detail::ScaleY(dc));
  auto vertical = [sy](double v) { return static_cast<int>(std::lround(v / sy)); };
  auto horizontal = [sx](double v) { return static_cast<int>(std::lround(v / sx)); };
  *tm = TEXTMETRIC{};
  tm->tmAscent = vertical(detail::Ascent(metrics));
  tm->tmDescent = vertical(detail::Descent(metrics));
  // Summed from the rounded parts so that height equals ascent plus descent exactly. At a scale of
  // 2, ascent 13 and descent 3 become 7 and 2, giving 9, while rounding the 16-pixel cell itself
  // would give 8.
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = std::max(0, tm->tmHeight - vertical(font.pixelSize()));
  tm->tmExternalLeading = vertical(std::max(0.0, metrics.leading()));
  // Kept at 1 or more, so a caller may divide by the character width under any scale.
  tm->tmAveCharWidth = std::max(1, horizontal(metrics.averageCharWidth()));
  tm->tmMaxCharWidth = std::max(1, horizontal(metrics.maxWidth()));
  // The style fields below report what the selected LOGFONT asked for, not what Qt matched.
  detail::GdiObject* object = detail::LookupGdiObject(dc->state.font, detail::GdiKind::kFont);
  LOGFONT logfont = object ? object->font : LOGFONT{};
  tm->tmWeight = logfont.lfWeight == FW_DONTCARE ? FW_NORMAL : logfont.lfWeight;
  tm->tmItalic = logfont.lfItalic ? 1 : 0;
  tm->tmUnderlined = logfont.lfUnderline ? 1 : 0;
  tm->tmStruckOut = logfont.lfStrikeOut ? 1 : 0;
  tm->tmPitchAndFamily = logfont.lfPitchAndFamily;
  tm->tmCharSet = logfont.lfCharSet;
  tm->tmDigitizedAspectX = dc->dpiX;
  tm->tmDigitizedAspectY = dc->dpiY;
  return true;
}

std::string GetTextFace(HDC hdc) {
  DeviceContext* dc = LookupDc(hdc);
  if (!dc) return {};
  return detail::AnsiText(detail::DeviceFont(dc).family());
}

}  // namespace platform
