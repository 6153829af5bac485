// Draws the library's pictures into engine/bindings/resources: the busy window's animation
// frames PC_1.png to PC_6.png (72 x 72, 16 colours, white ground: a desktop computer whose screen
// shows WAIT scrolling across it, one step per frame), their mask PC_TIMER_MASK.png (black where
// the computer is, white around it) and the grid titles' cursor RESIZE.png (32 x 32, hot spot at
// its centre). Run it after changing a picture:
//   k8_draw_binding_pictures engine/bindings/resources
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>
#include <cstdio>

namespace {

constexpr int kSize = 72;
constexpr int kFrames = 6;
// The screen inside the monitor, where WAIT scrolls.
const QRect kScreen(16, 12, 40, 26);

// The sixteen colours of the standard palette.
QVector<QRgb> SixteenColours() {
  return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
          qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
          qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
          qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

const QColor kBlack(0, 0, 0);
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);
const QColor kLime(0, 255, 0);
const QColor kGreen(0, 128, 0);

// The computer without its screen's contents. Nothing of it is white, so the mask made from a
// frame covers all of it.
void DrawComputer(QPainter& g) {
  g.setPen(kBlack);
  // Monitor.
  g.setBrush(kSilver);
  g.drawRect(10, 6, 51, 38);
  g.setBrush(kGrey);
  g.drawRect(kScreen.adjusted(-2, -2, 1, 1));
  g.setBrush(kNavy);
  g.drawRect(kScreen.adjusted(0, 0, -1, -1));
  // Stand.
  g.setBrush(kGrey);
  g.drawPolygon(QPolygon({QPoint(30, 45), QPoint(41, 45), QPoint(44, 50), QPoint(27, 50)}));
  // System unit with its drive slot and lamp.
  g.setBrush(kSilver);
  g.drawRect(6, 50, 59, 11);
  g.setBrush(kGrey);
  g.drawRect(40, 54, 18, 2);
  g.setBrush(kGreen);
  g.drawRect(11, 54, 3, 3);
  // Keyboard.
  g.setBrush(kSilver);
  g.drawPolygon(QPolygon({QPoint(8, 63), QPoint(63, 63), QPoint(68, 69), QPoint(3, 69)}));
  g.setPen(kGrey);
  for (int x = 10; x <= 60; x += 5) g.drawLine(x, 65, x + 1, 65);
  for (int x = 8; x <= 62; x += 5) g.drawLine(x, 67, x + 1, 67);
}

QImage Frame(int number) {
  QImage image(kSize, kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter g(&image);
  DrawComputer(g);
  // WAIT enters at the right edge of the screen and leaves at the left, one step per frame.
  QFont font("Liberation Mono");
  font.setPixelSize(11);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  g.setFont(font);
  g.setClipRect(kScreen.adjusted(1, 1, -2, -2));
  g.setPen(kLime);
  const int step = (kScreen.width() + 28) / kFrames;
  const int x = kScreen.right() - 4 - (number - 1) * step;
  g.drawText(QRect(x, kScreen.top() + 7, 40, 12), Qt::AlignLeft | Qt::AlignVCenter, "WAIT");
  g.end();
  return image.convertToFormat(QImage::Format_Indexed8, SixteenColours(), Qt::ThresholdDither);
}

QImage Mask(const QImage& frame) {
  QImage mask(kSize, kSize, QImage::Format_Mono);
  mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      mask.setPixel(x, y, frame.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0);
    }
  }
  return mask;
}

// A vertical bar with arrows to the left and right.
QImage ResizeCursor() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter g(&image);
  g.setPen(QPen(Qt::white, 1));
  g.setBrush(Qt::black);
  g.drawRect(14, 6, 3, 20);
  const QPolygon left({QPoint(13, 16), QPoint(7, 10), QPoint(7, 14), QPoint(2, 14), QPoint(2, 18),
                       QPoint(7, 18), QPoint(7, 22)});
  g.drawPolygon(left);
  QPolygon right;
  for (const QPoint& p : left) right << QPoint(31 - p.x(), p.y());
  g.drawPolygon(right);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: k8_draw_binding_pictures RESOURCES-DIR\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = true;
  for (int n = 1; n <= kFrames; ++n) {
    ok = Frame(n).save(dir + QString("/bitmaps/PC_%1.png").arg(n)) && ok;
  }
  ok = Mask(Frame(1)).save(dir + "/bitmaps/PC_TIMER_MASK.png") && ok;
  ok = ResizeCursor().save(dir + "/cursors/RESIZE.png") && ok;
  if (!ok) std::fprintf(stderr, "k8_draw_binding_pictures: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
