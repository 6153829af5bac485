// mailbox_screen_grab OUT.png [X Y WIDTH HEIGHT]: saves what the X display shows (or that part
// of it, in screen pixels) as a PNG, once it shows the address book's light yellow (a bounded
// number of tries, so a window still being painted is waited for). For the Xvfb smoke test and
// the README's screenshots (scripts/screenshots).
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

bool ShowsYellow(const QImage& image) {
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) {
      if (image.pixel(x, y) == qRgb(255, 255, 192)) return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: mailbox_screen_grab OUT.png [X Y WIDTH HEIGHT]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  QImage shot;
  for (int attempt = 0; attempt < 100; ++attempt) {
    shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (ShowsYellow(shot)) break;
    QThread::msleep(100);
  }
  if (argc == 6) {
    shot = shot.copy(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                     std::atoi(argv[5]));
  }
  if (shot.isNull() || !shot.save(argv[1])) {
    std::fprintf(stderr, "mailbox_screen_grab: cannot grab or save\n");
    return 1;
  }
  return 0;
}
