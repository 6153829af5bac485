// mailbox_screen_grab OUT.png [RRGGBB [COUNT [X Y WIDTH HEIGHT]]]: saves what the X display
// shows (or that part of it, in screen pixels) as a PNG, once it shows COUNT pixels (default 1)
// of the colour (default the address book's light yellow FFFFC0), after a bounded number of
// tries, so a window still being painted is waited for. For the Xvfb smoke tests (k8view waits
// for its grid lines, C0C0C0) and the README's screenshots (scripts/screenshots).
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

bool Shows(const QImage& image, QRgb colour, int wanted) {
  int count = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      if (image.pixel(x, y) == colour && ++count >= wanted) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (argc > 4 && argc != 8)) {
    std::fprintf(stderr,
                 "usage: mailbox_screen_grab OUT.png [RRGGBB [COUNT [X Y WIDTH HEIGHT]]]\n");
    return 2;
  }
  const QRgb colour = argc > 2 ? static_cast<QRgb>(0xFF000000u | std::strtoul(argv[2], nullptr, 16))
                               : qRgb(255, 255, 192);
  const int wanted = argc > 3 ? std::atoi(argv[3]) : 1;
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  QImage shot;
  for (int attempt = 0; attempt < 100; ++attempt) {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (Shows(shot, colour, wanted)) break;
    QThread::msleep(100);
  }
  if (argc == 8) {
    shot = shot.copy(std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                     std::atoi(argv[7]));
  }
  if (shot.isNull() || !shot.save(argv[1])) {
    std::fprintf(stderr, "mailbox_screen_grab: cannot grab or save\n");
    return 1;
  }
  return 0;
}
