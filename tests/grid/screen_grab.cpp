// k8view_screen_grab OUT.png: saves what the X display shows as a PNG once it shows the grid's
// light grey lines (a bounded number of tries, so a window still being painted is waited for).
// For the Xvfb smoke test.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

int CountGridGrey(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(192, 192, 192);
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: k8view_screen_grab OUT.png\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  QImage shot;
  for (int attempt = 0; attempt < 100; ++attempt) {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (CountGridGrey(shot) > 500) break;
    QThread::msleep(100);
  }
  QThread::msleep(300);  // the last rows' painting
  shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  if (shot.isNull() || !shot.save(argv[1])) {
    std::fprintf(stderr, "k8view_screen_grab: cannot grab or save\n");
    return 1;
  }
  return 0;
}
