// Draws the address book's pictures into mailbox/resources: the toolbar button bitmaps
// ODB_<state>_<digit>.png (40 x 25; states N normal, D disabled, F focus, S pressed), each also
// drawn at twice the size as ODB_<state>_<digit>@2x.png for screens of two pixels per device
// pixel, and the icons MainWindow, 1001 and 1003 (32 x 32). Run it after changing a picture:
//   mailbox_draw_pictures mailbox/resources
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Symbol = std::function<void(QPainter&, const QColor& ink)>;

// Symbols are filled when drawn in black and left hollow when engraved (disabled).
QBrush Fill(const QColor& ink, const QColor& colour) {
  // Only exact black counts as filled. Both passes of a disabled button, white and then grey, come
  // out as outlines, so neither covers the other with a solid area.
  return ink == QColor(Qt::black) ? QBrush(colour) : QBrush(Qt::NoBrush);
}

// Symbols in a 16 x 16 box.
void Globe(QPainter& g, const QColor& ink) {
  g.setPen(QPen(ink, 1.2));
  g.setBrush(Fill(ink, QColor(96, 160, 255)));
  g.drawEllipse(QRectF(1, 1, 14, 14));
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QRectF(5, 1, 6, 14));
  g.drawLine(QPointF(1, 8), QPointF(15, 8));
  g.drawLine(QPointF(3, 4), QPointF(13, 4));
  g.drawLine(QPointF(3, 12), QPointF(13, 12));
}
void Envelope(QPainter& g, const QColor& ink) {
  g.setPen(QPen(ink, 1.2));
  g.setBrush(Fill(ink, QColor(255, 255, 224)));
  g.drawRect(QRectF(1, 3.5, 14, 10));
  g.drawPolyline(QPolygonF({QPointF(1, 3.5), QPointF(8, 9.5), QPointF(15, 3.5)}));
}
void Burrow(QPainter& g, const QColor& ink) {  // a gopher's burrow: a mound with a hole
  g.setPen(QPen(ink, 1.2));
  g.setBrush(Fill(ink, QColor(176, 128, 64)));
  QPainterPath mound;
  mound.moveTo(0.5, 14);
  // The curve peaks at y = (14 + 9 + 9 + 14) / 8 = 5.75, which keeps the hole, from y 8 to 13,
  // inside the mound.
  mound.cubicTo(3, 3, 13, 3, 15.5, 14);
  mound.closeSubpath();
  g.drawPath(mound);
  // The hole takes the ink itself instead of going through Fill, so it stays solid in the engraved
  // passes too.
  g.setBrush(ink);
  g.drawEllipse(QRectF(5.5, 8, 5, 5));
}
void Newspaper(QPainter& g, const QColor& ink) {
  g.setPen(QPen(ink, 1.2));
  g.setBrush(Fill(ink, Qt::white));
  g.drawRect(QRectF(1.5, 1.5, 13, 13));
  g.setBrush(ink);
  g.drawRect(QRectF(3.5, 3.5, 9, 2.5));
  for (double y : {8.0, 10.5, 13.0}) g.drawLine(QPointF(3.5, y), QPointF(12.5, y));
}
void Folder(QPainter& g, const QColor& ink) {  // files to fetch
  g.setPen(QPen(ink, 1.2));
  g.setBrush(Fill(ink, QColor(255, 208, 80)));
  g.drawPolygon(QPolygonF({QPointF(1, 4), QPointF(6, 4), QPointF(7.5, 5.5), QPointF(15, 5.5),
                           QPointF(15, 14), QPointF(1, 14)}));
  g.drawLine(QPointF(8, 7.5), QPointF(8, 12.5));
  g.drawPolyline(QPolygonF({QPointF(5.5, 10), QPointF(8, 12.5), QPointF(10.5, 10)}));
}
void Question(QPainter& g, const QColor& ink) {
  g.setBrush(Fill(ink, QColor(255, 255, 128)));
  g.setPen(QPen(ink, 1.2));
  g.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font("Liberation Sans");
  // A size in pixels keeps the mark in proportion to the 16-unit box whatever the screen
  // resolution; the painter's scale then applies to it as to the lines.
  font.setPixelSize(12);
  font.setBold(true);
  g.setFont(font);
  g.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, "?");
}
void Gear(QPainter& g, const QColor& ink) {
  g.setPen(QPen(ink, 1.2));
  g.setBrush(Fill(ink, QColor(160, 160, 176)));
  QPolygonF teeth;
  // Sixteen corners, pi/8 apart, alternate between radius 7.5 and 5 around the centre (8, 8),
  // giving eight teeth. Corner 0 lies at (15.5, 8), corner 1 at about (12.6, 9.9).
  for (int i = 0; i < 16; ++i) {
    double r = (i % 2) ? 5.0 : 7.5;
    double a = i * 3.14159265 / 8;
    teeth << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
  }
  g.drawPolygon(teeth);
  g.setBrush(Fill(ink, Qt::white));
  g.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}

// The digit ends up in the file name. The label may be empty but not null, since its first
// character is read to choose the layout.
struct Button {
  int digit;
  const char* label;
  Symbol symbol;
};

// A raised (or, pressed, sunken) button face with its symbol and label, drawn with ratio image
// pixels per device pixel. Inside the bevel a margin of one pixel all round stays free of the
// symbol and the label: the focus rectangle runs there.
QImage ButtonPicture(const Button& b, char state, int ratio) {
  QImage image(40 * ratio, 25 * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(192, 192, 192));
  QPainter g(&image);
  bool pressed = state == 'S';
  bool disabled = state == 'D';
  QColor light = pressed ? QColor(128, 128, 128) : Qt::white;
  QColor dark = pressed ? Qt::white : QColor(128, 128, 128);
  g.setPen(Qt::black);
  g.drawRect(0, 0, 39, 24);
  g.setPen(light);
  g.drawLine(1, 1, 37, 1);
  g.drawLine(1, 1, 1, 22);
  g.setPen(dark);
  g.drawLine(1, 23, 38, 23);
  g.drawLine(38, 1, 38, 23);
  g.drawLine(2, 22, 37, 22);
  g.drawLine(37, 2, 37, 22);
  int shift = pressed ? 1 : 0;
  // With a label the symbol is drawn smaller above it; alone it stands in the middle.
  bool labelled = *b.label;
  double scale = labelled ? 0.6 : 0.9;
  QPointF symbolAt = labelled ? QPointF(15.2, 3) : QPointF(12.8, 4.3);
  g.setRenderHint(QPainter::Antialiasing);
  QColor ink = disabled ? QColor(128, 128, 128) : Qt::black;
  auto drawSymbol = [&](const QColor& colour, double offset) {
    g.save();
    g.translate(symbolAt + QPointF(shift + offset, shift + offset));
    g.scale(scale, scale);
    b.symbol(g, colour);
    g.restore();
  };
  if (disabled) drawSymbol(Qt::white, 1);  // the engraved look: a white copy below and right
  drawSymbol(ink, 0);
  QFont font("Liberation Sans");
  font.setPixelSize(8);
  font.setBold(true);
  g.setFont(font);
  QRectF labelBox(3 + shift, 12.5 + shift, 34, 8.5);
  if (disabled) {
    g.setPen(Qt::white);
    g.drawText(labelBox.translated(1, 1), Qt::AlignCenter, b.label);
  }
  g.setPen(ink);
  g.drawText(labelBox, Qt::AlignCenter, b.label);
  if (state == 'F') {
    g.setRenderHint(QPainter::Antialiasing, false);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    g.setPen(dotted);
    g.setBrush(Qt::NoBrush);
    g.drawRect(2, 2, 34, 19);  // in the margin: x 2 to 36, y 2 to 21
  }
  return image;
}

// The symbol grows to 24 pixels and starts at 4, leaving an equal margin of 4 on each side of the
// 32. Black ink means it is drawn filled.
QImage Icon(const Symbol& symbol, const QColor& ground) {
  QImage image(32, 32, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared first; the corners outside the rounded
  // ground stay transparent.
  image.fill(Qt::transparent);
  QPainter g(&image);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(ground);
  g.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
  g.translate(4, 4);
  g.scale(1.5, 1.5);
  symbol(g, Qt::black);
  return image;
}

// The directory must exist already, because saving an image does not create it.
bool Save(const QImage& image, const QString& path) {
  if (image.save(path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mailbox_draw_pictures RESOURCE_DIRECTORY\n");
    return 2;
  }
  QApplication app(argc, argv);
  QString dir = QString::fromLocal8Bit(argv[1]);
  const Button buttons[] = {
      {1, "", Question}, {2, "FTP", Folder}, {3, "NEWS", Newspaper}, {4, "GO", Burrow},
      {5, "MAIL", Envelope}, {6, "WWW", Globe}, {7, "SET", Gear},
  };
  bool ok = true;
  for (const Button& b : buttons) {
    for (char state : {'N', 'D', 'F', 'S'}) {
      for (int ratio : {1, 2}) {
        QString suffix = ratio == 2 ? QStringLiteral("@2x") : QString();
        QString name = QString("ODB_%1_%2%3.png").arg(state).arg(b.digit).arg(suffix);
        ok &= Save(ButtonPicture(b, state, ratio), dir + "/bitmaps/" + name);
      }
    }
  }
  ok &= Save(Icon(Globe, QColor(255, 255, 192)), dir + "/icons/MainWindow.png");
  ok &= Save(Icon(Envelope, QColor(255, 255, 192)), dir + "/icons/1001.png");
  ok &= Save(Icon(Gear, QColor(224, 224, 255)), dir + "/icons/1003.png");
  return ok ? 0 : 1;
}
