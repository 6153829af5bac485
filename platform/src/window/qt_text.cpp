// Texts between the layer and Qt: single-byte texts seen as Latin-1.
#include "window/window_internal.h"

namespace platform::detail {

QString QtText(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString QtText(const char* text, int length) {
  if (!text) return QString();
  return length < 0 ? QString::fromLatin1(text) : QString::fromLatin1(text, length);
}

std::string AnsiText(const QString& text) {
  QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace platform::detail
