// Texts between the layer and Qt: single-byte texts in code page 1252.
#include <cstring>

#include "platform/code_page.h"
#include "window/window_internal.h"

namespace platform::detail {

QString QtText(const std::string& text) {
  return QtText(text.data(), static_cast<int>(text.size()));
}

// A negative length means the text ends at its zero byte; with a length given, zero bytes inside
// the text are converted too. A null pointer gives a null QString whatever the length.
QString QtText(const char* text, int length) {
  if (!text) return QString();
  size_t size = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  QString out;
  out.reserve(static_cast<qsizetype>(size));
  for (size_t i = 0; i < size; ++i) {
    out += QChar(static_cast<char16_t>(AnsiToUnicode(static_cast<unsigned char>(text[i]))));
  }
  return out;
}

bool AnsiTextChecked(const QString& text, std::string* out, QString* unmapped) {
  std::string ansi;
  ansi.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    int byte = text[i].isSurrogate() ? -1 : UnicodeToAnsi(text[i].unicode());
    if (byte < 0) {
      if (unmapped) {
        // A character beyond 16 bits takes two QChars, and both go into *unmapped so that the
        // caller can show it whole.
        bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        *unmapped = text.mid(i, pair ? 2 : 1);
      }
      // *out keeps its old content here; it is written only when the whole text converts.
      return false;
    }
    ansi += static_cast<char>(byte);
  }
  *out = std::move(ansi);
  return true;
}

std::string AnsiText(const QString& text) {
  std::string ansi;
  ansi.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The first half of a pair has already given its "?", so the whole pair becomes one "?" and
    // not two.
    if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) continue;
    int byte = text[i].isSurrogate() ? -1 : UnicodeToAnsi(text[i].unicode());
    ansi += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return ansi;
}

}  // namespace platform::detail
