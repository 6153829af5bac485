// mailbox_screen_grab OUT.png [WINDOW-ID]: saves what the X display shows (the whole screen, or
// one window with its frame's contents) as a PNG. For the Xvfb smoke test and the screenshots.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: mailbox_screen_grab OUT.png [WINDOW-ID]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  WId window = argc > 2 ? static_cast<WId>(std::strtoul(argv[2], nullptr, 0)) : 0;
  QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  if (shot.isNull() || !shot.save(argv[1])) {
    std::fprintf(stderr, "mailbox_screen_grab: cannot grab or save\n");
    return 1;
  }
  return 0;
}
